#pragma once
// The hero: one module-level Player record holding its sprite and sheet, its
// body (velocity, contacts, requests, state), tuning, timers, shapes, sounds,
// life and potions. The hero's position is its sprite's position: the middle of
// the feet (the sprite's origin is the bottom centre of a frame).
//
// Units: world pixels, y downwards. The hero's velocity is in pixels PER FRAME
// (the sprite moves by it once per update); horizontal speeds are built each
// frame as pixels per second times dt.

#include <array>
#include <span>
#include <vector>
#include <SFML/Graphics.hpp>

#include "core/Anim.hpp"
#include "core/Sound.hpp"
#include "core/Timer.hpp"
#include "core/Effects.hpp"
#include "player/Cloud.hpp"
#include "player/HeroModel.hpp"
#include "player/Save.hpp"
#include "player/Trail.hpp"

namespace world {
struct CollisionBox;
struct Trigger;
}  // namespace world

namespace player {

// The state number is also the index of the state's clip in the hero's
// AnimData file, whose clip lines come in exactly this order.
enum class PlayerState : int {
    IDLE = 0,
    WALK = 1,
    DASH = 2,
    RUN = 3,
    JUMP = 4,
    FALL = 5,
    LIGHT_ATTACK_1 = 6,
    LIGHT_ATTACK_2 = 7,
    LIGHT_ATTACK_3 = 8,
    HEAVY_ATTACK_PREPARATION = 9,
    HEAVY_ATTACK_WAIT = 10,
    HEAVY_ATTACK_HIT = 11,
    JUMP_ATTACK_IN_THE_AIR = 12,
    JUMP_ATTACK_HIT = 13,
    TAKE_DAMAGE = 14,
    DEAD = 15,
    PARRY = 16,
    REVIVE = 17,
};
inline constexpr int kPlayerStateCount = 18;

// How the hero last moved on the ground; decides the air speed and the state
// after landing. There is no 2.
enum class MoveMode : int { MOVE_STILL = 0, MOVE_WALK = 1, MOVE_RUN = 3 };

enum class Sensor : int { SENSOR_BOTTOM = 0, SENSOR_LEFT = 1, SENSOR_RIGHT = 2, SENSOR_TOP = 3 };
inline constexpr int kSensorCount = 4;

// Contact flags indexed by Sensor; recomputed every frame.
struct SensorFlags {
    std::array<bool, kSensorCount> flags{};
    bool& operator[](Sensor s) { return flags[static_cast<int>(s)]; }
    bool operator[](Sensor s) const { return flags[static_cast<int>(s)]; }
};

struct PlayerBody {
    MoveMode moveMode = MoveMode::MOVE_STILL;
    bool dashRequested = false;
    bool attackRequested = false;
    bool airAttackRequested = false;
    bool comboRequested = false;
    bool parryRequested = false;
    bool jumpRequested = false;
    bool parrySucceeded = false;   // set by a successful parry contact (enemies)
    bool controlEnabled = true;    // false: no input, requests cleared, no state machine
    bool hitLanded = false;        // the current swing already hit; cleared on every state change
    bool cloudBlocked = false;     // while set no cloud can be made
    sf::Vector2f velocity{};       // px per frame
    sf::Vector2f hitSource{};      // where the last enemy that hurt the hero stood
    float jumpStartY = 0.f;        // sprite y at take-off of the current jump
    float airDrop = 0.f;           // px fallen since the top of the flight (the landing sound's weight)
    SensorFlags contacts{};
    PlayerState state = PlayerState::FALL;
    bool stateChanged = true;      // the timed states clear it on their first frame
};

inline constexpr int kPlayerStartLife = 100;
inline constexpr float kPlayerSpriteScale = 3.f;  // +3 faces right, -3 faces left
inline constexpr float kSafePositionInterval = 1.f;  // s on solid ground between two records
inline constexpr float kRegenDelay = 15.f;           // s without being hurt before life comes back
inline constexpr float kZoneReturnBeat = 0.4f;       // s the hero stands still after a death zone put it back
inline constexpr float kArrivalGrace = 1.5f;         // s after a door arrival in which no enemy touches the hero
inline constexpr float kRegenTickInterval = 1.f;     // s per regenerated life point
inline constexpr float kJumpBufferTime = 0.2f;       // s a jump pressed while falling is kept
inline constexpr float kPlayerSoundVolume = core::kFullVolume;  // every hero pool
// After a hit the hero cannot be hurt again for this long, and blinks: the
// hurt pose (0.3 s) is over well before it, so the hero always gets a moment
// with control to walk out of whatever hit it.
inline constexpr float kInvulnerabilityTime = 0.7f;  // s
inline constexpr float kInvulnerabilityBlinkPeriod = 0.1f;  // s, one shown + one faded half
inline constexpr sf::Uint8 kInvulnerabilityBlinkAlpha = 70;  // of 255, the faded half

// The module record. Holds SFML objects whose sprite points at the record's own
// texture, so it is never copied or moved: it lives in place from InitPlayer to
// DestroyPlayer (tests build their own in place too).
struct Player {
    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // sprite and sheet
    sf::Texture texture;                  // "Assets/Sprites/Player/Hero1.png"
    sf::Sprite sprite;
    sf::Vector2i frameSize{};             // from the AnimData "size" line
    std::array<core::AnimClip, kPlayerStateCount> clips{};  // indexed by PlayerState; sprite = &sprite
    std::array<int, kPlayerStateCount> damageFrames{};  // 1-based; only states 6, 7, 8, 11, 13
    sf::Vector2i parryImpactOffset{};     // spark point in frame pixels of the right-facing PARRY frame

    PlayerBody body;
    PlayerTuning tuning;

    // timers
    core::Timer stateTimer{};             // DASH, TAKE_DAMAGE, PARRY
    core::Timer dashCooldown{};           // start refilled (ready)
    core::Timer attackCooldown{};
    core::Timer parryCooldown{};
    // Runs from a hit that cost life; starts run out (the hero can be hurt).
    core::Timer invulnerability{kInvulnerabilityTime, kInvulnerabilityTime};

    // shapes, drawn only in the debug view
    sf::RectangleShape hitBox;
    std::array<sf::RectangleShape, kSensorCount> sensors;
    sf::RectangleShape attackBox;         // sized and placed per swing by the enemy module

    core::EffectPool parryEffects;     // the parry spark, half a second each

    // sound pools (volume 100, no loop, effects, not spatial)
    core::SoundArray lightAttackSound;
    core::SoundArray heavyAttackSound;
    core::SoundArray dashSound;
    core::SoundArray parrySound;
    core::SoundArray parrySuccessSound;
    core::SoundArray footstepSound;
    core::SoundArray landingSound;
    core::SoundArray hurtSound;
    core::SoundArray hitSound;

    int life = kPlayerStartLife;
    int potions = 0;

    sf::Vector2f safePosition{};          // where a death zone puts the hero back
    core::Timer safePositionTimer{0.f, kSafePositionInterval};
    core::Timer regenDelay{0.f, kRegenDelay};
    core::Timer regenTick{0.f, kRegenTickInterval};

    bool isDropping = false;              // dropping through a one-way platform
    bool footstepArmed = false;
    core::Timer jumpBuffer{0.f, kJumpBufferTime};
    Trail trail;                          // dash and run afterimages

    bool isGodMode = false;               // enemy hits do not lower life

    CloudSystem cloud;

    // Whether the last update found the feet on solid ground (not a platform,
    // not a cloud); the safe position is only ever taken there.
    bool onSolidGround = false;
    // ... and outside every death zone: a place the safe position may take.
    bool onSafeGround = false;
    // False until a safe position has been taken since creation: the first
    // SetPlayerControl(true) then records the spawn point wherever it is.
    bool safePositionTaken = false;

    // After a death zone has put the hero back it stands still for a beat,
    // and a direction held through the return is ignored until released:
    // otherwise it walks straight back in. Both timers start run out.
    core::Timer zoneReturnBeat{kZoneReturnBeat, kZoneReturnBeat};
    bool ignoreHeldLeft = false;
    bool ignoreHeldRight = false;
    // Arrival grace: after a door arrival no enemy or projectile hurts the
    // hero and no enemy starts an attack on it. Separate from any
    // invulnerability after a hit.
    core::Timer arrivalGrace{kArrivalGrace, kArrivalGrace};
    // The hurt sound's length in game time: no new one starts inside it. The
    // voice's own end comes in real time, which a runner that plays faster
    // or slower than the clock does not share, so it must not decide.
    core::Timer hurtSoundGuard{};
};

// The input terms of one frame (keyboard bindings, mouse, pad 0).
struct PlayerInput {
    bool left = false;        // key LEFT or pad axis 0 <= -70
    bool right = false;       // key RIGHT or pad axis 0 >= 70
    bool down = false;        // key DOWN or pad axis 1 >= 70
    bool jump = false;        // key JUMP or pad button 0
    bool dash = false;        // key DASH or pad axis 2 < -0.1 (raw)
    bool heavy = false;       // pad button 3 or right mouse button
    bool attackHeld = false;  // pad button 2 or left mouse button: chains the combo
    [[nodiscard]] bool OnlyLeft() const { return left && !right; }
    [[nodiscard]] bool OnlyRight() const { return right && !left; }
};

// What the hero's update needs of the room: its collision boxes (kind 0 solid,
// kind 1 one-way platform, inactive boxes ignored) and its triggers (the
// "DeathZone" ones keep the safe position out of hazards).
struct PlayerWorld {
    std::span<const world::CollisionBox> collisions;
    std::span<const world::Trigger> triggers;
};


// The module-level hero. GetPlayer() is valid between InitPlayer and DestroyPlayer.
bool IsPlayerLoaded();
Player& GetPlayer();

// Builds the whole hero at spawnPosition (feet point, world pixels).
void InitPlayer(sf::Vector2f spawnPosition);
// Releases the hero (sprite, texture, shapes, pools, clouds, trail).
void DestroyPlayer();

// Per-frame update of the module hero; reads input through core::Input and the
// room's collision boxes.
void UpdatePlayer(float dt);
// Clouds, trail, hero, parry sparks; in the debug view the attack box, hit box
// and sensors.
void DrawPlayer(sf::RenderTarget& target);

// State switch with its entry work (clip restart, hurt pose, entry sound).
void SetPlayerState(PlayerState state);
void SetPlayerState(Player& player, PlayerState state);
// Enabling also records the current position as the safe position.
void SetPlayerControl(bool enabled);

// Input routes of the game scene.
void OnPlayerKeyPressed(sf::Keyboard::Key key);
void OnPlayerMouseButton(sf::Mouse::Button button);  // button pressed
void OnPlayerPadButton(unsigned int button);         // pad 0 button pressed
void OnPlayerPadMoved(int axis, float position);     // pad 0 axis moved, -100..100

void DrinkPotion();
void TryCreateCloud();

// ---- the same operations on an explicit record and explicit input, so that
// tests run the hero frame by frame without a window or a room.
// Builds a record in place (textures, sounds and AnimData from the usual paths;
// whatever is missing stays empty, as in the game).
void InitPlayerRecord(Player& player, sf::Vector2f spawnPosition);
void LoadPlayerAnimations(Player& player);
void StepPlayer(Player& player, const PlayerInput& input, const PlayerWorld& world, float dt);
void SetPlayerControl(Player& player, bool enabled);
void OnPlayerKeyPressed(Player& player, sf::Keyboard::Key key, const PlayerInput& input);
void OnPlayerMouseButton(Player& player, sf::Mouse::Button button);
void OnPlayerPadButton(Player& player, unsigned int button, const PlayerInput& input);
void OnPlayerPadMoved(Player& player, int axis, float position);
void DrinkPotion(Player& player);
void TryCreateCloud(Player& player);
void DrawPlayer(Player& player, sf::RenderTarget& target, bool debugView);
// The input terms as core::Input reports them now.
PlayerInput ReadPlayerInput();

// Helpers for the combat resolution of the enemy module.
// Facing: +1 right, -1 left (by the sign of the sprite's x scale).
int GetPlayerFacing(const Player& player);
// The 1-based number of the frame the current state's clip shows (frame + 1),
// to compare with damageFrames.
int GetPlayerFrameNumber(const Player& player);
// The hit box placed at the sprite position, in world pixels.
sf::FloatRect GetPlayerHitBoxBounds(Player& player);
// The one entry point of damage to the hero (enemies, hazards): inside the
// invulnerability after a hit it does nothing and returns false; otherwise
// life goes down by `damage`, the invulnerability restarts, and true. God
// mode is the callers' business (hazards hurt a god too).
bool TryDamagePlayer(Player& player, int damage);
[[nodiscard]] bool IsPlayerInvulnerable(const Player& player);
// An enemy attack that was not parried: TAKE_DAMAGE as SetPlayerState does it,
// timers and cooldowns refilled, requests, hitLanded and parrySucceeded cleared,
// hitSource = source. Life is left to the caller (god mode).
// A death zone has just put the hero back: the beat and the held-direction
// latch start, and the hero stands idle.
void StartZoneReturn(Player& player);
// Control has come back after a door crossing.
void StartArrivalGrace(Player& player);
[[nodiscard]] bool IsArrivalGraceRunning(const Player& player);
void ApplyPlayerHurt(Player& player, sf::Vector2f source);
// A parried attack: parrySucceeded, face the enemy, spark, success sound.
void ApplyPlayerParry(Player& player, sf::Vector2f enemyPosition);
// The swing hit an enemy: hitLanded and the hit sound.
void ApplyPlayerHitLanded(Player& player);

}  // namespace player
