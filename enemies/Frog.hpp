#pragma once
// The Frog: a hopper with its own gravity. While the hero is inside its zone
// it waits on the ground one to three seconds, then leaps toward the hero; it
// hurts by touching the hero in the air. Its sheet layout is fixed here (it
// has no AnimData file).
//
// Facing: the sheet is drawn facing LEFT, so scale.x > 0 faces left and < 0
// faces right. Positions are the sprite's, the middle of the feet.

#include <SFML/Graphics.hpp>

#include <array>
#include <memory>

#include "core/Anim.hpp"
#include "core/Sound.hpp"
#include "enemies/EnemyBody.hpp"

namespace enemies {

enum class FrogState : int { IDLE = 0, JUMP = 1, DEAD = 2 };
inline constexpr int kFrogStateCount = 3;

// Probe numbers for GetFrogProbe.
enum class FrogProbe : int { BOTTOM = 0, LEFT = 1, RIGHT = 2, TOP = 3 };

inline constexpr int kFrogStartLife = 4;
inline constexpr float kFrogScale = 3.f;
inline constexpr float kFrogGravity = 981.f;       // px/s^2
inline constexpr float kFrogMaxFallSpeed = 350.f;  // px/s
inline constexpr float kFrogLeapSpeed = 250.f;     // px/s sideways
inline constexpr float kFrogLeapRise = 600.f;      // px/s upward at take-off
inline constexpr float kFrogDeadFallSpeed = 700.f; // px/s: a body killed in the air drops straight
inline constexpr float kFrogAimDeadZone = 70.f;    // px: nearer than this it keeps its last sideways speed
// Waits (rand % 3) + 1 seconds on the ground between leaps.
inline constexpr int kFrogJumpWaitSpread = 3;
inline constexpr float kFrogJumpWaitMin = 1.f;

// Sheet: 64 x 48 frames; rows IDLE, JUMP, DEAD.
inline const sf::Vector2i kFrogFrameSize{64, 48};
// Body, in frame px (x3): 105 x 75 world px standing on the feet.
inline const sf::Vector2f kFrogHitBoxSize{35.f, 25.f};
inline constexpr int kFrogContactDamage = 18;

struct Frog {
    EnemyBody<FrogState> body{kFrogStartLife};
    sf::Vector2f velocity{0.f, 0.f};  // px/s; y positive = down
    float jumpTimer = 0.f;            // s left on the ground before the next leap
    float gravity = kFrogGravity;
    float maxFallSpeed = kFrogMaxFallSpeed;
    float leapSpeed = kFrogLeapSpeed;
    bool isOnGround = false;
    bool isWallLeft = false;
    bool isWallRight = false;
    bool isCeiling = false;
    std::array<core::AnimClip, kFrogStateCount> clips{};
    core::SoundArray idleSound;  // played on landing
    core::SoundArray jumpSound;
    core::SoundArray deathSound;
};

// The sheet and the probes; part of LoadEnemyAssets.
void LoadFrogAssets();
void DestroyFrogAssets();

void AddFrog(sf::Vector2f position, int containerId);
// The same, returning the new record; without sounds when loadSounds is false.
Frog& AddFrogRecord(sf::Vector2f position, int containerId, bool loadSounds = true);

// One frog's frame as its list runs it inside the activity range: its move,
// then the state rules over the whole list, its clip and its sounds.
void UpdateEnemy(Frog& frog, float dt, sf::Vector2f target);
// The move alone: probes, gravity, the leap.
void UpdateFrog(Frog& frog, float dt, sf::Vector2f target);
void UpdateFrogProbes(Frog& frog);
void MoveFrog(Frog& frog, sf::Vector2f target, float dt);
// IDLE / JUMP by the ground under it, DEAD below 1 life.
void ApplyFrogStateRules(Frog& frog);
[[nodiscard]] sf::FloatRect GetFrogProbe(const Frog& frog, FrogProbe probe);

// Airborne with its leap not yet spent on the hero.
[[nodiscard]] bool IsAttackActive(const Frog& frog);
// It hurts with its whole body.
[[nodiscard]] sf::FloatRect GetAttackBox(const Frog& frog);
// Its leap goes through a parry.
[[nodiscard]] constexpr Blow BlowOf(FrogState) { return {kFrogContactDamage, false}; }

}  // namespace enemies
