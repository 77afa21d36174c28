// The one eased step every tween of the game goes through: its edge cases
// (first step, zero duration, the step that passes the end, a tween already
// over, a negative dt, curves that overshoot) for each kind of value.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Tween.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;  // s

// One position step from a tween in a given state.
struct PositionCase {
    std::string name;
    core::Tween tween;        // the record before the step
    sf::Vector2f position;    // where the value stands before the step
    sf::Vector2f target;
    float duration;           // s, the duration asked for on this call
    float dt;                 // s
    sf::Vector2f expected;    // where it stands after the step
    float expectedProgress;
    bool expectedDone;
    float expectedElapsed;    // s, the record's clock after the step
};

core::Tween Running(float elapsed, float duration, sf::Vector2f start, int easing = core::EASE_LINEAR)
{
    core::Tween t;
    t.elapsed = elapsed;
    t.duration = duration;
    t.isStarted = true;
    t.easing = easing;
    t.startPosition = start;
    return t;
}

TEST(TweenStep, PositionEdgeCases)
{
    const sf::Vector2f origin{0.f, 0.f};
    const sf::Vector2f goal{100.f, 50.f};
    const PositionCase cases[] = {
        // the first step records the start where the value stands and moves one step
        {"first step", core::Tween{}, origin, goal, 1.f, 0.25f, {25.f, 12.5f}, 0.25f, false, 0.25f},
        // a zero dt on the first step stays on the start (t = 0)
        {"first step, dt 0", core::Tween{}, {10.f, 10.f}, goal, 1.f, 0.f, {10.f, 10.f}, 0.f, false, 0.f},
        // half way along a linear tween
        {"middle", Running(0.25f, 1.f, origin), {25.f, 12.5f}, goal, 1.f, 0.25f, {50.f, 25.f}, 0.5f, false, 0.5f},
        // a step past the end lands exactly on target (progress clamped to 1)
        {"overshooting step", Running(0.9f, 1.f, origin), {90.f, 45.f}, goal, 1.f, 0.5f, goal, 1.f, true, 1.4f},
        // over: the value is left alone even if it was moved since, and the clock stops
        {"already over", Running(1.f, 1.f, origin), {7.f, 8.f}, goal, 1.f, kFrame, {7.f, 8.f}, 1.f, true, 1.f},
        // zero duration lands on target at once, first step or not
        {"zero duration", core::Tween{}, origin, goal, 0.f, kFrame, goal, 1.f, true, 0.f},
        {"negative duration", core::Tween{}, origin, goal, -1.f, kFrame, goal, 1.f, true, 0.f},
        // a zero duration asked for later still snaps (and homes on a moved target)
        {"zero asked mid-way", Running(0.5f, 1.f, origin), {50.f, 25.f}, {80.f, 80.f}, 0.f, kFrame, {80.f, 80.f},
         1.f, true, 0.5f},
        // a negative dt never eases back past the start
        {"negative dt", Running(0.1f, 1.f, origin), {10.f, 5.f}, goal, 1.f, -0.5f, origin, 0.f, false, -0.4f},
        // an axis already on its target stays there while the other moves
        {"axis on target", Running(0.f, 1.f, {0.f, 0.f}), {0.f, 50.f}, goal, 1.f, 0.5f, {50.f, 50.f}, 0.5f, false,
         0.5f},
    };
    for (const PositionCase& c : cases) {
        core::Tween tween = c.tween;
        sf::Vector2f value = c.position;
        const core::TweenStep step = core::StepPositionTween(value, c.target, c.duration, core::EASE_LINEAR, c.dt, tween);
        EXPECT_NEAR(value.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(value.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(step.progress, c.expectedProgress, 1e-6f) << c.name;
        EXPECT_EQ(step.done, c.expectedDone) << c.name;
        EXPECT_NEAR(tween.elapsed, c.expectedElapsed, 1e-6f) << c.name;
        EXPECT_TRUE(tween.isStarted) << c.name;
    }
}

TEST(TweenStep, FirstStepRecordsDurationEasingAndStartOnce)
{
    core::Tween tween;
    sf::Vector2f value{10.f, 20.f};
    core::StepPositionTween(value, {110.f, 20.f}, 2.f, core::EASE_CUBIC_IN, 0.5f, tween);
    EXPECT_EQ(tween.duration, 2.f);
    EXPECT_EQ(tween.easing, core::EASE_CUBIC_IN);
    EXPECT_EQ(tween.startPosition, sf::Vector2f(10.f, 20.f));
    // cubic in at a quarter of the way: 1/64 of the distance
    EXPECT_NEAR(value.x, 10.f + 100.f / 64.f, 1e-4f);
    // a later call with another duration and easing keeps what was recorded
    core::StepPositionTween(value, {110.f, 20.f}, 8.f, core::EASE_LINEAR, 0.5f, tween);
    EXPECT_EQ(tween.duration, 2.f);
    EXPECT_EQ(tween.easing, core::EASE_CUBIC_IN);
    EXPECT_NEAR(value.x, 10.f + 100.f / 8.f, 1e-4f);  // cubic in at t = 1/2
}

TEST(TweenStep, HomingTargetIsFollowedFromTheRecordedStart)
{
    core::Tween tween;
    sf::Vector2f value{0.f, 0.f};
    core::StepPositionTween(value, {100.f, 0.f}, 1.f, core::EASE_LINEAR, 0.5f, tween);
    EXPECT_NEAR(value.x, 50.f, 1e-4f);
    // the target moved: the blend is still from the start, not from here
    core::StepPositionTween(value, {200.f, 0.f}, 1.f, core::EASE_LINEAR, 0.25f, tween);
    EXPECT_NEAR(value.x, 150.f, 1e-4f);
}

TEST(TweenStep, OvershootingCurveGoesPastTheTargetButEndsOnIt)
{
    core::Tween tween;
    sf::Vector2f value{0.f, 0.f};
    float maxX = 0.f;
    core::TweenStep step;
    int frames = 0;
    do {
        step = core::StepPositionTween(value, {100.f, 0.f}, 1.f, core::EASE_BACK_IN_OUT, kFrame, tween);
        maxX = std::max(maxX, value.x);
        ++frames;
    } while (!step.done && frames < 200);
    EXPECT_TRUE(step.done);
    EXPECT_GT(maxX, 100.f);         // the back curve overshoots on the way
    EXPECT_EQ(value.x, 100.f);      // and the last step lands on the target
    EXPECT_GE(frames, 60);          // 1 s of 1/60 s frames, give or take the float sum
    EXPECT_LE(frames, 61);
}

TEST(TweenStep, ScaleUsesItsOwnStartAndPinsAnAxis)
{
    core::Tween tween;
    sf::Vector2f scale{1.f, 2.f};
    core::StepScaleTween(scale, {3.f, 2.f}, 1.f, core::EASE_LINEAR, 0.5f, tween);
    EXPECT_EQ(tween.startScale, sf::Vector2f(1.f, 2.f));
    EXPECT_EQ(tween.startPosition, sf::Vector2f(0.f, 0.f));  // a scale tween leaves the position start alone
    EXPECT_NEAR(scale.x, 2.f, 1e-5f);
    EXPECT_EQ(scale.y, 2.f);
}

TEST(TweenStep, RotationTurnsTheShorterWay)
{
    struct Case {
        float start;     // degrees
        float target;    // degrees
        float expected;  // degrees half way, before the library wraps it
    };
    const Case cases[] = {
        {350.f, 10.f, 360.f},   // up through 360, not down through 180
        {10.f, 350.f, 0.f},     // down through 0
        {90.f, 180.f, 135.f},   // no wrap needed
        {0.f, 180.f, 90.f},     // exactly half a turn: the plain way
    };
    for (const Case& c : cases) {
        core::Tween tween;
        float degrees = c.start;
        const core::TweenStep step = core::StepRotationTween(degrees, c.target, 1.f, core::EASE_LINEAR, 0.5f, tween);
        EXPECT_NEAR(degrees, c.expected, 1e-3f) << c.start << " -> " << c.target;
        EXPECT_FALSE(step.done);
        EXPECT_EQ(tween.startRotation, c.start);
        // the second half lands on the target modulo a turn
        core::StepRotationTween(degrees, c.target, 1.f, core::EASE_LINEAR, 0.5f, tween);
        const float turned = std::fmod(degrees + 360.f, 360.f);
        EXPECT_NEAR(turned, c.target, 1e-3f) << c.start << " -> " << c.target;
    }
}

TEST(TweenStep, ColourChannelsBlendTruncateAndStayInRange)
{
    struct Case {
        std::string name;
        sf::Color start;
        sf::Color target;
        int easing;
        float dt;  // s, of a 1 s tween
        sf::Color expected;
    };
    const Case cases[] = {
        // 255 x 0.5 = 127.5 is cut to 127, 0 + 100 x 0.5 = 50
        {"half way", {255, 0, 0, 255}, {0, 100, 0, 0}, core::EASE_LINEAR, 0.5f, {127, 50, 0, 127}},
        // 10 + 3 x 0.5 = 11.5 is cut to 11
        {"fraction dropped", {10, 10, 10, 10}, {13, 13, 13, 13}, core::EASE_LINEAR, 0.5f, {11, 11, 11, 11}},
        // the back curve dips below the start near t = 0.1: clamped at 0, and above 255 near the end
        {"undershoot clamped", {0, 0, 0, 0}, {255, 255, 255, 255}, core::EASE_BACK_IN_OUT, 0.1f, {0, 0, 0, 0}},
        {"overshoot clamped", {0, 0, 0, 0}, {255, 255, 255, 255}, core::EASE_BACK_IN_OUT, 0.9f,
         {255, 255, 255, 255}},
        {"end", {0, 0, 0, 255}, {200, 100, 50, 0}, core::EASE_CUBIC_IN_OUT, 1.f, {200, 100, 50, 0}},
    };
    for (const Case& c : cases) {
        core::Tween tween;
        sf::Color color = c.start;
        core::StepColorTween(color, c.target, 1.f, c.easing, c.dt, tween);
        EXPECT_EQ(color, c.expected) << c.name << ": " << int(color.r) << "," << int(color.g) << ","
                                     << int(color.b) << "," << int(color.a);
        EXPECT_EQ(tween.startColor, c.start) << c.name;
    }
}

TEST(TweenStep, ColourTweenOverLeavesTheColourAlone)
{
    core::Tween tween;
    sf::Color color{0, 0, 0, 0};
    EXPECT_TRUE(core::StepColorTween(color, {255, 255, 255, 255}, 0.5f, core::EASE_LINEAR, 1.f, tween).done);
    EXPECT_EQ(color, sf::Color(255, 255, 255, 255));
    // something else dims it afterwards: a finished tween does not put it back
    color = sf::Color(9, 9, 9, 9);
    EXPECT_TRUE(core::StepColorTween(color, {255, 255, 255, 255}, 0.5f, core::EASE_LINEAR, kFrame, tween).done);
    EXPECT_EQ(color, sf::Color(9, 9, 9, 9));
}

TEST(TweenStep, SfmlWrappersReportLikeTheStep)
{
    sf::RectangleShape shape({4.f, 4.f});
    core::Tween move;
    EXPECT_NEAR(core::TweenPosition(shape, {40.f, 0.f}, 1.f, core::EASE_LINEAR, 0.25f, move), 0.25f, 1e-6f);
    EXPECT_NEAR(shape.getPosition().x, 10.f, 1e-4f);
    EXPECT_EQ(core::TweenPosition(shape, {40.f, 0.f}, 1.f, core::EASE_LINEAR, 5.f, move), 1.f);
    EXPECT_EQ(shape.getPosition(), sf::Vector2f(40.f, 0.f));

    core::Tween fade;
    sf::Color result;
    EXPECT_FALSE(core::TweenColor({0, 0, 0, 0}, {100, 100, 100, 100}, 1.f, core::EASE_LINEAR, 0.5f, fade, result));
    EXPECT_EQ(result, sf::Color(50, 50, 50, 50));
    EXPECT_TRUE(core::TweenColor(result, {100, 100, 100, 100}, 1.f, core::EASE_LINEAR, 0.5f, fade, result));
    EXPECT_EQ(result, sf::Color(100, 100, 100, 100));
}

}  // namespace
