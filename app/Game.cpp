#include "app/Game.hpp"

#include <cmath>
#include <cstdio>
#include <optional>

#include "app/App.hpp"
#include "app/Events.hpp"
#include "core/Letterbox.hpp"
#include "core/Particles.hpp"
#include "core/Sound.hpp"
#include "core/Tween.hpp"
#include "enemies/Enemies.hpp"
#include "enemies/Goddess.hpp"
#include "enemies/King.hpp"
#include "hud/BossBars.hpp"
#include "hud/Hud.hpp"
#include "hud/Tutorial.hpp"
#include "objects/Chests.hpp"
#include "objects/Coins.hpp"
#include "objects/Doors.hpp"
#include "objects/Elevators.hpp"
#include "objects/Shop.hpp"
#include "objects/Statues.hpp"
#include "player/Player.hpp"
#include "player/Save.hpp"
#include "ui/Console.hpp"
#include "ui/Credits.hpp"
#include "ui/Minimap.hpp"
#include "ui/PauseMenu.hpp"
#include "ui/SettingsFiles.hpp"
#include "ui/SettingsScreen.hpp"
#include "world/Blacksmith.hpp"
#include "world/Camera.hpp"
#include "world/ElevatorStates.hpp"
#include "world/Room.hpp"
#include "world/RoomLoader.hpp"
#include "world/RoomSwitch.hpp"

namespace app {

namespace {

constexpr int kDeathZoneDamage = 30;
constexpr int kShakeHurt = 10;       // px, the hero was hit
constexpr int kShakeHitLanded = 4;   // px, the hero's blow landed
constexpr float kUpdateRangeFactor = 1.21f;  // of the view width
constexpr float kShopLeaveDistance = 150.f;  // px
constexpr float kCoinPointHeight = 0.45f;    // of the hero box, from its top
constexpr float kMusicVolume = core::kFullVolume;
constexpr float kEndingFadeDuration = 2.f;  // s to black after the Goddess's defeat
// Hit-stop: a landed blow holds the world still for a few frames so the
// player feels it connect. Counted in frames, never in seconds, so a scripted
// run stays in step whatever dt it is given.
constexpr int kHitStopLightFrames = 3;  // frames, a light stroke
constexpr int kHitStopHeavyFrames = 6;  // frames, the heavy blow and the jumping strike

// Each biome's looping music.
constexpr const char* kBiomeMusic[] = {
    "Assets/Sounds/MUSIC/Forest_Music.wav",
    "Assets/Sounds/MUSIC/City_Music.wav",
};

struct GameScene {
    sf::Vector2f lastCameraCenter{0.f, 0.f};
    core::SoundArray music;
    int musicBiome = -1;  // the biome whose music plays; -1 none
    int backgroundRoomSerial = -1;  // the room load lastCameraCenter belongs to
    bool returnToMenu = false;  // a room could not be loaded
    bool isEnding = false;      // the Goddess is defeated: darkening toward the credits
    int hitStopFrames = 0;      // frames the world still stands still after a landed blow
    int particleRoomSerial = -1;  // the room load the live particles belong to
    float playTime = 0.f;       // s of this scene, the pause menu excluded
    int deaths = 0;             // respawns started
};


std::optional<GameScene> scene;

bool HasSomethingToDraw() { return scene && world::room; }

// The view DrawGame leaves on the window (its step 17).
sf::View GameWindowView() { return core::Letterboxed(world::camera.view); }

ui::PlayStatistics CurrentPlayStatistics()
{
    return {scene->playTime, scene->deaths, objects::GetMoney().earned};
}

player::Player* Hero() { return player::IsPlayerLoaded() ? &player::GetPlayer() : nullptr; }

int HitStopFramesFor(player::PlayerState blow)
{
    const bool isHeavy =
        blow == player::PlayerState::HEAVY_ATTACK_HIT || blow == player::PlayerState::JUMP_ATTACK_HIT;
    return isHeavy ? kHitStopHeavyFrames : kHitStopLightFrames;
}

// True while a landed blow holds the world: this frame is spent standing
// still (only the camera moves, so the shake of the blow plays out).
bool ConsumeHitStopFrame(float dt, sf::Vector2f heroPosition)
{
    if (scene->hitStopFrames <= 0) {
        return false;
    }
    --scene->hitStopFrames;
    world::UpdateCamera(dt, heroPosition);
    return true;
}

sf::FloatRect HeroBox()
{
    player::Player* hero = Hero();
    return hero != nullptr ? player::GetPlayerHitBoxBounds(*hero) : sf::FloatRect{};
}

void LinkHero()
{
    world::HeroLink& link = world::hero;
    link = {};
    link.getPosition = [] {
        player::Player* hero = Hero();
        return hero != nullptr ? hero->sprite.getPosition() : sf::Vector2f{0.f, 0.f};
    };
    link.setPosition = [](sf::Vector2f position) {
        if (player::Player* hero = Hero()) {
            hero->sprite.setPosition(position);
        }
    };
    link.getScale = [] {
        player::Player* hero = Hero();
        return hero != nullptr ? hero->sprite.getScale() : sf::Vector2f{1.f, 1.f};
    };
    link.setScale = [](sf::Vector2f scale) {
        if (player::Player* hero = Hero()) {
            hero->sprite.setScale(scale);
        }
    };
    link.getHitBoxTop = [] { return HeroBox().top; };
    link.isOnGround = [] {
        player::Player* hero = Hero();
        return hero != nullptr && hero->body.contacts[player::Sensor::SENSOR_BOTTOM];
    };
    link.setOnGround = [](bool onGround) {
        if (player::Player* hero = Hero()) {
            hero->body.contacts[player::Sensor::SENSOR_BOTTOM] = onGround;
        }
    };
    link.setControlEnabled = [](bool enabled) {
        if (player::Player* hero = Hero()) {
            hero->body.controlEnabled = enabled;
        }
    };
    link.storeSafePosition = [] {
        if (player::Player* hero = Hero()) {
            hero->safePosition = hero->sprite.getPosition();
        }
    };
    link.startArrivalGrace = [] {
        if (player::Player* hero = Hero()) {
            player::StartArrivalGrace(*hero);
        }
    };
    link.getState = [] {
        player::Player* hero = Hero();
        return hero != nullptr ? static_cast<int>(hero->body.state) : world::kHeroIdle;
    };
    link.setState = [](int state) {
        if (Hero() != nullptr) {
            player::SetPlayerState(static_cast<player::PlayerState>(state));
        }
    };
    if (player::Player* hero = Hero()) {
        link.moveSpeed = hero->tuning.moveSpeed;
        link.maxFallSpeed = hero->tuning.maxFallSpeed;
    }
}

// The interact press's and the highlight pass's steps owned by the elevator
// and blacksmith modules.
void LinkInteractionSteps()
{
    objects::InteractionHooks& hooks = objects::interactionHooks;
    hooks.openBlacksmithMenu = [] {
        if (player::Player* hero = Hero()) {
            objects::OpenBlacksmithMenu(core::overlayFlags.isBlacksmithMenuOpen, *hero);
        }
    };
    hooks.leverStep = [](const sf::FloatRect& box) { objects::PullLevers(box); };
    hooks.leverHighlights = [](const sf::FloatRect& box) { objects::UpdateLeverHighlights(box); };
    hooks.openTeleportMap = [] { OpenMinimap(); };
}

// A boss the save says is beaten is not built again.
bool IsDefeatedBoss(int enemyType)
{
    const player::SaveData& save = player::GetSaveData();
    return (enemyType == static_cast<int>(enemies::EnemyKind::KING) && save.kingDefeated != 0) ||
           (enemyType == static_cast<int>(enemies::EnemyKind::GODDESS) && save.goddessDefeated != 0);
}

// The frame a boss falls, the save learns it (once).
void RecordBossDefeats()
{
    const player::SaveData& save = player::GetSaveData();
    bool king = false;
    bool goddess = false;
    for (const enemies::EnemyKind kind : {enemies::EnemyKind::KING, enemies::EnemyKind::GODDESS}) {
        for (int i = 0; i < enemies::GetEnemyCount(kind); ++i) {
            if (enemies::IsEnemyDead(i, kind)) {
                (kind == enemies::EnemyKind::KING ? king : goddess) = true;
            }
        }
    }
    if ((king && save.kingDefeated == 0) || (goddess && save.goddessDefeated == 0)) {
        player::WriteBossDefeated(king, goddess);
    }
}

// Builds and releases what lives in a room besides the room itself.
void LinkRoomObjects()
{
    world::RoomObjectsLink& link = world::roomObjects;
    link.build = [](int /*roomNumber*/) {
        // Statue textures by biome, elevator objects, doors, chests.
        objects::LoadStatueTextures(world::room->biome);
        objects::CreateElevatorObjects();
        objects::CreateDoors(static_cast<int>(world::room->biome));
        objects::CreateChests();
        hud::LoadBossBarAssets();
        // Statue i at checkpoint i (none in room 1).
        objects::BuildCheckpointStatues(*world::room);
        // Levers, elevator by elevator.
        objects::AddRoomLevers();
        bool bossStaysBeaten = false;
        for (const world::EnemySpawn& spawn : world::room->enemySpawns) {
            if (IsDefeatedBoss(spawn.enemyKind)) {
                bossStaysBeaten = true;
                continue;
            }
            enemies::AddEnemyFromSpawn(spawn.enemyKind, spawn.position, spawn.containerId,
                                       static_cast<int>(world::room->biome));
        }
        // a beaten boss's arena never locks again
        if (bossStaysBeaten) {
            for (world::Door& door : world::room->doors) {
                door.isOpen = true;
            }
        }
        if (world::room->bossRoom != 0) {
            hud::AddBossBarsForEnemies();
        }
    };
    link.release = [] {
        enemies::ClearEnemies();
        hud::ClearBossBars();
        objects::DestroyCheckpointStatues();
        objects::DestroyDoors();
        objects::DestroyChests();
        objects::DestroyElevatorObjects();
    };
    link.lastEnemyCenter = [](sf::Vector2f& center) {
        bool found = false;
        for (int kind = 0; kind < enemies::kEnemyKindCount; ++kind) {
            const auto k = static_cast<enemies::EnemyKind>(kind);
            for (int i = 0; i < enemies::GetEnemyCount(k); ++i) {
                const sf::FloatRect box = enemies::GetEnemyHitBox(i, k);
                center = {box.left + box.width / 2.f, box.top + box.height / 2.f};
                found = true;
            }
        }
        return found;
    };
}

void RefreshRespawnPoint()
{
    const player::SaveData& save = player::GetSaveData();
    world::respawnPoint.checkpointID = save.checkpointID;
    world::respawnPoint.roomID = save.roomID;
}

// Each biome has its own looping music; it changes at a biome border.
void UpdateBiomeMusic()
{
    if (!scene || !world::room) {
        return;
    }
    // A boss's music (the King's, the Goddess's) replaces the biome's while
    // the boss lives; the biome's starts again once it has stopped.
    if (enemies::IsKingMusicPlaying() || enemies::IsGoddessMusicPlaying()) {
        if (scene->musicBiome != -1) {
            core::ClearSoundArray(scene->music);
            scene->music = core::SoundArray{};
            scene->musicBiome = -1;
        }
        return;
    }
    const int biome = static_cast<int>(world::room->biome);
    if (biome == scene->musicBiome) {
        return;
    }
    core::ClearSoundArray(scene->music);
    scene->music = core::SoundArray{};
    scene->musicBiome = biome;
    if (biome < 0 || biome >= static_cast<int>(std::size(kBiomeMusic))) {
        return;
    }
    if (core::LoadSoundArray(scene->music, world::assetRoot + kBiomeMusic[biome], kMusicVolume, true,
                             core::SoundType::SOUND_MUSIC, false)) {
        core::CreateSoundArray(scene->music, true);
    }
}

void MoveBackgrounds(const sf::View& view)
{
    if (!world::room || !scene) {
        return;
    }
    // The drift starts afresh in every room: its baseline is the map's
    // origin, so a picture sits where the view's centre says, whatever room
    // came before.
    if (scene->backgroundRoomSerial != world::roomLoadSerial) {
        scene->backgroundRoomSerial = world::roomLoadSerial;
        scene->lastCameraCenter = {0.f, 0.f};
    }
    world::UpdateBackgrounds(*world::room, view, scene->lastCameraCenter);
}

// Step 3.20: the view itself is kept inside the container.
void ClampViewToContainer()
{
    sf::View& view = world::camera.view;
    const sf::FloatRect rect{view.getCenter() - view.getSize() / 2.f, view.getSize()};
    const auto [moved, inside] = world::ClampToCameraContainer(rect);
    if (!inside) {
        view.move(moved.left - rect.left, moved.top - rect.top);
    }
}

// A hero more than a screen below the room's bottom edge has left the map
// (no floor can catch it there): the fall is handled as a death zone, so it
// never goes on for ever.
constexpr float kKillPlaneDepth = world::kViewHeight;  // px below the map's bottom edge

bool IsBelowKillPlane(const player::Player& hero)
{
    // a crossing through a floor door glides the hero up from below the map:
    // that is the way in, not a fall out of it
    if (world::roomSwitch.isRoomTransition) {
        return false;
    }
    const float bottom = static_cast<float>(world::room->pixelHeight) + kKillPlaneDepth;
    return hero.sprite.getPosition().y > bottom;
}

void ApplyDeathZones(player::Player& hero)
{
    // A hero already at 0 life lies in the zone until the respawn takes it
    // away; charging it again every frame only drove life far below zero.
    if (!world::room || hero.life <= 0) {
        return;
    }
    const sf::FloatRect box = HeroBox();
    const auto enterZone = [&hero] {
        // the fall always puts the hero back; it costs life only outside the
        // invulnerability after a hit
        player::TryDamagePlayer(hero, kDeathZoneDamage);
        if (hero.life > 0) {
            hero.sprite.setPosition(hero.safePosition);
            // the fall's speed must not carry the hero straight back in
            hero.body.velocity = {0.f, 0.f};
            // a beat to see what happened; the held direction waits for a new press
            player::StartZoneReturn(hero);
            world::StartReturnFlash();
        }
    };
    if (IsBelowKillPlane(hero)) {
        enterZone();
        return;
    }
    for (const world::Trigger& trigger : world::room->triggers) {
        if (hero.life <= 0) {
            break;
        }
        if (trigger.name == "DeathZone" && trigger.shape.getGlobalBounds().intersects(box)) {
            enterZone();
        }
    }
}

// The Goddess's defeat ends the game: once she has lain dead a while and her
// bar has drained and left, the screen darkens and the credits of the main
// menu show; their RETURN leads to the main menu. The save is kept as it is.
// Returns true when the game scene is gone.
bool UpdateEnding()
{
    if (!scene->isEnding) {
        if (enemies::IsGoddessDefeatOver() && hud::GetBossBarCount() == 0 && !world::roomSwitch.isRoomTransition &&
            world::roomSwitch.respawnPhase == world::RespawnPhase::IDLE) {
            scene->isEnding = true;
            world::StartFade(world::kFadeDarken, kEndingFadeDuration);
        }
        return false;
    }
    if (!world::fade.fadeDone) {
        return false;
    }
    // the scene's record goes with the scene change
    const ui::PlayStatistics statistics = CurrentPlayStatistics();
    // the screen first: the menu starts the theme of the screen it opens on
    ui::menuScreen = ui::MenuScreen::CREDITS;
    ChangeScene(SceneState::MENU);
    ui::LoadCreditsScreen(statistics);
    return true;
}

// A save naming a room this game does not have (a hand edit, a save from a
// newer game) would send PLAY back to the menu for ever. The game starts from
// the default start instead, keeping what was earned, says so once, and keeps
// the file it could not use beside the save.
void FallBackFromUnknownRoom()
{
    player::SaveData& save = player::GetSaveData();
    if (world::RoomMapExists(save.roomID)) {
        return;
    }
    const player::SaveData defaults{};
    std::printf("The save names room %d, which does not exist; starting from room %d (kept as %s%s)\n", save.roomID,
                defaults.roomID, player::GetSaveFilePath().c_str(), player::kBadSaveSuffix);
    player::KeepBadSaveCopy();
    player::WriteCheckpointSave(defaults.checkpointID, defaults.roomID);
    RefreshRespawnPoint();
}

// Where the hero appears in the saved room: its checkpoint, else (a save
// naming a checkpoint the room lacks) the room's first checkpoint or door
// spawn, never the map's top-left corner above the roof.
sf::Vector2f StartPosition(const world::Room& startRoom)
{
    player::SaveData& save = player::GetSaveData();
    if (const world::CheckpointSpawn* spawn = world::FindCheckpointSpawn(startRoom, save.checkpointID)) {
        return spawn->position;
    }
    if (!startRoom.checkpointSpawns.empty()) {
        const world::CheckpointSpawn& first = startRoom.checkpointSpawns.front();
        std::printf("Room %d has no checkpoint %d; starting at its checkpoint %d (kept as %s%s)\n", save.roomID,
                    save.checkpointID, first.id, player::GetSaveFilePath().c_str(), player::kBadSaveSuffix);
        player::KeepBadSaveCopy();
        player::WriteCheckpointSave(first.id, save.roomID);
        RefreshRespawnPoint();
        return first.position;
    }
    if (!startRoom.doorSpawns.empty()) {
        std::printf("Room %d has no checkpoint %d; starting at its first door\n", save.roomID, save.checkpointID);
        return startRoom.doorSpawns.front().position;
    }
    std::printf("Room %d has no checkpoint %d and no door spawn\n", save.roomID, save.checkpointID);
    return {0.f, 0.f};
}

// The distance from the hero's box centre to the nearest living enemy's, for
// the first room's lesson.
std::optional<float> NearestLivingEnemyDistance(sf::Vector2f from)
{
    std::optional<float> nearest;
    for (int kind = 0; kind < enemies::kEnemyKindCount; ++kind) {
        const auto k = static_cast<enemies::EnemyKind>(kind);
        for (int i = 0; i < enemies::GetEnemyCount(k); ++i) {
            if (enemies::IsEnemyDead(i, k)) {
                continue;
            }
            const sf::FloatRect box = enemies::GetEnemyHitBox(i, k);
            const float distance =
                std::hypot(box.left + box.width / 2.f - from.x, box.top + box.height / 2.f - from.y);
            nearest = nearest ? std::min(*nearest, distance) : distance;
        }
    }
    return nearest;
}

void UpdateTutorialFor(const player::Player& hero, sf::Vector2f boxCenter, float dt)
{
    const core::KeyBindings& bindings = core::keyBindings;
    hud::UpdateTutorial({world::room ? world::room->roomId : 0, hero.sprite.getPosition(),
                         NearestLivingEnemyDistance(boxCenter)},
                        {bindings.left, bindings.right, bindings.jump, bindings.parry}, dt);
}

void BuildFirstRoom(sf::RenderWindow& window)
{
    if (!world::LoadNextTargetRoom(window, player::GetSaveData().roomID)) {
        std::printf("The saved room %d cannot be loaded; back to the main menu\n", player::GetSaveData().roomID);
        scene->returnToMenu = true;
        return;
    }
    scene->lastCameraCenter = {0.f, 0.f};
    UpdateBiomeMusic();
}

}  // namespace

void LoadGame(sf::RenderWindow& window)
{
    std::printf("Load Game\n");
    ClearOverlayFlags();
    scene.emplace();
    core::ClearParticles();
    player::LoadSaveFile();
    RefreshRespawnPoint();
    FallBackFromUnknownRoom();

    player::InitPlayer({0.f, 0.f});
    LinkHero();
    LinkRoomObjects();
    LinkInteractionSteps();
    enemies::LoadEnemyAssets();

    // The first update settles on the follow set-up at once.
    world::Camera& camera = world::camera;
    camera.followRotation = 0.f;
    camera.followSize = {world::kViewWidth, world::kViewHeight};
    camera.view = sf::View(player::GetPlayer().sprite.getPosition(), {world::kViewWidth, world::kViewHeight});
    camera.view.setRotation(0.f);
    if (camera.mode != world::CameraMode::TRANSITION) {
        camera.mode = world::CameraMode::TRANSITION;
        camera.nextMode = world::CameraMode::FOLLOW;
        camera.transitionDuration = 0.f;
    }
    camera.shakeEnabled = false;
    camera.shakeAmplitude = 0;

    world::ResetRoomSwitch();
    BuildFirstRoom(window);
    if (world::room) {
        // Entering a room starts from its own view size (a small container
        // shrinks it, rooms 14 and 23 show their whole container).
        camera.followSize = world::RoomViewSize();
        player::GetPlayer().sprite.setPosition(StartPosition(*world::room));
    }
    scene->lastCameraCenter = {0.f, 0.f};

    objects::LoadCoins();
    objects::MoneyState& money = objects::GetMoney();
    money.money = player::GetSaveData().money;
    money.displayedMoney = money.money;
    hud::LoadHud(&core::overlayFlags.isPanelOpen);
    hud::LoadTutorial(player::GetPlayer().sprite.getPosition());
    objects::CreateAbilityPanel(&core::overlayFlags.isPanelOpen);
    ui::LoadPauseMenu();
    ui::CreateConsole();

    world::ResetRoomSwitch();
    player::SetPlayerControl(true);
}

void CleanupGame()
{
    if (scene) {
        core::ClearSoundArray(scene->music);
    }
    enemies::DestroyEnemies();
    world::UnloadRoom();
    hud::CleanupHud();
    hud::CleanupTutorial();
    objects::CleanupCoins();
    hud::CleanupBossBars();
    ui::CleanupSettingsScreen();
    ui::CleanupCreditsScreen();
    ui::CleanupPauseMenu();
    ui::DestroyConsole();
    ui::CleanupMinimap();
    objects::DestroyCheckpointStatues();
    objects::DestroyCheckpointMenu();
    objects::DestroyAbilityPanel();
    objects::CloseShop();
    objects::DestroyBlacksmithMenu();
    player::DestroyPlayer();
    world::hero = {};
    world::roomObjects = {};
    objects::interactionHooks = {};
    // Nothing of this scene's camera, crossing, respawn or fade survives it:
    // quitting during the death zoom or the King's pan must not hand the
    // zoom to the next game.
    world::ResetCamera();
    world::ResetRoomSwitch();
    world::respawnPoint = {};
    core::ClearParticles();
    scene.reset();
}

void UpdateGame(sf::RenderWindow& window, float dt)
{
    if (!scene) {
        return;
    }
    if (scene->returnToMenu) {
        ChangeScene(SceneState::MENU);
        return;
    }
    core::OverlayFlags& flags = core::overlayFlags;
    world::Camera& camera = world::camera;
    player::Player* hero = Hero();
    if (!flags.isPauseOpen) {
        scene->playTime += dt;
    }

    // step 1: does the world run?
    flags.isGameFrozen = flags.isConsoleOpen || flags.isPauseOpen || flags.isMinimapOpen || flags.isPanelOpen;
    // The checkpoint and blacksmith menus hold the hero for as long as they
    // exist: handing control back here, before the hero's update, let a held
    // direction walk it out of reach and fold the menu. Steps 3.16 and 3.17
    // give it back on the frame the menu has gone.
    const bool menuHoldsHero = flags.isCheckpointMenuOpen || flags.isBlacksmithMenuOpen;
    player::SetPlayerControl(!flags.isGameFrozen && !world::roomSwitch.isRoomTransition && !flags.isShopOpen &&
                             !menuHoldsHero);

    if (flags.isGameFrozen) {
        // step 2: console canvas, pause (RESUME, settings update) or minimap, panel.
        if (flags.isConsoleOpen) {
            ui::PlaceConsole();
        }
        if (flags.isPauseOpen) {
            ui::UpdatePauseMenu();
        } else if (flags.isMinimapOpen) {
            // zoom, dragging, and the teleport (which may switch rooms and close the map)
            ui::UpdateMinimap(window, dt, flags.isMinimapOpen);
        }
        // 2.4 the explanation panel fades in and out while the world waits
        if (flags.isPanelOpen) {
            objects::UpdateAbilityPanel(dt);
        }
    } else if (hero != nullptr && ConsumeHitStopFrame(dt, hero->sprite.getPosition())) {
        // the world holds still after a landed blow; the tail below still runs
    } else if (hero != nullptr) {
        // step 3.1 listener
        sf::Listener::setPosition(camera.view.getCenter().x, camera.view.getCenter().y, 0.f);
        // 3.2 backgrounds
        MoveBackgrounds(camera.view);
        // 3.3 container check
        if (world::room && !world::room->cameraContainer) {
            std::printf("Camera container is not set !\n");
        }
        // 3.4 camera
        world::UpdateCamera(dt, hero->sprite.getPosition());
        // 3.5 shake request for the next camera update
        camera.shakeEnabled = false;
        camera.shakeAmplitude = 0;
        if (hero->body.state == player::PlayerState::TAKE_DAMAGE) {
            camera.shakeEnabled = true;
            camera.shakeAmplitude = kShakeHurt;
        }
        if (hero->body.hitLanded) {
            camera.shakeEnabled = true;
            camera.shakeAmplitude = kShakeHitLanded;
        }
        // 3.6 hero
        player::UpdatePlayer(dt);
        // 3.7 enemies
        const sf::FloatRect box = HeroBox();
        const sf::Vector2f boxCenter{box.left + box.width / 2.f, box.top + box.height / 2.f};
        // During the arrival grace the enemies go on as if no hero were there.
        // Not in a boss room: its introduction has held everyone, and the
        // boss's own rest after it keeps the arrival fair (a hidden hero
        // would only stretch that rest).
        sf::Vector2f enemyTarget = boxCenter;
        const bool inBossRoom = world::room && world::room->bossRoom != 0;
        if (hero->body.state == player::PlayerState::DEAD) {
            enemyTarget = {0.f, 0.f};
        } else if (player::IsArrivalGraceRunning(*hero) && !inBossRoom) {
            enemyTarget = enemies::NoHeroTarget();
        }
        enemies::UpdateEnemies(dt, enemyTarget);
        RecordBossDefeats();
        // 3.8 hit flash
        enemies::FadeEnemyHitFlash(dt);
        // 3.9 blacksmith
        world::UpdateBlacksmith(dt);
        // 3.10 elevators: the cabins travel and carry their rider
        hero->sprite.setPosition(objects::UpdateElevators(dt, hero->sprite.getPosition(), HeroBox()));
        // 3.11 statue, lever and chest highlights
        objects::UpdateInteractionHighlights(*hero);
        // 3.12 death zones
        ApplyDeathZones(*hero);
        // 3.13 locked doors, 3.14 door update with the dead count
        objects::LockDoorsTouchedBy(HeroBox());
        objects::UpdateDoors(enemies::CountDeadEnemies(), dt);
        // 3.15 player HUD
        hud::UpdateHud(dt, camera.view.getCenter(), camera.view.getSize(), hero->life, hero->potions);
        UpdateTutorialFor(*hero, boxCenter, dt);
        // 3.16 checkpoint menu: control comes back on the frame it has folded up
        if (flags.isCheckpointMenuOpen) {
            objects::UpdateCheckpointMenu(dt, hero->sprite.getPosition(), flags.isCheckpointMenuOpen);
            hero->body.controlEnabled = !flags.isCheckpointMenuOpen;
            if (!flags.isCheckpointMenuOpen) {
                hero->safePosition = hero->sprite.getPosition();
            }
        }
        // 3.17 blacksmith menu: control comes back on the frame it has folded up
        if (flags.isBlacksmithMenuOpen) {
            objects::UpdateBlacksmithMenu(dt, flags.isBlacksmithMenuOpen, hero->sprite.getPosition());
            player::SetPlayerControl(!flags.isBlacksmithMenuOpen);
        }
        // 3.18 shop: stands at the view's centre; closes when the hero walks away from the blacksmith
        if (flags.isShopOpen) {
            objects::PlaceShop(camera.view.getCenter());
            if (world::blacksmith &&
                std::fabs(world::blacksmith->sprite.getPosition().x - boxCenter.x) > kShopLeaveDistance) {
                flags.isShopOpen = false;
                objects::CloseShop();
            }
        }
        // 3.19 room animations
        world::UpdateRoomAnimations(camera.view.getCenter(), kUpdateRangeFactor * camera.view.getSize().x, dt);
        // 3.20 container clamp, except during a respawn
        if (world::roomSwitch.respawnPhase == world::RespawnPhase::IDLE) {
            ClampViewToContainer();
        }
        // 3.21 doors to other rooms
        if (!world::roomSwitch.isRoomTransition) {
            world::CheckTransitionDoors();
        }
        // 3.22 coins
        objects::UpdateCoins(dt, {boxCenter.x, box.top + kCoinPointHeight * box.height});
        // 3.23 combat; the first contact of a swing starts the hit-stop
        if (enemies::ResolveEnemyAttacks()) {
            hud::TriggerDamageFlash();
        }
        const bool blowHadLanded = hero->body.hitLanded;
        enemies::ResolvePlayerAttack();
        if (!blowHadLanded && hero->body.hitLanded) {
            scene->hitStopFrames = HitStopFramesFor(hero->body.state);
        }
        // 3.24 room 12's elevator zoom
        objects::UpdateRoom12ElevatorZoom();
        // 3.25 chests and their pickups
        objects::UpdateChests(dt, hero->sprite.getPosition());
        // 3.26 impact particles; a new room starts without the last one's
        if (scene->particleRoomSerial != world::roomLoadSerial) {
            scene->particleRoomSerial = world::roomLoadSerial;
            core::ClearParticles();
        }
        core::UpdateParticles(dt);
    }

    // step 4: the tail runs in every frame, frozen or not, except that a
    // frozen world holds a door crossing where it is: the hero's physics is
    // stopped too, so its drop would never meet a floor, and the fade would
    // blacken the pause menu.
    const bool crossingHeld = flags.isGameFrozen && world::roomSwitch.isRoomTransition;
    if (!crossingHeld) {
        world::UpdateFadeOverlay(dt, camera.view.getCenter(), camera.view.getSize());
        if (world::roomSwitch.isRoomTransition) {
            world::UpdateRoomTransition(dt, window);
        }
    }
    hero = Hero();
    if (hero != nullptr && hero->body.state == player::PlayerState::DEAD &&
        hero->body.contacts[player::Sensor::SENSOR_BOTTOM] && world::roomSwitch.respawnPhase == world::RespawnPhase::IDLE) {
        world::roomSwitch.respawnPhase = world::RespawnPhase::ZOOM_IN;
        ++scene->deaths;
    }
    if (world::roomSwitch.respawnPhase != world::RespawnPhase::IDLE) {
        RefreshRespawnPoint();
        world::UpdateRespawn(window, dt);
    }
    if (world::roomLoadFailed || !world::room) {
        std::printf("The room cannot be loaded; back to the main menu\n");
        ChangeScene(SceneState::MENU);
        return;
    }
    UpdateBiomeMusic();
    // A pool that is not spatial plays at the listener, so the music keeps
    // its volume wherever the camera is.
    core::UpdateSoundArray(scene->music, camera.view.getCenter());
    // last: the ending may replace the game scene
    UpdateEnding();
}

void DrawGame(sf::RenderWindow& window)
{
    if (!HasSomethingToDraw()) {
        return;
    }
    const core::OverlayFlags& flags = core::overlayFlags;
    const world::Room& room = *world::room;
    // 1 parallax pictures, last first
    for (auto it = room.backgrounds.rbegin(); it != room.backgrounds.rend(); ++it) {
        window.draw(it->sprite);
    }
    // 2 "Background" tiles
    world::DrawLayersNamed(window, "Background");
    // 3 blacksmith
    world::DrawBlacksmith(window);
    // 4 elevator gears
    objects::DrawElevatorGears(window);
    // 5 back pass of the enemies
    enemies::DrawEnemies(window, false, true);
    // 6 door sprites
    objects::DrawDoors(window);
    // 7 every other layer; the elevator group draws the cabins
    world::DrawMiddleLayers(window);
    // 8 debug boxes
    world::DrawRoomDebug(window);
    // 9 statues, 10 chests
    objects::DrawCheckpointStatues(window);
    objects::DrawChests(window);
    // 11 elevator sparks
    objects::DrawElevatorSparks(window);
    // 12 front pass of the enemies
    enemies::DrawEnemies(window, true, false);
    // 13 coins
    objects::DrawCoins(window);
    // 14 the hero, then the item rising from an opened chest in front of it
    player::DrawPlayer(window);
    objects::DrawChestPickups(window);
    // sparks, dust and smoke over the fighters
    core::DrawParticles(window);
    // 15 levers
    objects::DrawLevers(window);
    // 16 foreground tiles
    world::DrawLayersNamed(window, "Foreground");
    // 17 the game view
    window.setView(GameWindowView());
    // 18 blacksmith menu
    if (flags.isBlacksmithMenuOpen) {
        objects::DrawBlacksmithMenu(window);
    }
    // 19 checkpoint menu
    if (flags.isCheckpointMenuOpen) {
        objects::DrawCheckpointMenu(window);
    }
    // 20 HUD canvas
    hud::DrawHud(window);
    hud::DrawTutorial(window);
    // 21 shop
    if (flags.isShopOpen) {
        objects::DrawShop(window);
    }
    // 22 explanation panel
    if (flags.isPanelOpen) {
        objects::DrawAbilityPanel(window);
    }
    // 23 pause
    if (flags.isPauseOpen) {
        ui::DrawPauseMenu(window);
    }
    // 24 minimap
    if (flags.isMinimapOpen) {
        ui::DrawMinimap(window);
    }
    // 25 fade
    window.draw(world::fade.fadeOverlay);
    // 26 console
    if (flags.isConsoleOpen) {
        ui::DrawConsole(window);
    }
    // 27 the hero stays above the fade during a respawn
    if (world::roomSwitch.respawnPhase != world::RespawnPhase::IDLE && !flags.isGameFrozen) {
        player::DrawPlayer(window);
    }
}

void KeepViewWithoutDrawing(sf::RenderWindow& window)
{
    if (HasSomethingToDraw()) {
        window.setView(GameWindowView());
    }
}

nlohmann::json GameTrace()
{
    nlohmann::json trace = nlohmann::json::object();
    if (!scene) {
        return trace;
    }
    const sf::View& view = world::camera.view;
    trace["roomId"] = world::room ? world::room->roomId : 0;
    trace["view"] = {{"center", {{"x", view.getCenter().x}, {"y", view.getCenter().y}}},
                     {"size", {{"x", view.getSize().x}, {"y", view.getSize().y}}},
                     {"rotation", view.getRotation()}};
    trace["camera"] = {{"mode", static_cast<int>(world::camera.mode)}, {"isPanning", world::camera.isPanning}};
    trace["fadeState"] = world::fade.fadeState;
    trace["fadeDone"] = world::fade.fadeDone;
    trace["fadeAlpha"] = world::fade.fadeOverlay.getFillColor().a;
    trace["isRoomTransition"] = world::roomSwitch.isRoomTransition;
    trace["respawnPhase"] = static_cast<int>(world::roomSwitch.respawnPhase);
    trace["tutorialHint"] = static_cast<int>(hud::GetTutorialHint());
    trace["hitStopFrames"] = scene->hitStopFrames;
    trace["particles"] = {{"hitSpark", core::CountParticles(core::BurstKind::HIT_SPARK)},
                          {"landingDust", core::CountParticles(core::BurstKind::LANDING_DUST)},
                          {"dashDust", core::CountParticles(core::BurstKind::DASH_DUST)},
                          {"deathPuff", core::CountParticles(core::BurstKind::DEATH_PUFF)},
                          {"coinSparkle", core::CountParticles(core::BurstKind::COIN_SPARKLE)},
                          {"spitSpray", core::CountParticles(core::BurstKind::SPIT_SPRAY)},
                          {"pounceBlast", core::CountParticles(core::BurstKind::POUNCE_BLAST)}};
    nlohmann::json elevators = nlohmann::json::array();
    if (world::room) {
        for (const world::Elevator& elevator : world::room->elevators) {
            const sf::Vector2f cabin = elevator.sprite.getPosition();
            elevators.push_back({{"x", cabin.x}, {"y", cabin.y}, {"isMoving", elevator.isMoving},
                                 {"stop", world::GetCurrentStop(elevator)}});
        }
    }
    trace["elevators"] = elevators;
    const ui::PlayStatistics statistics = CurrentPlayStatistics();
    trace["playStats"] = {{"playTime", statistics.playTime},
                          {"deaths", statistics.deaths},
                          {"coinsCollected", statistics.coinsCollected}};
    int doorsLocked = 0;
    if (world::room) {
        for (const world::Door& door : world::room->doors) {
            doorsLocked += door.isLocked ? 1 : 0;
        }
    }
    trace["doorsLocked"] = doorsLocked;
    trace["bossMusic"] = enemies::IsKingMusicPlaying() || enemies::IsGoddessMusicPlaying();
    trace["shopPrices"] = {{"potion", objects::GetShopPrices().potionPrice},
                           {"attack", objects::GetShopPrices().attackPrice}};
    return trace;
}

}  // namespace app
