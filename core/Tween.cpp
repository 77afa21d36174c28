/*
 * Moves positions, scales, rotations and colours toward a target in two ways. The tween functions
 * keep their start value and clock in a Tween: the first step records the start, and later steps
 * blend from it to the target along an easing curve. The other functions keep no state and work
 * from the sprite's present value, by a fixed speed or, for colours, by a fraction of what is
 * left. Both kinds are meant to be called repeatedly with the time passed, and report how far they
 * have come or whether they have arrived.
 */
#include "core/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace core {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBounceN = 7.5625f;
constexpr float kBounceD = 2.75f;
constexpr float kBackC = 2.5949094f;
constexpr float kArrivedTolerance = 0.5f;  // px, and degrees for rotations
constexpr float kChannelMax = 255.f;      // a colour channel's top

}  // namespace

// Four parabolas that meet at height 1, each shifted to its own centre and lifted by its own
// constant. For t = 0.5 the second applies: t becomes about -0.045 and the result is 0.7656.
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
        // The second half mirrors the first: 0.25 gives 0.0625 and 0.75 gives 0.9375.
        return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(2.f - 2.f * t, 3.f) / 2.f;
    case EASE_BOUNCE_IN:
        return 1.f - EaseOutBounce(1.f - t);
    case EASE_BOUNCE_OUT:
        return EaseOutBounce(t);
    case EASE_BOUNCE_IN_OUT:
        return t < 0.5f ? (1.f - EaseOutBounce(1.f - 2.f * t)) / 2.f : (1.f + EaseOutBounce(2.f * t - 1.f)) / 2.f;
    case EASE_ELASTIC_IN: {
        // The ends are returned exactly, since the formula gives about -0.0005 at t = 0 and the
        // value would start slightly off.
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
    // This curve leaves the range 0..1: at t = 0.25 it is about -0.1, so a move from 0 to 100
    // first backs up to about -10.
    case EASE_BACK_IN_OUT: {
        const float c = kBackC;
        if (t < 0.5f) {
            return (2.f * t) * (2.f * t) * ((c + 1.f) * 2.f * t - c) / 2.f;
        }
        const float u = 2.f * t - 2.f;
        return (u * u * ((c + 1.f) * u + c) + 2.f) / 2.f;
    }
    // With an unknown type Blend gets 0 and keeps returning the start value.
    default:
        return 0.f;
    }
}

namespace {

// Start + (target - start) x e, per channel for colours.
sf::Vector2f Blend(sf::Vector2f from, sf::Vector2f to, float e) { return from + (to - from) * e; }
float Blend(float from, float to, float e) { return from + e * (to - from); }
sf::Color Blend(sf::Color from, sf::Color to, float e)
{
    auto channel = [e](sf::Uint8 a, sf::Uint8 b) {
        const float value = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * e;
        // Curves that overshoot can push a channel out of range, and converting such a float to
        // Uint8 is undefined. From 200 to 250 with e = 1.2 the value is 260, stored as 255.
        return static_cast<sf::Uint8>(std::clamp(value, 0.f, kChannelMax));
    };
    return sf::Color(channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a));
}

// An axis that already sits on its target stays there: its start moves onto it.
void SettleAxes(sf::Vector2f& start, sf::Vector2f current, sf::Vector2f target)
{
    // With start equal to target, Blend returns that same value for any e, so this axis holds
    // still while the other moves.
    if (target.x == current.x) {
        start.x = current.x;
    }
    if (target.y == current.y) {
        start.y = current.y;
    }
}

template <class Value>
TweenStep Step(Value& value, Value& start, Value target, float duration, int easing, float dt, Tween& tween)
{
    // Start, duration and easing are fixed on the first step; a different easing passed later has
    // no effect while isStarted is set. The target is not stored, so a moving one is followed.
    if (!tween.isStarted) {
        BeginTween(tween, duration, easing);
        start = value;
    }
    if constexpr (std::is_same_v<Value, sf::Vector2f>) {
        SettleAxes(start, value, target);
    }
    // Handled before the division by the duration below: the value jumps to its target at once.
    if (duration <= 0.f || tween.duration <= 0.f) {
        value = target;
        return {1.f, true};
    }
    // A finished tween no longer writes the value, so its owner may change it without having it
    // pulled back.
    if (tween.elapsed >= tween.duration) {
        return {1.f, true};
    }
    tween.elapsed += dt;
    // The last frame usually runs past the end: 1.03 s of a 1 s tween counts as 1, so the curve is
    // never read beyond its end.
    const float p = std::clamp(tween.elapsed / tween.duration, 0.f, 1.f);
    value = Blend(start, target, Ease(tween.easing, p));
    return {p, p >= 1.f};
}

}  // namespace

// Records no start value. Step does that only when it finds isStarted false, so after a direct
// call the start already in the tween is used.
void BeginTween(Tween& tween, float duration, int easing)
{
    tween.elapsed = 0.f;
    tween.duration = duration;
    tween.easing = easing;
    tween.isStarted = true;
}

TweenStep StepPositionTween(sf::Vector2f& position, sf::Vector2f target, float duration, int easing, float dt,
                            Tween& tween)
{
    return Step(position, tween.startPosition, target, duration, easing, dt, tween);
}

TweenStep StepScaleTween(sf::Vector2f& scale, sf::Vector2f target, float duration, int easing, float dt,
                         Tween& tween)
{
    return Step(scale, tween.startScale, target, duration, easing, dt, tween);
}

TweenStep StepRotationTween(float& degrees, float target, float duration, int easing, float dt, Tween& tween)
{
    // the shorter way round from the start (the start is this value on the first step)
    const float from = tween.isStarted ? tween.startRotation : degrees;
    float goal = target;
    // From 350 to 10 the difference is -340, so the goal becomes 370 and the turn is 20 degrees
    // forward. The value can therefore finish outside 0..360. Measuring from the start, not the
    // present angle, keeps the direction steady for a fixed target.
    if (target - from > kHalfTurn) {
        goal = target - kFullTurn;
    } else if (target - from < -kHalfTurn) {
        goal = target + kFullTurn;
    }
    return Step(degrees, tween.startRotation, goal, duration, easing, dt, tween);
}

TweenStep StepColorTween(sf::Color& color, sf::Color target, float duration, int easing, float dt, Tween& tween)
{
    return Step(color, tween.startColor, target, duration, easing, dt, tween);
}

bool TweenShapeScale(sf::RectangleShape& shape, float duration, sf::Vector2f target, float dt, Tween& tween)
{
    sf::Vector2f scale = shape.getScale();
    const TweenStep step = StepScaleTween(scale, target, duration, EASE_CUBIC_IN_OUT, dt, tween);
    shape.setScale(scale);
    return step.done;
}

float TweenPosition(sf::Transformable& object, sf::Vector2f target, float duration, int easing, float dt,
                    Tween& tween)
{
    sf::Vector2f position = object.getPosition();
    const TweenStep step = StepPositionTween(position, target, duration, easing, dt, tween);
    object.setPosition(position);
    // This is the share of time used, before easing, not the share of the distance covered.
    return step.progress;
}

bool TweenColor(sf::Color current, sf::Color target, float duration, int easing, float dt, Tween& tween,
                sf::Color& result)
{
    // A finished tween leaves result equal to current, so the caller must pass each result back as
    // the next current to keep the final colour.
    result = current;
    return StepColorTween(result, target, duration, easing, dt, tween).done;
}

bool MoveSpriteToward(sf::Transformable& sprite, sf::Vector2f target, float speed, float dt, bool straightLine)
{
    // Speed 0 means an immediate jump, not standing still.
    if (speed == 0.f) {
        sprite.setPosition(target);
    } else {
        const float step = speed * dt;
        const sf::Vector2f p = sprite.getPosition();
        sf::Vector2f next = p;
        if (straightLine) {
            const sf::Vector2f d = target - p;
            const double length = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y);
            // A step longer than the distance left lands on the target: 10 px with 4 px to go
            // moves only 4.
            if (static_cast<double>(step) > length) {
                next = target;
            } else {
                next = p + d / static_cast<float>(length) * step;
            }
        } else {
            // Each axis covers the full step by itself. Toward (100, 40) from the origin in steps
            // of 10, y arrives after four steps and x goes on alone for six more.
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
    // The position is not snapped here, so true can come with almost half a pixel left on either
    // axis.
    return std::fabs(now.x - target.x) < kArrivedTolerance && std::fabs(now.y - target.y) < kArrivedTolerance;
}

bool RotateSpriteToward(sf::Transformable& sprite, float targetAngle, float speed, float dt)
{
    if (speed == 0.f) {
        sprite.setRotation(targetAngle);
    } else {
        const float step = speed * dt;
        float diff = targetAngle - sprite.getRotation();
        // SFML keeps getRotation within 0..360, so from 350 to 10 the raw difference is -340;
        // adding a full turn gives 20 and the sprite takes the short way.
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
    // The exponential makes the fade depend on total time, not on the number of frames, apart from
    // rounding. With rate 100 and dt 0.1, k is about 0.095, so 255 fading to 0 becomes 230.
    const float k = 1.f - std::exp(-dt * rate / kRateScale);
    sf::Color c = sprite.getColor();
    bool done = true;
    auto channel = [&](sf::Uint8& value, sf::Uint8 goal) {
        // A channel on its goal is skipped, because float rounding could put the blend just below
        // it and the cast would then take one off.
        if (value == goal) {
            return;
        }
        // The fraction is dropped on purpose: a rising channel may stop short.
        const float blended = (1.f - k) * static_cast<float>(value) + k * static_cast<float>(goal);
        value = static_cast<sf::Uint8>(std::clamp(blended, 0.f, kChannelMax));
        // Only an exact match counts as done: 250 rising to 255 with k = 0.095 gives 250.475, is
        // stored as 250 again, and the result stays false.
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
