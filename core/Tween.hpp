#pragma once
#include <SFML/Graphics.hpp>

namespace core {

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
// (`tween = {}`) to restart: the next step captures new start values.
struct Tween {
    float elapsed = 0.f;   // s
    float duration = 0.f;  // s
    bool isStarted = false;
    int easing = EASE_LINEAR;
    sf::Vector2f startPosition{0.f, 0.f};
    float startRotation = 0.f;  // degrees
    sf::Vector2f startScale{0.f, 0.f};
};

// Curve value for t in [0, 1]; an unknown type gives 0.
[[nodiscard]] float Ease(int type, float t);
[[nodiscard]] float EaseOutBounce(float t);

// Eases the shape's scale toward `target` (always cubic in-out).
// True once the tween has finished.
bool TweenShapeScale(sf::RectangleShape& shape, float duration, sf::Vector2f target, float dt, Tween& tween);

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
