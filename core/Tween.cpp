#include "core/Tween.hpp"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBounceN = 7.5625f;
constexpr float kBounceD = 2.75f;
constexpr float kBackC = 2.5949094f;
constexpr float kArrivedTolerance = 0.5f;  // px, and degrees for rotations

}  // namespace

float EaseOutBounce(float t)
{
    if (t < 1.f / kBounceD) {
        return kBounceN * t * t;
    }
    if (t < 2.f / kBounceD) {
        t -= 1.5f / kBounceD;
        return kBounceN * t * t + 0.75f;
    }
    if (t < 2.5f / kBounceD) {
        t -= 2.25f / kBounceD;
        return kBounceN * t * t + 0.9375f;
    }
    t -= 2.625f / kBounceD;
    return kBounceN * t * t + 0.984375f;
}

float Ease(int type, float t)
{
    switch (type) {
    case EASE_LINEAR:
        return t;
    case EASE_CUBIC_IN:
        return t * t * t;
    case EASE_CUBIC_OUT:
        return 1.f - std::pow(1.f - t, 3.f);
    case EASE_CUBIC_IN_OUT:
        return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(2.f - 2.f * t, 3.f) / 2.f;
    case EASE_BOUNCE_IN:
        return 1.f - EaseOutBounce(1.f - t);
    case EASE_BOUNCE_OUT:
        return EaseOutBounce(t);
    case EASE_BOUNCE_IN_OUT:
        return t < 0.5f ? (1.f - EaseOutBounce(1.f - 2.f * t)) / 2.f : (1.f + EaseOutBounce(2.f * t - 1.f)) / 2.f;
    case EASE_ELASTIC_IN: {
        if (t == 0.f || t == 1.f) {
            return t;
        }
        const float c4 = 2.f * kPi / 3.f;
        return -std::pow(2.f, 10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * c4);
    }
    case EASE_ELASTIC_OUT: {
        if (t == 0.f || t == 1.f) {
            return t;
        }
        const float c4 = 2.f * kPi / 3.f;
        return std::pow(2.f, -10.f * t) * std::sin((10.f * t - 0.75f) * c4) + 1.f;
    }
    case EASE_ELASTIC_IN_OUT: {
        if (t == 0.f || t == 1.f) {
            return t;
        }
        const float c5 = 2.f * kPi / 4.5f;
        if (t < 0.5f) {
            return -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c5)) / 2.f;
        }
        return std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c5) / 2.f + 1.f;
    }
    case EASE_BACK_IN_OUT: {
        const float c = kBackC;
        if (t < 0.5f) {
            return (2.f * t) * (2.f * t) * ((c + 1.f) * 2.f * t - c) / 2.f;
        }
        const float u = 2.f * t - 2.f;
        return (u * u * ((c + 1.f) * u + c) + 2.f) / 2.f;
    }
    default:
        return 0.f;
    }
}

bool TweenShapeScale(sf::RectangleShape& shape, float duration, sf::Vector2f target, float dt, Tween& tween)
{
    if (!tween.isStarted) {
        tween.elapsed = 0.f;
        tween.startScale = shape.getScale();
        tween.duration = duration;
        tween.isStarted = true;
        tween.easing = EASE_CUBIC_IN_OUT;
    }
    const sf::Vector2f current = shape.getScale();
    // An axis that already sits on its target stays there.
    if (target.x == current.x) {
        tween.startScale.x = current.x;
    }
    if (target.y == current.y) {
        tween.startScale.y = current.y;
    }
    if (duration == 0.f) {
        shape.setScale(target);
    }
    if (tween.elapsed >= tween.duration) {
        return true;
    }
    tween.elapsed += dt;
    const float p = std::min(1.f, tween.elapsed / tween.duration);
    const float e = Ease(tween.easing, p);
    shape.setScale(tween.startScale + (target - tween.startScale) * e);
    return p >= 1.f;
}

bool MoveSpriteToward(sf::Transformable& sprite, sf::Vector2f target, float speed, float dt, bool straightLine)
{
    if (speed == 0.f) {
        sprite.setPosition(target);
    } else {
        const float step = speed * dt;
        const sf::Vector2f p = sprite.getPosition();
        sf::Vector2f next = p;
        if (straightLine) {
            const sf::Vector2f d = target - p;
            const double length = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y);
            if (static_cast<double>(step) > length) {
                next = target;
            } else {
                next = p + d / static_cast<float>(length) * step;
            }
        } else {
            auto axis = [step](float from, float to) {
                if (step > std::fabs(to - from)) {
                    return to;
                }
                return to > from ? from + step : from - step;
            };
            next = {axis(p.x, target.x), axis(p.y, target.y)};
        }
        sprite.setPosition(next);
    }
    const sf::Vector2f now = sprite.getPosition();
    return std::fabs(now.x - target.x) < kArrivedTolerance && std::fabs(now.y - target.y) < kArrivedTolerance;
}

bool RotateSpriteToward(sf::Transformable& sprite, float targetAngle, float speed, float dt)
{
    constexpr float kHalfTurn = 180.f;
    constexpr float kFullTurn = 360.f;
    if (speed == 0.f) {
        sprite.setRotation(targetAngle);
    } else {
        const float step = speed * dt;
        float diff = targetAngle - sprite.getRotation();
        if (diff > kHalfTurn) {
            diff -= kFullTurn;
        } else if (diff < -kHalfTurn) {
            diff += kFullTurn;
        }
        if (step > std::fabs(diff)) {
            sprite.setRotation(targetAngle);
        } else {
            sprite.rotate(diff > 0.f ? step : -step);
        }
    }
    return std::fabs(sprite.getRotation() - targetAngle) < kArrivedTolerance;
}

bool FadeSpriteColor(sf::Sprite& sprite, sf::Color target, float dt, float rate)
{
    constexpr float kRateScale = 100.f;
    const float k = 1.f - std::exp(-dt * rate / kRateScale);
    sf::Color c = sprite.getColor();
    bool done = true;
    auto channel = [&](sf::Uint8& value, sf::Uint8 goal) {
        if (value == goal) {
            return;
        }
        // The fraction is dropped on purpose: a rising channel may stop short.
        const float blended = (1.f - k) * static_cast<float>(value) + k * static_cast<float>(goal);
        value = static_cast<sf::Uint8>(std::clamp(blended, 0.f, 255.f));
        if (value != goal) {
            done = false;
        }
    };
    channel(c.r, target.r);
    channel(c.g, target.g);
    channel(c.b, target.b);
    channel(c.a, target.a);
    sprite.setColor(c);
    return done;
}

}  // namespace core
