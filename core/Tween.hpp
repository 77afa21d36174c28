#pragma once
#include <SFML/Graphics.hpp>

namespace core {

inline constexpr float kHalfTurn = 180.f;  // degrees
inline constexpr float kFullTurn = 360.f;  // degrees

// Easing types, the argument of Ease.
enum EaseType : int {
    EASE_LINEAR = 0,
    EASE_CUBIC_IN = 1,
    EASE_CUBIC_OUT = 2,
    EASE_CUBIC_IN_OUT = 3,
    EASE_BOUNCE_IN = 4,
    EASE_BOUNCE_OUT = 5,
    EASE_BOUNCE_IN_OUT = 6,
    EASE_ELASTIC_IN = 7,
    EASE_ELASTIC_OUT = 8,
    EASE_ELASTIC_IN_OUT = 9,
    EASE_BACK_IN_OUT = 10,
};

// Progress of one tween; owned by the caller. Zero the whole record
// (`tween = {}`) to restart: the next step captures new start values. A tween
// eases one value, so only its own start field is used.
struct Tween {
    float elapsed = 0.f;   // s
    float duration = 0.f;  // s
    bool isStarted = false;
    int easing = EASE_LINEAR;
    sf::Vector2f startPosition{0.f, 0.f};
    float startRotation = 0.f;  // degrees
    sf::Vector2f startScale{0.f, 0.f};  // a scale, or a view's size
    sf::Color startColor{0, 0, 0, 0};
};

// What one step of a tween did.
struct TweenStep {
    float progress = 1.f;  // elapsed / duration after the step, clamped to [0, 1]
    bool done = true;      // the tween has reached its end
};

// The one eased step of the game. The value passed in is where the thing
// stands now; it comes back where it stands after the step. On the first step
// (isStarted false) the tween records `duration`, `easing` and the value as
// its start; later calls keep what was recorded. Then:
//  - a zero or negative duration (asked for now, or recorded) finishes at
//    once: the value lands on target, on every call;
//  - a tween whose elapsed time has reached its duration is over: the value is
//    left alone and the step is done;
//  - otherwise elapsed grows by dt and the value becomes
//    start + (target - start) x Ease(progress), the progress clamped to [0, 1]
//    so a long last step lands exactly on target and a negative dt never eases
//    back past the start. The target may change between calls (homing).
// Positions, scales and sizes also keep an axis that sits on its target there
// (its start moves onto it). Rotations turn the shorter way round from their
// start. Colours blend per channel, clamped to 0..255 and truncated.
TweenStep StepPositionTween(sf::Vector2f& position, sf::Vector2f target, float duration, int easing, float dt,
                            Tween& tween);
TweenStep StepScaleTween(sf::Vector2f& scale, sf::Vector2f target, float duration, int easing, float dt,
                         Tween& tween);
TweenStep StepRotationTween(float& degrees, float target, float duration, int easing, float dt, Tween& tween);
TweenStep StepColorTween(sf::Color& color, sf::Color target, float duration, int easing, float dt, Tween& tween);

// Records the clock of a first step: elapsed 0, `duration`, `easing`, started
// (for a caller that ends a tween before its first step).
void BeginTween(Tween& tween, float duration, int easing);

// Curve value for t in [0, 1]; an unknown type gives 0.
[[nodiscard]] float Ease(int type, float t);
[[nodiscard]] float EaseOutBounce(float t);

// Eases the shape's scale toward `target` (always cubic in-out).
// True once the tween has finished.
bool TweenShapeScale(sf::RectangleShape& shape, float duration, sf::Vector2f target, float dt, Tween& tween);

// Moves `object` toward `target` (StepPositionTween). Returns the progress,
// 0..1; a tween whose time has run out answers 1 without touching the object.
float TweenPosition(sf::Transformable& object, sf::Vector2f target, float duration, int easing, float dt,
                    Tween& tween);

// Blends from the colour `current` had on the first step toward `target`
// (StepColorTween); `result` is the colour after this step. True once the
// tween has finished.
bool TweenColor(sf::Color current, sf::Color target, float duration, int easing, float dt, Tween& tween,
                sf::Color& result);

// Moves toward `target` at `speed` px/s; straightLine false moves each axis by
// the full step (faster on diagonals, shorter axis finishes first).
// True when within half a pixel on both axes. Speed 0 jumps onto the target.
bool MoveSpriteToward(sf::Transformable& sprite, sf::Vector2f target, float speed, float dt, bool straightLine);

// Turns the shorter way at `speed` degrees/s. True within 0.5 degree; the
// library keeps rotations in [0, 360), so a negative target never reports true.
bool RotateSpriteToward(sf::Transformable& sprite, float targetAngle, float speed, float dt);

// Frame-rate independent blend toward `target`; fractions are dropped, so a
// rising channel may stop one step short and the answer then stays false.
bool FadeSpriteColor(sf::Sprite& sprite, sf::Color target, float dt, float rate);

}  // namespace core
