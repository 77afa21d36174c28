// Easing curves and the tween steps.
#include <gtest/gtest.h>

#include "core/Tween.hpp"

namespace {

// Pins each curve at points where its value can be worked out by hand, so a change of formula or
// of a constant's number shows up as a failing row.
TEST(Ease, KnownValuesOfEveryCurve)
{
    struct Case {
        int type;
        float t;
        float expected;
    };
    // Cubic in-out at 0.25 is 4 * 0.25^3 = 0.0625. Bounce out is made of parabolas: 0.2 lies on
    // the first, 7.5625 * t * t, while 0.5 lies on the second, centred at 0.54545456 and raised by
    // 0.75, giving about 0.7656. The last two rows hold the rule that an unknown type answers 0
    // instead of falling back to linear.
    const Case cases[] = {
        {core::EASE_LINEAR, 0.3f, 0.3f},
        {core::EASE_CUBIC_IN, 0.5f, 0.125f},
        {core::EASE_CUBIC_OUT, 0.5f, 0.875f},
        {core::EASE_CUBIC_IN_OUT, 0.5f, 0.5f},
        {core::EASE_CUBIC_IN_OUT, 0.25f, 0.0625f},
        {core::EASE_BOUNCE_OUT, 0.f, 0.f},
        {core::EASE_BOUNCE_OUT, 1.f, 1.f},
        {core::EASE_BOUNCE_OUT, 0.2f, 7.5625f * 0.04f},
        {core::EASE_BOUNCE_OUT, 0.5f, 7.5625f * (0.5f - 0.54545456f) * (0.5f - 0.54545456f) + 0.75f},
        {core::EASE_BOUNCE_IN, 1.f, 1.f},
        {core::EASE_BOUNCE_IN_OUT, 0.5f, 0.5f},
        {core::EASE_ELASTIC_IN, 0.f, 0.f},
        {core::EASE_ELASTIC_IN, 1.f, 1.f},
        {core::EASE_ELASTIC_OUT, 0.f, 0.f},
        {core::EASE_ELASTIC_OUT, 1.f, 1.f},
        {core::EASE_ELASTIC_IN_OUT, 1.f, 1.f},
        {core::EASE_ELASTIC_IN_OUT, 0.5f, 0.5f},
        {core::EASE_BACK_IN_OUT, 0.f, 0.f},
        {core::EASE_BACK_IN_OUT, 0.5f, 0.5f},
        {core::EASE_BACK_IN_OUT, 1.f, 1.f},
        {11, 0.5f, 0.f},
        {-1, 0.5f, 0.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(core::Ease(c.type, c.t), c.expected, 1e-4f) << "type " << c.type << " t " << c.t;
    }
}

TEST(Ease, BackInOutOvershootsAtBothEnds)
{
    // The result leaves the 0 to 1 range, so a value driven by this curve briefly passes both its
    // start and its target.
    EXPECT_LT(core::Ease(core::EASE_BACK_IN_OUT, 0.1f), 0.f);
    EXPECT_GT(core::Ease(core::EASE_BACK_IN_OUT, 0.9f), 1.f);
}

TEST(TweenShapeScale, AxisOnItsTargetStaysAndLaterCallsAnswerDone)
{
    sf::RectangleShape shape({10.f, 10.f});
    // Only y has a distance to cover; x starts on its target and must not drift on any frame.
    shape.setScale(1.f, 0.f);
    core::Tween tween;
    bool done = false;
    int frames = 0;
    while (!done && frames < 100) {
        done = core::TweenShapeScale(shape, 0.5f, {1.f, 1.f}, 1.f / 60.f, tween);
        EXPECT_EQ(shape.getScale().x, 1.f);
        ++frames;
    }
    EXPECT_TRUE(done);
    EXPECT_GE(frames, 30);  // 0.5 s of 1/60 s frames, give or take the float sum
    EXPECT_LE(frames, 31);
    EXPECT_EQ(shape.getScale(), sf::Vector2f(1.f, 1.f));
    // The finished tween remembers that it is done: a further call answers true without writing
    // the scale, so the 2, 2 set here survives.
    shape.setScale(2.f, 2.f);
    EXPECT_TRUE(core::TweenShapeScale(shape, 0.5f, {1.f, 1.f}, 1.f / 60.f, tween));
    EXPECT_EQ(shape.getScale(), sf::Vector2f(2.f, 2.f));
}

TEST(TweenShapeScale, ZeroDurationSetsTheTargetAtOnce)
{
    sf::RectangleShape shape;
    shape.setScale(0.f, 0.f);
    core::Tween tween;
    // With no duration there is no progress to divide out, so the first call lands on the target
    // and reports done.
    EXPECT_TRUE(core::TweenShapeScale(shape, 0.f, {3.f, 2.f}, 1.f / 60.f, tween));
    EXPECT_EQ(shape.getScale(), sf::Vector2f(3.f, 2.f));
}

TEST(MoveSpriteToward, StraightLineStepsAndSnap)
{
    sf::Sprite sprite;
    const float dt = 1.f / 60.f;
    // One step is 500 / 60 = 8.33 px. From 95 only 5 px remain, less than a step, so the second
    // call lands exactly on 100.
    EXPECT_FALSE(core::MoveSpriteToward(sprite, {100.f, 0.f}, 500.f, dt, true));
    EXPECT_NEAR(sprite.getPosition().x, 8.3333f, 1e-3f);
    sprite.setPosition(95.f, 0.f);
    EXPECT_TRUE(core::MoveSpriteToward(sprite, {100.f, 0.f}, 500.f, dt, true));
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(100.f, 0.f));
}

TEST(MoveSpriteToward, AxisByAxisMovesTheFullStepOnEachAxis)
{
    sf::Sprite sprite;
    // Each axis may move 600 / 60 = 10 px on its own: x goes to 10, y stops at 5.
    core::MoveSpriteToward(sprite, {100.f, 5.f}, 600.f, 1.f / 60.f, false);
    EXPECT_NEAR(sprite.getPosition().x, 10.f, 1e-4f);
    EXPECT_EQ(sprite.getPosition().y, 5.f);  // the shorter axis finished first
    // Speed 0 means jump to the target, not stand still.
    EXPECT_TRUE(core::MoveSpriteToward(sprite, {-3.f, 7.f}, 0.f, 1.f, false));
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(-3.f, 7.f));
}

TEST(RotateSpriteToward, TurnsTheShorterWay)
{
    sf::Sprite sprite;
    sprite.setRotation(350.f);
    // From 350 to 10 is 20 degrees upward through 360 but 340 downward, so the first step reaches
    // 360, which SFML reads back as 0.
    core::RotateSpriteToward(sprite, 10.f, 60.f, 1.f / 6.f);  // a 10 degree step
    EXPECT_NEAR(sprite.getRotation(), 0.f, 1e-3f);
    EXPECT_TRUE(core::RotateSpriteToward(sprite, 10.f, 60.f, 1.f / 6.f));
    EXPECT_NEAR(sprite.getRotation(), 10.f, 1e-3f);
    // A negative target is reached but never reported, rotations being in [0, 360).
    EXPECT_FALSE(core::RotateSpriteToward(sprite, -20.f, 0.f, 1.f));
}

TEST(FadeSpriteColor, RisingChannelsStopShortAndTheAnswerStaysFalse)
{
    sf::Sprite sprite;
    sprite.setColor(sf::Color(255, 0, 0, 255));
    bool done = false;
    // At 200 / 60, over 3 units a frame, 300 frames are far more than 255 units need, so the false
    // answer is not a matter of time.
    for (int i = 0; i < 300; ++i) {
        done = core::FadeSpriteColor(sprite, sf::Color::White, 1.f / 60.f, 200.f);
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(sprite.getColor(), sf::Color(255, 225, 225, 255));
}

TEST(FadeSpriteColor, FallingChannelsReachTheTarget)
{
    sf::Sprite sprite;
    sprite.setColor(sf::Color(255, 255, 255, 255));
    bool done = false;
    // The cap only keeps a fade that never finishes from hanging the test.
    for (int i = 0; i < 2000 && !done; ++i) {
        done = core::FadeSpriteColor(sprite, sf::Color(0, 0, 0, 0), 1.f / 60.f, 600.f);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(sprite.getColor(), sf::Color(0, 0, 0, 0));
}

}  // namespace
