/*
 * Keeps the one hero record in an optional and works on it in two layers: functions that take a
 * Player do the work, and their overloads without one forward to them when a hero exists.
 * InitPlayer builds the record in place, clip data before texture. UpdatePlayer samples the held
 * input and passes it to StepPlayer with the room's boxes and triggers. SetPlayerState wraps
 * detail::GoToState with entry sounds and effects. The sprite's position is the shared truth: the
 * hit box and sensor shapes are moved to it only when their bounds are asked for or drawn.
 */
#include "player/Player.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/Input.hpp"
#include "core/Particles.hpp"
#include "player/PlayerInternal.hpp"
#include "core/Settings.hpp"
#include "world/Room.hpp"
#include "world/RoomLoader.hpp"

namespace player {

namespace {

// Empty means there is no hero. The sprite points at the texture in the same record, so the record
// is built here and stays at this address until it is reset.
std::optional<Player> heroRecord;

constexpr const char* kHeroTexturePath = "Assets/Sprites/Player/Hero1.png";
constexpr const char* kHeroAnimDataPath = "Assets/Sprites/Player/Hero1AnimData.txt";
// File names are appended directly, so the trailing slash is needed.
constexpr const char* kPlayerSoundFolder = "Assets/Sounds/SFX/Player/";

// The strips are centred on the box's sides, so 15% stays free at each end: on a box 100 px high
// they span 15 to 85. A floor level with the feet therefore does not count as a side contact.
constexpr float kSensorHeightFactor = 0.7f; // side sensors: of the hit-box height
constexpr float kSensorThinSide = 1.f;      // px, bottom and top lines
constexpr float kSensorSideWidth = 3.f;     // px, left and right strips
constexpr sf::Uint8 kDebugShapeAlpha = 100;

constexpr int kHurtPoseCount = 4;

// The parry spark: 5 frames of 78 x 76 at 10 fps, centred on the impact point.
constexpr const char* kParryEffectPath = "Assets/Sprites/FX/PlayerparryFX.png";
constexpr int kParrySparkWidth = 78;
constexpr int kParrySparkHeight = 76;
constexpr unsigned kParrySparkFrames = 5;
constexpr unsigned kParrySparkRate = 10;  // poses side by side on the TAKE DAMAGE row

struct ClipInfo {
    const char* label;
    bool isLooping;
};

// AnimData clip labels and loop flags, in PlayerState order.
constexpr std::array<ClipInfo, kPlayerStateCount> kClipTable{{
    {"IDLE", true},
    {"WALK", true},
    {"DASH", true},
    {"RUN", true},
    {"JUMP", false},
    {"FALL", true},
    {"LIGHT ATTACK_1", false},
    {"LIGHT ATTACK_2", false},
    {"LIGHT ATTACK_3", false},
    {"HEAVY ATTACK_PREPARATION", false},
    {"HEAVY ATTACK_WAIT", true},
    {"HEAVY ATTACK_HIT", false},
    {"JUMP ATTACK_IN_THE_AIR", false},
    {"JUMP ATTACK_HIT", false},
    {"TAKE DAMAGE", false},
    {"DEAD", false},
    {"PARRY", false},
    {"REVIVE", false},
}};

// Selects the clip lines that LoadPlayerAnimations reads with a DAMAGE FRAME suffix. The set has
// to agree with the AnimData file; a state added here without that suffix in its line would be
// read with the wrong pattern. JUMP_ATTACK_IN_THE_AIR is not in it, only the JUMP_ATTACK_HIT that
// has its own clip.
bool HasDamageFrame(PlayerState state)
{
    switch (state) {
    case PlayerState::LIGHT_ATTACK_1:
    case PlayerState::LIGHT_ATTACK_2:
    case PlayerState::LIGHT_ATTACK_3:
    case PlayerState::HEAVY_ATTACK_HIT:
    case PlayerState::JUMP_ATTACK_HIT:
        return true;
    default:
        return false;
    }
}

void LoadPlayerSound(core::SoundArray& pool, const char* fileName)
{
    core::LoadSoundArray(pool, std::string(kPlayerSoundFolder) + fileName, kPlayerSoundVolume, false,
                         core::SoundType::SOUND_EFFECT, false);
}

// The shapes serve as geometry as well as debug drawing, because HitBoxBounds and SensorBounds
// read their global bounds. The origin decides which point of the shape lands on the position set
// later. The colour is taken by value, so changing its alpha leaves SFML's colour constants alone.
sf::RectangleShape MakeDebugShape(sf::Vector2f size, sf::Vector2f origin, sf::Color fill)
{
    sf::RectangleShape shape(size);
    shape.setOrigin(origin);
    fill.a = kDebugShapeAlpha;
    shape.setFillColor(fill);
    shape.setScale(1.f, 1.f);
    return shape;
}

}  // namespace

bool IsPlayerLoaded() { return heroRecord.has_value(); }

// Dereferences without a check, which is undefined behaviour on an empty optional; call it only
// while IsPlayerLoaded() is true.
Player& GetPlayer() { return *heroRecord; }

// ---- creation ---------------------------------------------------------------

void LoadPlayerAnimations(Player& player)
{
    auto reader = core::AnimDataReader::Open(kHeroAnimDataPath);
    // Without the file frameSize also stays (0,0), and later code tests for that: InitPlayerRecord
    // then sets no frame rectangle and SetPlayerState picks no hurt pose.
    if (!reader) {
        return;  // silent: the clips stay empty
    }
    int frameWidth = 0;
    int frameHeight = 0;
    reader->Match("size : (%d,%d)\n", {&frameWidth, &frameHeight});
    int firstX = 0;
    int firstY = 0;
    reader->Match("first Frame Position : (%d,%d)\n\n", {&firstX, &firstY});
    core::SheetHeader header{{frameWidth, frameHeight}, {firstX, firstY}};
    core::CheckSheetHeader(*reader, header);
    // The values are taken back from header after the check, so what the check leaves there is
    // what the clips are built from.
    frameWidth = header.frameSize.x;
    frameHeight = header.frameSize.y;
    firstX = header.firstFrame.x;
    firstY = header.firstFrame.y;
    player.frameSize = {frameWidth, frameHeight};

    // The lines are read one after another, so the loop has to follow the file's order. The same
    // number s is the enum value, the index into kClipTable and the clip's slot, which is why the
    // enum, the table and the file can only be reordered together.
    for (int s = 0; s < kPlayerStateCount; ++s) {
        const auto state = static_cast<PlayerState>(s);
        int frameCount = 0;
        int frameRate = 0;
        if (HasDamageFrame(state)) {
            core::ReadClipLine(*reader, kClipTable[s].label, frameCount, frameRate, " / DAMAGE FRAME : %d",
                               {&player.damageFrames[s]});
        } else if (state == PlayerState::PARRY) {
            // the label's typo is the file's own
            core::ReadClipLine(*reader, kClipTable[s].label, frameCount, frameRate,
                               " / PARRY IMPACT FX POSITIOJN ( %d,%d)",
                               {&player.parryImpactOffset.x, &player.parryImpactOffset.y});
            std::printf("%d %d \n", player.parryImpactOffset.x, player.parryImpactOffset.y);
        } else {
            core::ReadClipLine(*reader, kClipTable[s].label, frameCount, frameRate);
        }
        // The sprite has no texture yet, so textureSize stays (0,0): the hero's
        // frames never wrap to another row.
        player.clips[s] = core::BuildClip(&player.sprite, player.frameSize, {firstX, firstY}, s, frameCount,
                                          frameRate, kClipTable[s].isLooping);
    }
}

// Fills a record in an order that matters: tuning before the cooldowns that take their durations
// from it, the sprite before the clips that point at it, and the frame size before the texture
// rectangle and origin that use it.
void InitPlayerRecord(Player& player, sf::Vector2f spawnPosition)
{
    ClearTrail(player.trail);
    player.potions = GetSaveData().potionCount;

    player.body = PlayerBody{};
    player.tuning = PlayerTuning{};

    player.isGodMode = false;
    player.safePosition = spawnPosition;
    // Left false so that the first SetPlayerControl(true) records a position even if the hero is
    // still in the air.
    player.safePositionTaken = false;
    player.onSolidGround = false;
    player.onSafeGround = false;
    player.life = kPlayerStartLife;
    player.isDropping = false;
    player.footstepArmed = false;

    // Set directly and not through SetPlayerState because the clips are not loaded yet; the FALL
    // clip is restarted below, once it exists.
    player.body.state = PlayerState::FALL;
    player.body.stateChanged = true;
    player.body.hitLanded = false;
    player.stateTimer = core::Timer{0.f, 0.f};

    // Assigning a fresh sprite keeps the object's address, so the pointers that the clips receive
    // from LoadPlayerAnimations stay valid when the texture is attached afterwards.
    player.sprite = sf::Sprite{};
    player.clips = {};
    player.damageFrames = {};
    player.parryImpactOffset = {};
    player.frameSize = {};
    LoadPlayerAnimations(player);
    core::RestartClip(player.clips[static_cast<int>(PlayerState::FALL)]);

    if (!player.texture.loadFromFile(kHeroTexturePath)) {
        std::printf("\nerror function CreateSprite : no texture\n");
    } else {
        // Passing true resets the rectangle to the whole texture. The next step narrows it to one
        // frame, or leaves the whole sheet when no frame size was read.
        player.sprite.setTexture(player.texture, true);
        if (player.frameSize.x != 0 || player.frameSize.y != 0) {
            player.sprite.setTextureRect({0, 0, player.frameSize.x, player.frameSize.y});
        }
        // Puts the origin at the bottom centre, so the sprite's position is the feet point: a 100
        // x 80 frame gets (50, 80). Scaling by a negative x then mirrors the hero around its own
        // middle without shifting it.
        player.sprite.setOrigin(static_cast<float>(player.frameSize.x) * 0.5f,
                                static_cast<float>(player.frameSize.y));
    }
    // Scale and position also without a texture: the hero still exists, moves
    // and faces by the sign of its scale.
    player.sprite.setScale(kPlayerSpriteScale, kPlayerSpriteScale);
    player.sprite.setPosition(spawnPosition);

    player.attackBox = MakeDebugShape({0.f, 0.f}, {0.f, 0.f}, sf::Color::Cyan);

    player.stateTimer = core::Timer{0.f, 0.f};
    player.dashCooldown = core::Timer{0.f, player.tuning.dashCooldownTime};
    player.attackCooldown = core::Timer{0.f, player.tuning.attackCooldownTime};
    player.parryCooldown = core::Timer{0.f, player.tuning.parryCooldownTime};
    // The cooldowns are created at zero elapsed time; refilling them makes dash, attack and parry
    // available from the first frame.
    player.dashCooldown.Refill();
    player.attackCooldown.Refill();
    player.parryCooldown.Refill();

    player.body.contacts[Sensor::SENSOR_BOTTOM] = false;

    core::EffectPoolDesc spark;
    spark.texturePath = kParryEffectPath;
    spark.firstFrame = {0, 0, kParrySparkWidth, kParrySparkHeight};
    spark.originFactor = {0.5f, 0.5f};
    spark.frameCount = kParrySparkFrames;
    spark.frameRate = kParrySparkRate;
    spark.isLooping = false;
    core::LoadEffectPool(player.parryEffects, spark);

    LoadPlayerSound(player.lightAttackSound, "Sword_Light_Attack.wav");
    LoadPlayerSound(player.heavyAttackSound, "Sword_Heavy_Attack.wav");
    LoadPlayerSound(player.dashSound, "Dash.wav");
    LoadPlayerSound(player.parrySound, "Parry.wav");
    LoadPlayerSound(player.parrySuccessSound, "ParrySucces.wav");
    LoadPlayerSound(player.footstepSound, "Walk.wav");
    LoadPlayerSound(player.landingSound, "Fall.wav");
    LoadPlayerSound(player.hurtSound, "TakeDamage.wav");
    if (player.hurtSound.buffer) {
        const float length = player.hurtSound.buffer->getDuration().asSeconds();
        // Elapsed equals duration, so the guard starts run out and the first hurt sound can play.
        // It needs the loaded buffer, as the duration is the clip's own length.
        player.hurtSoundGuard = core::Timer{length, length};
    }

    player.safePositionTimer = core::Timer{0.f, kSafePositionInterval};
    player.regenDelay = core::Timer{0.f, kRegenDelay};
    player.regenTick = core::Timer{0.f, kRegenTickInterval};

    // The origin is the bottom centre, as on the sprite, so giving both the same position lines up
    // their feet.
    player.hitBox = MakeDebugShape({kPlayerHitBoxWidth, kPlayerHitBoxHeight},
                                   {kPlayerHitBoxWidth * 0.5f, kPlayerHitBoxHeight}, sf::Color::White);
    player.hitBox.setPosition(player.sprite.getPosition());
    // The shape is unscaled and has no outline, so these bounds are the plain hit-box size, from
    // which the sensors are measured.
    const sf::FloatRect hit = player.hitBox.getGlobalBounds();
    const float lineWidth = kSensorWidthFactor * hit.width;
    const float stripHeight = kSensorHeightFactor * hit.height;
    auto& sensors = player.sensors;
    // Each origin lies on the edge that touches the hit box, so every strip sits just outside it:
    // the bottom line hangs below the feet, the top line lies above the head, the left strip ends
    // at the left edge and the right strip starts at the right edge. SensorBounds relies on this
    // when it places them at edge points.
    sensors[static_cast<int>(Sensor::SENSOR_BOTTOM)] =
        MakeDebugShape({lineWidth, kSensorThinSide}, {lineWidth * 0.5f, 0.f}, sf::Color::Blue);
    sensors[static_cast<int>(Sensor::SENSOR_TOP)] =
        MakeDebugShape({lineWidth, kSensorThinSide}, {lineWidth * 0.5f, kSensorThinSide}, sf::Color::Blue);
    sensors[static_cast<int>(Sensor::SENSOR_LEFT)] =
        MakeDebugShape({kSensorSideWidth, stripHeight}, {kSensorSideWidth, stripHeight * 0.5f}, sf::Color::Blue);
    sensors[static_cast<int>(Sensor::SENSOR_RIGHT)] =
        MakeDebugShape({kSensorSideWidth, stripHeight}, {0.f, stripHeight * 0.5f}, sf::Color::Blue);

    player.jumpBuffer = core::Timer{0.f, kJumpBufferTime};
    detail::LoadCloudAssets(player);

    LoadPlayerSound(player.hitSound, "AttackSucces.wav");
}

void InitPlayer(sf::Vector2f spawnPosition)
{
    heroRecord.reset();
    // emplace constructs the record inside the optional, which is required because Player can be
    // neither copied nor moved.
    heroRecord.emplace();
    InitPlayerRecord(*heroRecord, spawnPosition);
}

void DestroyPlayer()
{
    // The effect pool is released by its own call while the record still exists. With no hero the
    // whole function has no effect.
    if (heroRecord) {
        core::DestroyEffectPool(heroRecord->parryEffects);
    }
    heroRecord.reset();
}

// ---- state switch -----------------------------------------------------------

namespace detail {

// The bare switch, without sounds or ability checks. stateChanged is set even when the state stays
// the same, so re-entering a state counts as a new entry, and clearing hitLanded lets each new
// swing land once.
void GoToState(Player& player, PlayerState state)
{
    player.body.stateChanged = true;
    player.body.state = state;
    core::RestartClip(player.clips[static_cast<int>(state)]);
    player.body.hitLanded = false;
    player.stateTimer.Restart();
}

// Drops what input has asked for but the state machine has not yet used, and the parry result with
// it. State, velocity and hitLanded are untouched.
void ClearRequests(PlayerBody& body)
{
    body.dashRequested = false;
    body.attackRequested = false;
    body.airAttackRequested = false;
    body.comboRequested = false;
    body.parryRequested = false;
    body.jumpRequested = false;
    body.parrySucceeded = false;
}

void RefillTimersAndCooldowns(Player& player)
{
    player.stateTimer.Refill();
    player.dashCooldown.Refill();
    player.attackCooldown.Refill();
    player.parryCooldown.Refill();
}

// Moves the shape before measuring, so the result matches the sprite even if it has moved since
// the last call. This is why the record cannot be const here.
sf::FloatRect HitBoxBounds(Player& player)
{
    player.hitBox.setPosition(player.sprite.getPosition());
    return player.hitBox.getGlobalBounds();
}

sf::FloatRect SensorBounds(Player& player, Sensor side)
{
    // Also brings the hit box up to date, so the edge points below are current. With a box from x
    // = 100 to 160, the right strip covers 160 to 163 and the left one 97 to 100.
    const sf::FloatRect h = HitBoxBounds(player);
    sf::Vector2f at = player.sprite.getPosition();
    switch (side) {
    // The feet point is already the middle of the box's lower edge.
    case Sensor::SENSOR_BOTTOM:
        break;
    case Sensor::SENSOR_LEFT:
        at = {h.left, h.top + h.height * 0.5f};
        break;
    case Sensor::SENSOR_RIGHT:
        at = {h.left + h.width, h.top + h.height * 0.5f};
        break;
    case Sensor::SENSOR_TOP:
        at = {h.left + h.width * 0.5f, h.top};
        break;
    }
    sf::RectangleShape& sensor = player.sensors[static_cast<int>(side)];
    sensor.setPosition(at);
    return sensor.getGlobalBounds();
}

}  // namespace detail

void SetPlayerState(Player& player, PlayerState state)
{
    // Replaced before the switch, so that the state, its clip and the entry work below all agree
    // on WALK.
    if (state == PlayerState::RUN && !detail::HasRunAbility()) {
        state = PlayerState::WALK;
    }
    detail::GoToState(player, state);

    if (state == PlayerState::TAKE_DAMAGE) {
        // Four poses side by side; never the same pose twice in a row.
        core::AnimClip& clip = player.clips[static_cast<int>(state)];
        // With a width of 0 every candidate would be 0, and the loop would never end if the
        // rectangle's left were 0 too. With a width of 100 the candidates are 0, 100, 200 and 300,
        // so one that differs is always available.
        if (player.frameSize.x != 0) {
            int x = 0;
            do {
                x = (std::rand() % kHurtPoseCount) * player.frameSize.x;
            } while (x == clip.frameRect.left);
            clip.frameRect.left = x;
        }
    }

    player.stateTimer.Restart();

    // Uses the state after the RUN replacement. States without a case enter silently; the heavy
    // attack, for example, makes no sound in its preparation or wait, only at the hit.
    switch (state) {
    case PlayerState::DASH: {
        core::CreateSoundArray(player.dashSound, true);
        // Takes the middle of the hit box's lower edge, so the dust appears at the feet, and
        // passes the facing along as 1 or -1.
        const sf::FloatRect box = detail::HitBoxBounds(player);
        core::SpawnBurst(core::BurstKind::DASH_DUST, {box.left + box.width / 2.f, box.top + box.height},
                         detail::FacesRight(player) ? 1 : -1);
        break;
    }
    case PlayerState::LIGHT_ATTACK_1:
    case PlayerState::LIGHT_ATTACK_2:
    case PlayerState::LIGHT_ATTACK_3:
        core::CreateSoundArray(player.lightAttackSound, true);
        break;
    case PlayerState::HEAVY_ATTACK_HIT:
    case PlayerState::JUMP_ATTACK_HIT:
        core::CreateSoundArray(player.heavyAttackSound, true);
        break;
    case PlayerState::TAKE_DAMAGE:
        // Inside the guard the hero still enters the hurt state and only the sound is left out.
        // Restarting the guard only when a sound plays keeps repeated hits from extending the
        // silence.
        if (player.hurtSoundGuard.HasRunOut()) {
            core::CreateSoundArray(player.hurtSound, true);
            player.hurtSoundGuard.Restart();
        }
        break;
    case PlayerState::PARRY:
        core::CreateSoundArray(player.parrySound, true);
        break;
    default:
        break;
    }
}

void SetPlayerState(PlayerState state)
{
    if (heroRecord) {
        SetPlayerState(*heroRecord, state);
    }
}

void SetPlayerControl(Player& player, bool enabled)
{
    // Read before the flag is overwritten, otherwise a return of control could not be told from a
    // repeated call.
    const bool wasEnabled = player.body.controlEnabled;
    player.body.controlEnabled = enabled;
    if (!enabled) {
        return;
    }
    // The safe position is where the hero last stood on solid ground. The
    // game enables control every free frame; refreshing the safe position on
    // each of those calls would put it wherever the hero is, above a pit or
    // inside a death zone, and a zone would then kill in a few frames. So it
    // is taken here only when control comes back, on solid ground, outside
    // every death zone, or the first time after creation (the spawn point).
    const bool comesBack = !wasEnabled;
    const bool safeHere = player.onSafeGround;
    // controlEnabled starts true, so the first enabling call does not look like a return of
    // control; the safePositionTaken test is what lets that call record the spawn point. Later
    // calls need both the return and the safe ground found by the last update.
    if (!player.safePositionTaken || (comesBack && safeHere)) {
        player.safePosition = player.sprite.getPosition();
        player.safePositionTaken = true;
    }
}

void SetPlayerControl(bool enabled)
{
    if (heroRecord) {
        SetPlayerControl(*heroRecord, enabled);
    }
}

// ---- drawing ----------------------------------------------------------------

void DrawPlayer(Player& player, sf::RenderTarget& target, bool debugView)
{
    detail::DrawClouds(player, target, debugView);
    DrawTrail(player.trail, target);
    // blinking while it cannot be hurt: faded in every second half period
    const float sinceHit = player.invulnerability.elapsed;
    // The time since the hit, modulo the period, gives the phase: with a period of 0.1 s the hero
    // is drawn normally at 0.03 s and faded at 0.07 s. Once the invulnerability has run out the
    // first test ends the blinking, whatever the phase.
    const bool faded = IsPlayerInvulnerable(player) &&
                       std::fmod(sinceHit, kInvulnerabilityBlinkPeriod) >= 0.5f * kInvulnerabilityBlinkPeriod;
    if (faded) {
        // The alpha is changed on a copy, so the hero's own sprite keeps its colour and needs no
        // restoring. The copy refers to the same texture, which outlives this call.
        sf::Sprite shown = player.sprite;
        sf::Color colour = shown.getColor();
        colour.a = kInvulnerabilityBlinkAlpha;
        shown.setColor(colour);
        target.draw(shown);
    } else {
        target.draw(player.sprite);
    }
    core::DrawEffects(target, player.parryEffects);
    if (debugView) {
        target.draw(player.attackBox);
        // Called for its side effect of moving the shape to the sprite; the returned bounds are
        // not needed. The sensors are placed the same way in the loop.
        detail::HitBoxBounds(player);
        target.draw(player.hitBox);
        for (int side = 0; side < kSensorCount; ++side) {
            detail::SensorBounds(player, static_cast<Sensor>(side));
            target.draw(player.sensors[side]);
        }
    }
}

void DrawPlayer(sf::RenderTarget& target)
{
    if (heroRecord) {
        DrawPlayer(*heroRecord, target, world::showHitboxes);
    }
}

// ---- helpers for the enemy module ------------------------------------------

int GetPlayerFacing(const Player& player) { return detail::FacesRight(player) ? 1 : -1; }

int GetPlayerFrameNumber(const Player& player) { return detail::FrameNumber(player); }

sf::FloatRect GetPlayerHitBoxBounds(Player& player) { return detail::HitBoxBounds(player); }

bool IsPlayerInvulnerable(const Player& player) { return !player.invulnerability.HasRunOut(); }

// Restarting the invulnerability at once means that of two hits in the same frame only the first
// costs life. Life is not clamped, so 10 life and 25 damage leave -15. The hurt pose is separate
// and comes from ApplyPlayerHurt.
bool TryDamagePlayer(Player& player, int damage)
{
    if (IsPlayerInvulnerable(player)) {
        return false;
    }
    player.life -= damage;
    player.invulnerability.Restart();
    return true;
}

void ApplyPlayerHurt(Player& player, sf::Vector2f source)
{
    SetPlayerState(player, PlayerState::TAKE_DAMAGE);
    // Has to follow the state switch, which restarts stateTimer and would undo the refill.
    detail::RefillTimersAndCooldowns(player);
    player.body.hitLanded = false;
    detail::ClearRequests(player.body);
    player.body.hitSource = source;
}

void ApplyPlayerParry(Player& player, sf::Vector2f enemyPosition)
{
    player.body.parrySucceeded = true;
    const bool enemyOnLeft = enemyPosition.x < player.sprite.getPosition().x;
    // The hero turns before the bounds are read, because the spark's place depends on the new
    // facing. An enemy at exactly the same x counts as being on the right.
    player.sprite.setScale(enemyOnLeft ? -kPlayerSpriteScale : kPlayerSpriteScale, kPlayerSpriteScale);
    // the spark point is given in the right-facing frame; mirrored when facing left
    const sf::FloatRect bounds = player.sprite.getGlobalBounds();
    const sf::Vector2f offset{kPlayerSpriteScale * static_cast<float>(player.parryImpactOffset.x),
                              kPlayerSpriteScale * static_cast<float>(player.parryImpactOffset.y)};
    // Measures from the edge at which the unmirrored frame begins. With an offset of 20 frame
    // pixels, or 60 world pixels at scale 3, and bounds from 100 to 400, the spark is at 160
    // facing right and at 340 facing left.
    const float x = player.sprite.getScale().x >= 0.f ? bounds.left + offset.x : bounds.left + bounds.width - offset.x;
    core::SpawnEffect(player.parryEffects, {x, bounds.top + offset.y}, 0.f,
                         {kPlayerSpriteScale, kPlayerSpriteScale});
    core::CreateSoundArray(player.parrySuccessSound, false);
}

void ApplyPlayerHitLanded(Player& player)
{
    player.body.hitLanded = true;
    core::CreateSoundArray(player.hitSound, false);
}

// ---- input ------------------------------------------------------------------

PlayerInput ReadPlayerInput()
{
    constexpr float kStickThreshold = 0.7f;   // of full deflection
    constexpr float kTriggerThreshold = 0.1f; // raw position, not divided by 100
    constexpr float kAxisFull = 100.f;

    const core::KeyBindings& keys = core::keyBindings;
    // SFML reports axes from -100 to 100; dividing by 100 makes the stick threshold a fraction, so
    // 0.7 is reached at 70.
    const float axisX = core::GetPadAxis(sf::Joystick::X) / kAxisFull;
    const float axisY = core::GetPadAxis(sf::Joystick::Y) / kAxisFull;
    // Kept in raw units, so the dash term becomes true at a very small negative deflection.
    const float axisZ = core::GetPadAxis(sf::Joystick::Z);

    PlayerInput input;
    // These terms say what is held now, not what was just pressed. Left and right can both be
    // true, for instance from key and stick together; OnlyLeft and OnlyRight settle that case.
    input.left = core::IsKeyHeld(keys.left) || axisX <= -kStickThreshold;
    input.right = core::IsKeyHeld(keys.right) || axisX >= kStickThreshold;
    input.down = core::IsKeyHeld(keys.down) || axisY >= kStickThreshold;
    input.jump = core::IsKeyHeld(keys.jump) || core::IsPadButtonHeld(core::kPadButtonJump);
    input.dash = core::IsKeyHeld(keys.dash) || axisZ < -kTriggerThreshold;
    input.heavy = core::IsPadButtonHeld(core::kPadButtonHeavy) || core::IsMouseButtonHeld(sf::Mouse::Right);
    input.attackHeld = core::IsPadButtonHeld(core::kPadButtonAttack) || core::IsMouseButtonHeld(sf::Mouse::Left);
    return input;
}

// ---- module wrappers --------------------------------------------------------

void UpdatePlayer(float dt)
{
    if (!heroRecord) {
        return;
    }
    PlayerWorld world;
    // The local variable shares its name with the namespace, but a name before :: is not looked up
    // among variables, so world::room still means the module's room. Without a room both spans
    // stay empty and the hero is stepped with nothing to collide with.
    if (world::room) {
        // Spans only view the room's containers, so they are built anew for each update and not
        // kept.
        world.collisions = world::room->collisions;
        world.triggers = world::room->triggers;
    }
    StepPlayer(*heroRecord, ReadPlayerInput(), world, dt);
}

void OnPlayerKeyPressed(sf::Keyboard::Key key)
{
    // The three-argument overload gets the input sampled at the moment of the event, so the
    // handler can combine the pressed key with whatever else is held.
    if (heroRecord) {
        OnPlayerKeyPressed(*heroRecord, key, ReadPlayerInput());
    }
}

void OnPlayerMouseButton(sf::Mouse::Button button)
{
    if (heroRecord) {
        OnPlayerMouseButton(*heroRecord, button);
    }
}

void OnPlayerPadButton(unsigned int button)
{
    if (heroRecord) {
        OnPlayerPadButton(*heroRecord, button, ReadPlayerInput());
    }
}

void OnPlayerPadMoved(int axis, float position)
{
    if (heroRecord) {
        OnPlayerPadMoved(*heroRecord, axis, position);
    }
}

void DrinkPotion()
{
    if (heroRecord) {
        DrinkPotion(*heroRecord);
    }
}

void TryCreateCloud()
{
    if (heroRecord) {
        TryCreateCloud(*heroRecord);
    }
}

}  // namespace player
