#include "world/RoomSwitch.hpp"

#include <algorithm>
#include <cstdio>

#include "core/Memory.hpp"
#include "core/SoundBank.hpp"
#include "world/Blacksmith.hpp"
#include "world/Camera.hpp"
#include "world/Room.hpp"
#include "world/RoomLoader.hpp"

namespace world {

RoomSwitchState roomSwitch;
FadeOverlay fade;
HeroLink hero;
RoomObjectsLink roomObjects;
RespawnPoint respawnPoint;
bool roomLoadFailed = false;
int roomLoadSerial = 0;

namespace {

constexpr float kRoomScaleUsed = 3.f;
constexpr float kMidAirDropSpeed = 500.f;   // px/s: a hero that left a side door in mid-air lands first
// s: a hero still in the air this long after arriving has fallen past every
// floor (or out of the map); it is put on the arrival point instead.
constexpr float kMidAirDropLimit = 1.f;
constexpr float kGlideDuration = 1.f;       // s, the arrival glide
constexpr int kGlideEasing = core::EASE_BACK_IN_OUT;
constexpr float kGlideFinishSpeed = 500.f;  // px/s
constexpr float kHeroFacingScale = 3.f;
constexpr sf::Uint8 kReturnFlashAlpha = 170;  // of 255, the dip's darkest
constexpr float kReturnFlashDuration = 0.4f;  // s, the same beat the hero stands still
constexpr float kBossPanDuration = 2.f;     // s per leg
constexpr float kBossHoldDuration = 2.f;    // s
// Respawn
const sf::Vector2f kRespawnZoomSize{576.f, 324.f};  // 0.3 of the normal view
constexpr float kRespawnZoomDuration = 5.f;         // s, also the darkening
constexpr float kRespawnAimRaise = 0.14f;           // of the view height
constexpr float kCheckpointShotRaise = 150.f;       // px above the checkpoint
constexpr float kRespawnReturnDuration = 3.f;       // s, also the clearing
const sf::Vector2f kNormalViewSize{kViewWidth, kViewHeight};
// Rooms whose whole camera container is fitted into the view on load.
constexpr int kFittedRooms[] = {14, 23};
constexpr int kStandardFadeEasingDarken = core::EASE_CUBIC_OUT;
constexpr int kStandardFadeEasingClear = core::EASE_CUBIC_IN;
constexpr int kHyphenLines[] = {57, 53};
constexpr int kHyphenLinesAfter[] = {65, 72};

bool IsFittedRoom(int roomId) { return std::find(std::begin(kFittedRooms), std::end(kFittedRooms), roomId) != std::end(kFittedRooms); }

sf::Vector2f HeroPosition() { return hero.getPosition ? hero.getPosition() : sf::Vector2f{0.f, 0.f}; }
void SetHeroPosition(sf::Vector2f position)
{
    if (hero.setPosition) {
        hero.setPosition(position);
    }
}
int HeroState() { return hero.getState ? hero.getState() : kHeroIdle; }
void SetHeroState(int state)
{
    if (hero.setState) {
        hero.setState(state);
    }
}
void SetHeroControl(bool enabled)
{
    if (hero.setControlEnabled) {
        hero.setControlEnabled(enabled);
    }
}
void StoreSafePosition()
{
    if (hero.storeSafePosition) {
        hero.storeSafePosition();
    }
}
void SetHeroOnGround()
{
    if (hero.setOnGround) {
        hero.setOnGround(true);
    }
}

// Moves the hero's position by the axis-by-axis rule of MoveSpriteToward.
bool MoveHeroToward(sf::Vector2f target, float speed, float dt)
{
    sf::Transformable body;
    body.setPosition(HeroPosition());
    const bool arrived = core::MoveSpriteToward(body, target, speed, dt, false);
    SetHeroPosition(body.getPosition());
    return arrived;
}

void PrintTransitionBanner()
{
    std::printf("\n");
    for (const int count : kHyphenLines) {
        std::printf("%s\n", std::string(static_cast<std::size_t>(count), '-').c_str());
    }
    std::printf("TRANSITION !!!!!!!!!!!!!!!!!!!\n");
    for (const int count : kHyphenLinesAfter) {
        std::printf("%s\n", std::string(static_cast<std::size_t>(count), '-').c_str());
    }
}

sf::FloatRect DoorBounds(int index)
{
    if (!room || index < 0 || static_cast<std::size_t>(index) >= room->transitionDoors.size()) {
        return {};
    }
    return room->transitionDoors[static_cast<std::size_t>(index)].shape.getGlobalBounds();
}

// kx, ky of the container against `size` (0 for a 0 dimension or no container).
sf::Vector2f ContainerRatio(sf::Vector2f size)
{
    if (!room || !room->cameraContainer) {
        std::printf("Camera container is not set !\n");
        return {0.f, 0.f};
    }
    const sf::Vector2f container = room->cameraContainer->getSize();
    return {size.x != 0.f ? container.x / size.x : 0.f, size.y != 0.f ? container.y / size.y : 0.f};
}

// Entering a room by a door starts again from the normal follow size; a
// container smaller than that shrinks the view while the hero is inside it
// (the next room starts from the normal size again). Rooms 14 and 23 keep the
// fit their load made.
void FitCameraOnRoomEntry()
{
    const sf::Vector2f size = RoomViewSize();
    if (camera.mode == CameraMode::FOLLOW) {
        camera.followSize = size;
        camera.view.setSize(size);
    } else if (camera.mode == CameraMode::FIXED) {
        camera.fixedSize = size;
        camera.view.setSize(size);
    }
}

sf::Vector2f CheckpointPosition(int id)
{
    if (!room) {
        return {0.f, 0.f};
    }
    const CheckpointSpawn* spawn = FindCheckpointSpawn(*room, id);
    return spawn != nullptr ? spawn->position : sf::Vector2f{0.f, 0.f};
}

// True when `point` lies below the bottom of the room's camera container:
// nothing down there can be stood on.
bool IsBelowCameraContainer(sf::Vector2f point)
{
    if (!room || !room->cameraContainer) {
        return false;
    }
    const sf::FloatRect box = room->cameraContainer->getGlobalBounds();
    return point.y > box.top + box.height;
}

// The end of an arrival that cannot land: the hero stands on the arrival
// spawn and the glide has nothing left to do.
void PlaceHeroOnArrivalPoint()
{
    SetHeroPosition(roomSwitch.walkTarget);
    SetHeroOnGround();
    roomSwitch.walkTween = {};
    roomSwitch.midAirTime = 0.f;
}

}  // namespace

sf::Vector2f RoomViewSize()
{
    const sf::Vector2f k = ContainerRatio(kNormalViewSize);
    if (room && IsFittedRoom(room->roomId)) {
        return kNormalViewSize * std::min(k.x, k.y);
    }
    if (k.x >= 1.f && k.y >= 1.f) {
        return kNormalViewSize;
    }
    return kNormalViewSize * std::min(k.x, k.y);
}

TransitionKind TransitionKindFromText(const std::string& text)
{
    if (text == "Right") {
        return TransitionKind::RIGHT;
    }
    if (text == "Up") {
        return TransitionKind::UP;
    }
    if (text == "Down") {
        return TransitionKind::DOWN;
    }
    return TransitionKind::LEFT;
}

bool LoadNextTargetRoom(sf::RenderWindow& window, int roomNumber)
{
    const std::string path = RoomMapPath(roomNumber);
    if (!LoadRoomMap(&window, path, kTileSize, kRoomScaleUsed, roomNumber)) {
        roomLoadFailed = true;
        return false;
    }
    roomLoadFailed = false;
    ++roomLoadSerial;
    if (room->hasBlacksmith) {
        CreateBlacksmith(room->blacksmithPosition);
    }
    if (IsFittedRoom(roomNumber)) {
        // The whole container fits the screen. The size also goes to the mode
        // a running transition heads for, so a game started in these rooms
        // keeps the fit after the load's settling transition.
        sf::Vector2f s{0.f, 0.f};
        if (room->cameraContainer) {
            s = FitViewToSize(room->cameraContainer->getSize());
        } else {
            std::printf("Camera container is not set !\n");
        }
        const bool towardFollow = camera.mode == CameraMode::FOLLOW ||
                                  (camera.mode == CameraMode::TRANSITION && camera.nextMode == CameraMode::FOLLOW);
        const bool towardFixed = camera.mode == CameraMode::FIXED ||
                                 (camera.mode == CameraMode::TRANSITION && camera.nextMode == CameraMode::FIXED);
        if (towardFollow) {
            camera.followSize = s;
        } else if (towardFixed) {
            camera.fixedSize = s;
        }
        camera.view.setSize(s);
    }
    for (std::size_t e = 0; e < room->elevators.size(); ++e) {
        std::printf("linked id : %d\n", static_cast<int>(e));
    }
    // Statues, elevator objects, doors, chests, levers, enemies, boss bars.
    if (roomObjects.build) {
        roomObjects.build(roomNumber);
    }
    // the pictures' decode buffers and the unloaded room are free now
    core::ReturnFreeMemory();
    return true;
}

void UnloadRoom()
{
    if (roomObjects.release) {
        roomObjects.release();
    }
    DestroyBlacksmith();
    DestroyRoom();
}

void ResetRoomSwitch()
{
    roomSwitch = {};
    fade.fadeOverlay = sf::RectangleShape({1.f, 1.f});
    fade.fadeOverlay.setFillColor(sf::Color(0, 0, 0, 0));
    fade.fadeOverlay.setOrigin(0.5f, 0.5f);
    fade.fadeOverlay.setPosition(0.f, 0.f);
    fade.fadeOverlay.setScale(1.f, 1.f);
    fade.fadeState = kFadeClear;
    fade.fadeTween = {};
    fade.fadeDuration = 0.f;
    fade.fadeDone = true;
    roomLoadFailed = false;
}

void StartFade(int fadeState, float duration)
{
    fade.fadeState = fadeState;
    fade.fadeTween = {};
    fade.fadeDuration = duration;
    fade.fadeDone = false;
}

void StartReturnFlash()
{
    if (roomSwitch.isRoomTransition || roomSwitch.respawnPhase != RespawnPhase::IDLE || !fade.fadeDone || fade.fadeState != kFadeClear) {
        return;
    }
    fade.fadeOverlay.setFillColor(sf::Color(0, 0, 0, kReturnFlashAlpha));
    StartFade(kFadeClear, kReturnFlashDuration);  // clears from the dip's colour
}

namespace {

// holes and shafts make no door sound: only the passages at a room's sides
bool IsSideDoor(TransitionKind kind) { return kind == TransitionKind::LEFT || kind == TransitionKind::RIGHT; }

}  // namespace

void CheckTransitionDoors()
{
    if (!room || !hero.getPosition) {
        return;
    }
    const sf::Vector2f feet = HeroPosition();
    const sf::Vector2f head{feet.x, hero.getHitBoxTop ? hero.getHitBoxTop() : feet.y};
    for (std::size_t i = 0; i < room->transitionDoors.size(); ++i) {
        const sf::FloatRect door = room->transitionDoors[i].shape.getGlobalBounds();
        if (!door.contains(feet) && !door.contains(head)) {
            continue;
        }
        PrintTransitionBanner();
        roomSwitch.transitionDoorIndex = static_cast<int>(i);
        roomSwitch.transitionKind = TransitionKindFromText(room->transitionDoors[i].cameraTransition);
        if (!roomSwitch.isRoomTransition && IsSideDoor(roomSwitch.transitionKind)) core::PlayEffect(core::Effect::DOOR);
        if (fade.fadeState != kFadeDarken) {
            StartFade(kFadeDarken, kDoorFadeDuration);
        }
        roomSwitch.isRoomTransition = true;
        roomSwitch.bossIntroPending = true;
        roomSwitch.walkTween = {};
        roomSwitch.midAirTime = 0.f;
        SetHeroControl(false);
    }
}

bool UpdateTransitionWalk(TransitionKind kind, int doorIndex, float dt)
{
    const sf::Vector2f p = HeroPosition();
    const bool inOldRoom = fade.fadeState == kFadeDarken;
    sf::Vector2f target = p;
    if (inOldRoom) {
        const sf::FloatRect b = DoorBounds(doorIndex);
        switch (kind) {
        case TransitionKind::LEFT: target = {b.left, p.y}; break;
        case TransitionKind::RIGHT: target = {b.left + b.width, p.y}; break;
        case TransitionKind::UP: target = {p.x, b.top}; break;
        case TransitionKind::DOWN: target = {p.x, b.top + 2.f * b.height}; break;
        }
    } else {
        if (!fade.fadeDone) {
            return false;  // nothing moves while the new room fades in
        }
        if (kind == TransitionKind::LEFT || kind == TransitionKind::RIGHT) {
            target = {roomSwitch.walkTarget.x, p.y};
        } else if (kind == TransitionKind::UP) {
            target = {p.x, roomSwitch.walkTarget.y - kRiseClearance};
        } else {
            target = {p.x, roomSwitch.walkTarget.y};
        }
    }

    if (kind == TransitionKind::DOWN) {
        // 20 px per frame, whatever dt: the fall speed is per frame.
        MoveHeroToward(target, hero.maxFallSpeed, 1.f);
        return HeroPosition().y >= target.y;
    }

    bool firstMove = false;
    if (kind == TransitionKind::LEFT || kind == TransitionKind::RIGHT) {
        if (hero.setScale) {
            const float yScale = hero.getScale ? hero.getScale().y : kHeroFacingScale;
            hero.setScale({kind == TransitionKind::LEFT ? -kHeroFacingScale : kHeroFacingScale, yScale});
        }
        firstMove = MoveHeroToward(target, hero.moveSpeed, dt);
    }

    if (inOldRoom) {
        MoveHeroToward(target, hero.moveSpeed, dt);
        return HeroPosition().y >= target.y;
    }

    // the arrival glide
    sf::Vector2f glided = HeroPosition();
    const bool glideOver =
        core::StepPositionTween(glided, target, kGlideDuration, kGlideEasing, dt, roomSwitch.walkTween).done;
    SetHeroPosition(glided);
    bool settled = false;
    const sf::Vector2f now = HeroPosition();
    // A rise through a hole goes straight up, then steps sideways onto its
    // spawn: the spawn may stand beside the hole, and a hero left over the
    // hole would drop straight back through it.
    const bool rise = kind == TransitionKind::UP;
    if (rise && glideOver) {
        // held just above the spawn's floor all the way (nothing holds it up
        // over the hole), then let go to land
        SetHeroPosition({now.x, target.y});
        settled = MoveHeroToward({roomSwitch.walkTarget.x, target.y}, kGlideFinishSpeed, dt);
    } else if (!rise && target.y >= now.y) {
        settled = MoveHeroToward({target.x, now.y}, kGlideFinishSpeed, dt);
    }
    if (glideOver && settled) {
        roomSwitch.walkTween = {};
        return true;
    }
    return kind == TransitionKind::UP ? false : firstMove;
}

void EnterTargetRoom(sf::RenderWindow& window)
{
    if (!room) {
        return;
    }
    const int doorIndex = roomSwitch.transitionDoorIndex;
    if (doorIndex < 0 || static_cast<std::size_t>(doorIndex) >= room->transitionDoors.size()) {
        return;
    }
    const int targetRoom = room->transitionDoors[static_cast<std::size_t>(doorIndex)].targetedRoom;
    const int targetDoor = room->transitionDoors[static_cast<std::size_t>(doorIndex)].targetedDoorId;
    UnloadRoom();
    if (!LoadNextTargetRoom(window, targetRoom)) {
        roomSwitch.isRoomTransition = false;
        return;
    }

    // The arrival door: the first spawn with the targeted id whose linked id
    // names a transition door.
    const TransitionDoor* arrival = nullptr;
    for (const DoorSpawn& spawn : room->doorSpawns) {
        if (spawn.id != targetDoor) {
            continue;
        }
        for (const TransitionDoor& door : room->transitionDoors) {
            if (door.id == spawn.linkedDoorId) {
                arrival = &door;
                break;
            }
        }
        if (arrival != nullptr) {
            break;
        }
    }
    const DoorSpawn* spawn = FindDoorSpawn(*room, targetDoor);
    if (arrival != nullptr) {
        const sf::FloatRect b = arrival->shape.getGlobalBounds();
        switch (roomSwitch.transitionKind) {
        case TransitionKind::LEFT: SetHeroPosition({b.left + b.width, b.top + b.height}); break;
        case TransitionKind::RIGHT: SetHeroPosition({b.left, b.top + b.height}); break;
        case TransitionKind::UP: SetHeroPosition({b.left + b.width / 2.f, b.top + 2.f * b.height}); break;
        case TransitionKind::DOWN: SetHeroPosition({b.left + b.width / 2.f, b.top + b.height}); break;
        }
    } else {
        std::printf("No door found with this id !\n");
        // Without an arrival door the hero stands on the targeted spawn, or
        // else on the room's first checkpoint.
        if (spawn != nullptr) {
            SetHeroPosition(spawn->position);
        } else if (!room->checkpointSpawns.empty()) {
            SetHeroPosition(room->checkpointSpawns.front().position);
        } else {
            SetHeroPosition({0.f, 0.f});
        }
    }
    roomSwitch.walkTarget = spawn != nullptr ? spawn->position : HeroPosition();
    // The glide starts from the arrival door, never from where a glide of
    // an earlier crossing stopped.
    roomSwitch.walkTween = {};
    roomSwitch.midAirTime = 0.f;
    FitCameraOnRoomEntry();
}

void EndRoomTransition()
{
    roomSwitch.isRoomTransition = false;
    // The walk may report arrival before the glide's easing has run out.
    roomSwitch.walkTween = {};
    roomSwitch.midAirTime = 0.f;
    SetHeroControl(true);
    StoreSafePosition();
    SetHeroState(kHeroIdle);
    if (hero.startArrivalGrace) {
        hero.startArrivalGrace();
    }
}

void UpdateRoomTransition(float dt, sf::RenderWindow& window)
{
    const TransitionKind kind = roomSwitch.transitionKind;
    const bool onGround = hero.isOnGround ? hero.isOnGround() : true;
    if (onGround) {
        roomSwitch.midAirTime = 0.f;
    } else if (kind != TransitionKind::UP && kind != TransitionKind::DOWN) {
        // In the room being left the drop only lasts while the screen
        // darkens: once it is black the room changes, landed or not.
        const bool screenBlack = fade.fadeState == kFadeDarken && fade.fadeDone;
        bool drop = !screenBlack;
        if (fade.fadeState == kFadeClear) {
            roomSwitch.midAirTime += dt;
            drop = roomSwitch.midAirTime < kMidAirDropLimit && !IsBelowCameraContainer(HeroPosition());
            if (!drop) {
                PlaceHeroOnArrivalPoint();
            }
        }
        if (drop) {
            const sf::Vector2f p = HeroPosition();
            SetHeroPosition({p.x, p.y + kMidAirDropSpeed * dt});
            return;
        }
    }
    const bool arrived = UpdateTransitionWalk(kind, roomSwitch.transitionDoorIndex, dt);
    const bool faded = fade.fadeDone || fade.fadeState == kFadeClear;
    if (arrived && HeroState() != kHeroIdle) {
        SetHeroState(kHeroIdle);
    } else if (!arrived && HeroState() != kHeroWalk) {
        SetHeroState(kHeroWalk);
    }
    if (!(faded && arrived)) {
        return;
    }
    if (fade.fadeState == kFadeDarken) {
        EnterTargetRoom(window);
        if (!roomSwitch.isRoomTransition) {
            return;  // the target room could not be loaded
        }
        if (fade.fadeState != kFadeClear) {
            StartFade(kFadeClear, kDoorFadeDuration);
        }
        return;
    }
    if (room && room->bossRoom != 0) {
        if (roomSwitch.bossIntroPending) {
            sf::Vector2f target = camera.view.getCenter();
            bool bossPresent = !roomObjects.lastEnemyCenter;
            if (roomObjects.lastEnemyCenter) {
                sf::Vector2f enemy;
                if (roomObjects.lastEnemyCenter(enemy)) {
                    target = enemy;
                    bossPresent = true;
                }
            }
            // a beaten boss's room has nobody to introduce
            if (!camera.isPanning && bossPresent) {
                camera.panTarget = target;
                camera.mode = CameraMode::TRANSITION;
                camera.panDuration = kBossPanDuration;
                camera.panPhase = 0;
                camera.holdTimer = 0.f;
                camera.holdDuration = kBossHoldDuration;
                camera.isPanning = true;
            }
            core::PlayEffect(core::Effect::BOSS_STING);
            roomSwitch.bossIntroPending = false;
        }
        if (camera.mode == CameraMode::TRANSITION) {
            return;
        }
        EndRoomTransition();
        return;
    }
    EndRoomTransition();
}

void UpdateRespawn(sf::RenderWindow& window, float dt)
{
    SetHeroControl(false);
    const sf::Vector2f p = HeroPosition();
    switch (roomSwitch.respawnPhase) {
    case RespawnPhase::ZOOM_IN:
        if (fade.fadeState != kFadeDarken) {
            StartFade(kFadeDarken, kRespawnZoomDuration);
        }
        // A death during another camera transition (room 12's zoom, the boss
        // pan) waits here until it has ended, then zooms onto the hero.
        if (camera.mode != CameraMode::TRANSITION && !camera.isPanning) {
            camera.fixedCenter = {p.x, p.y - kRespawnAimRaise * camera.view.getSize().y};
            camera.fixedRotation = 0.f;
            camera.fixedSize = kRespawnZoomSize;
            camera.nextMode = CameraMode::FIXED;
            camera.mode = CameraMode::TRANSITION;
            camera.transitionDuration = kRespawnZoomDuration;
            camera.centerEasing = core::EASE_CUBIC_IN;
            camera.sizeEasing = core::EASE_CUBIC_IN;
            camera.rotationEasing = core::EASE_CUBIC_IN;
            roomSwitch.respawnPhase = RespawnPhase::WAIT_ZOOM_IN;
        }
        break;
    case RespawnPhase::WAIT_ZOOM_IN:
        if (camera.mode == CameraMode::FIXED) {
            roomSwitch.respawnPhase = RespawnPhase::LOAD_ROOM;
        }
        break;
    case RespawnPhase::LOAD_ROOM: {
        UnloadRoom();
        if (!LoadNextTargetRoom(window, respawnPoint.roomID)) {
            roomSwitch.respawnPhase = RespawnPhase::IDLE;
            break;
        }
        const sf::Vector2f checkpoint = CheckpointPosition(respawnPoint.checkpointID);
        SetHeroPosition(checkpoint);
        if (camera.mode != CameraMode::TRANSITION) {
            camera.fixedSize = camera.view.getSize();
            camera.fixedCenter = {checkpoint.x, checkpoint.y - kCheckpointShotRaise};
            camera.fixedRotation = 0.f;
        }
        SetHeroOnGround();
        UpdateFadeOverlay(dt, camera.view.getCenter(), camera.view.getSize());
        roomSwitch.respawnPhase = RespawnPhase::REVIVE;
        break;
    }
    case RespawnPhase::REVIVE:
        SetHeroOnGround();
        if (HeroState() == kHeroIdle) {
            roomSwitch.respawnPhase = RespawnPhase::ZOOM_OUT;
        } else if (HeroState() == kHeroDead) {
            SetHeroState(kHeroRevive);
        }
        break;
    case RespawnPhase::ZOOM_OUT:
        if (camera.mode != CameraMode::TRANSITION) {
            // Back to the room's own size: the normal one, or its container's.
            RequestFollowTransition(RoomViewSize(), 0.f, kRespawnReturnDuration, true, core::EASE_CUBIC_OUT,
                                    core::EASE_CUBIC_OUT, core::EASE_CUBIC_OUT);
        }
        if (fade.fadeState != kFadeClear) {
            StartFade(kFadeClear, kRespawnReturnDuration);
        }
        roomSwitch.respawnPhase = RespawnPhase::WAIT_ZOOM_OUT;
        break;
    case RespawnPhase::WAIT_ZOOM_OUT:
        if (camera.mode == CameraMode::FOLLOW) {
            roomSwitch.respawnPhase = RespawnPhase::GIVE_CONTROL;
        }
        break;
    case RespawnPhase::GIVE_CONTROL:
        SetHeroControl(true);
        StoreSafePosition();
        roomSwitch.respawnPhase = RespawnPhase::IDLE;
        break;
    default:
        roomSwitch.respawnPhase = RespawnPhase::IDLE;
        break;
    }
}

void UpdateFadeOverlay(float dt, sf::Vector2f center, sf::Vector2f size)
{
    sf::RectangleShape& overlay = fade.fadeOverlay;
    overlay.setScale(1.f, 1.f);
    overlay.setSize(size);
    overlay.setOrigin(size.x / 2.f, size.y / 2.f);
    overlay.setPosition(center);

    const float d = fade.fadeDuration;
    sf::Color target(0, 0, 0, 0);
    int easing = kStandardFadeEasingClear;
    if (fade.fadeState == kFadeDarken) {
        target = sf::Color(0, 0, 0, 255);
        easing = kStandardFadeEasingDarken;
        fade.fadeDone = false;
    }
    sf::Color color = overlay.getFillColor();
    const bool over = core::StepColorTween(color, target, d, easing, dt, fade.fadeTween).done;
    overlay.setFillColor(color);
    if (over) {
        fade.fadeDone = true;
    }
}

}  // namespace world
