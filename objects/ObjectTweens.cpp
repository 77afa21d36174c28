/*
 * Steps a position or a colour by one frame per call, keeping all progress in the record the
 * caller passes in. The first call on a zeroed record latches the start value, duration and
 * easing, so later values for those two arguments are ignored, while the target is read afresh
 * each time.
 */
#include "objects/ObjectTweens.hpp"

#include <algorithm>

namespace objects {

float TweenPosition(sf::Transformable& object, sf::Vector2f target, float duration, int easing, float dt,
                    core::Tween& tween)
{
    if (!tween.isStarted) {
        tween.elapsed = 0.f;
        tween.startPosition = object.getPosition();
        tween.duration = duration;
        tween.isStarted = true;
        tween.easing = easing;
    }
    const sf::Vector2f current = object.getPosition();
    // Moving the start onto an axis that has arrived makes its delta zero, so easing cannot pull
    // it back.
    if (target.x == current.x) {
        tween.startPosition.x = current.x;
    }
    if (target.y == current.y) {
        tween.startPosition.y = current.y;
    }
    // Without this exit, a zero duration would be divided by below.
    if (tween.duration <= 0.f) {
        object.setPosition(target);
        return 1.f;
    }
    if (tween.elapsed >= tween.duration) {
        return 1.f;
    }
    tween.elapsed += dt;
    const float p = std::min(1.f, tween.elapsed / tween.duration);
    object.setPosition(tween.startPosition + (target - tween.startPosition) * core::Ease(tween.easing, p));
    return p;
}

bool TweenColor(sf::Color current, sf::Color target, float duration, int easing, float dt, ColorTween& tween,
                sf::Color& result)
{
    if (!tween.isStarted) {
        tween.elapsed = 0.f;
        tween.startColor = current;
        tween.duration = duration;
        tween.isStarted = true;
        tween.easing = easing;
    }
    float p = 1.f;
    if (tween.duration > 0.f) {
        tween.elapsed += dt;
        p = std::min(1.f, tween.elapsed / tween.duration);
    }
    const float e = core::Ease(tween.easing, p);
    auto channel = [e](sf::Uint8 from, sf::Uint8 to) {
        // Halfway from 0 to 255 gives 127.5, stored as 127. The clamp matters for easings that
        // overshoot, since an out-of-range float has no defined conversion to Uint8.
        const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * e;
        return static_cast<sf::Uint8>(std::clamp(value, 0.f, 255.f));
    };
    result = sf::Color(channel(tween.startColor.r, target.r), channel(tween.startColor.g, target.g),
                       channel(tween.startColor.b, target.b), channel(tween.startColor.a, target.a));
    return p >= 1.f;
}

}  // namespace objects
