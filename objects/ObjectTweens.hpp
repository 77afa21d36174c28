#pragma once
// The position and colour tweens of the world objects (checkpoint menu,
// chests, ability panel, doors). Like core::TweenShapeScale they keep their
// progress in a record the caller owns; zero the record to restart.
#include <SFML/Graphics.hpp>

#include "core/Tween.hpp"

namespace objects {

// Moves `object` from where it stood on the tween's first step toward
// `target` over `duration` seconds with `easing`. An axis that already sits on
// its target stays there. The target may change between calls (homing).
// Returns the progress, 0..1; a tween whose time has run out answers 1
// without touching the object.
float TweenPosition(sf::Transformable& object, sf::Vector2f target, float duration, int easing, float dt,
                    core::Tween& tween);

struct ColorTween {
    float elapsed = 0.f;   // s
    float duration = 0.f;  // s
    bool isStarted = false;
    int easing = core::EASE_LINEAR;
    sf::Color startColor{0, 0, 0, 0};
};

// Per channel start + (target - start) x eased progress, clamped to 0..255
// and truncated. Returns true once the tween has finished.
bool TweenColor(sf::Color current, sf::Color target, float duration, int easing, float dt, ColorTween& tween,
                sf::Color& result);

}  // namespace objects
