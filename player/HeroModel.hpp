#pragma once
// The hero's movement model: its tuning, the size of its body and the speeds
// of one frame. The hero's update (player/Movement.cpp) and the world
// validator (tools/worldgen/worldcheck.cpp, which proves that every room of
// the progression can be crossed) both run on it, so a change here changes
// what the validator proves. Header only and free of SFML: the validator does
// not link the game.
//
// Remember: velocity is px per FRAME. Horizontal speeds are px/s x dt; the
// vertical speed is integrated per frame. `Real` is float in the game and
// double in the validator.

namespace player {

// Same order as the tuning table.
struct PlayerTuning {
    float moveSpeed = 700.f;           // px/s, walking
    float gravity = 40.f;              // px per frame, added per second (x dt each frame)
    float maxFallSpeed = 20.f;         // px per frame
    float jumpSpeed = 20.f;            // px per frame at take-off
    float dashDuration = 0.2f;         // s
    float parryDuration = 0.3f;        // s
    float dashCooldownTime = 0.7f;     // s, from the end of a dash or run
    float attackCooldownTime = 0.3f;   // s, from the end of a light combo
    float parryCooldownTime = 0.5f;    // s, after a failed parry
};

// Running and dashing are multiples of the walking speed.
inline constexpr float kRunSpeedFactor = 1.7f;
inline constexpr float kDashSpeedFactor = 3.f;

inline constexpr float kPlayerHitBoxWidth = 80.f;   // world px
inline constexpr float kPlayerHitBoxHeight = 180.f;
inline constexpr float kSensorWidthFactor = 0.7f;  // bottom/top sensors: of the hit-box width

// The horizontal speeds of one frame of dt seconds, px per frame, unsigned.
template <class Real>
constexpr Real WalkSpeed(const PlayerTuning& tuning, Real dt)
{
    return static_cast<Real>(tuning.moveSpeed) * dt;
}
template <class Real>
constexpr Real RunSpeed(const PlayerTuning& tuning, Real dt)
{
    return static_cast<Real>(kRunSpeedFactor) * static_cast<Real>(tuning.moveSpeed) * dt;
}
template <class Real>
constexpr Real DashSpeed(const PlayerTuning& tuning, Real dt)
{
    return static_cast<Real>(kDashSpeedFactor) * static_cast<Real>(tuning.moveSpeed) * dt;
}

// The vertical speed at take-off: the jump replaces this frame's gravity.
template <class Real>
constexpr Real TakeOffSpeed(const PlayerTuning& tuning)
{
    return -static_cast<Real>(tuning.jumpSpeed);
}

// This frame's gravity on the vertical speed `vy`: gravity x dt is added, a
// hero standing on the ground that would not rise stays at 0 (standing is the
// previous frame's contact), and the fall is clamped.
template <class Real>
constexpr Real GravityStep(Real vy, const PlayerTuning& tuning, Real dt, bool standing)
{
    Real v = vy + static_cast<Real>(tuning.gravity) * dt;
    if (standing && v >= Real{0}) {
        v = Real{0};
    }
    if (v > static_cast<Real>(tuning.maxFallSpeed)) {
        v = static_cast<Real>(tuning.maxFallSpeed);
    }
    return v;
}

}  // namespace player
