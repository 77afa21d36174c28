// The camera rules: leash, dead zone, container clamp, transitions, the pan.
#include <gtest/gtest.h>

#include "world/Camera.hpp"
#include "world/Room.hpp"

namespace {

// Checks how the view moves by setting fields of the global camera, running one or more updates
// and reading the view back. SetUp builds the camera and the room anew, because both are globals
// that would carry state from one case to the next. UpdateCamera takes the hero's feet, derives
// the aim point above them, keeps it inside the room's container and follows, eases or pans
// according to the camera's state. HeroFor does the reverse sum, so the cases can name the aim
// point directly.
class CameraRules : public ::testing::Test {
protected:
    // The room must exist before SetContainer writes into it. The container reaches 100000 px each
    // way from the origin, so the clamp stays out of the cases that do not replace it.
    void SetUp() override
    {
        world::camera = world::Camera{};
        world::camera.view = sf::View({0.f, 0.f}, {1920.f, 1080.f});
        world::camera.followSize = {1920.f, 1080.f};
        world::room.emplace();
        SetContainer({-100000.f, -100000.f, 200000.f, 200000.f});
    }
    void TearDown() override { world::room.reset(); }

    static void SetContainer(sf::FloatRect rect)
    {
        sf::RectangleShape shape({rect.width, rect.height});
        shape.setPosition(rect.left, rect.top);
        world::room->cameraContainer = shape;
    }
    // The hero's feet point that puts the aim point at `aim`.
    static sf::Vector2f HeroFor(sf::Vector2f aim) { return {aim.x, aim.y + 0.14f * world::camera.view.getSize().y}; }
};

TEST_F(CameraRules, FollowStepsLeashAndDeadZone)
{
    struct Case {
        float heroOffset;
        float expectedCenterX;
    };
    // 50 px: 3 % of the distance (1.5 px); 5 px: inside the dead zone;
    // 300 px: leashed to 100 px behind the aim point.
    const Case cases[] = {{50.f, 1.5f}, {5.f, 0.f}, {300.f, 200.f}, {-300.f, -200.f}};
    for (const Case& c : cases) {
        world::camera.view.setCenter(0.f, 0.f);
        // With a 1080 px high view the aim point lies 0.14 * 1080 = 151.2 px above the feet.
        world::UpdateCamera(1.f / 60.f, HeroFor({c.heroOffset, 0.f}));
        // A 3 % step on top of the leash would end at 203 instead of 200, so the two do not add up
        // in one update.
        EXPECT_NEAR(world::camera.view.getCenter().x, c.expectedCenterX, 1e-3f) << c.heroOffset;
        EXPECT_NEAR(world::camera.view.getCenter().y, 0.f, 1e-3f);
    }
}

TEST_F(CameraRules, FollowStepIsPerFrameNotPerSecond)
{
    world::UpdateCamera(1.f, HeroFor({50.f, 0.f}));
    EXPECT_NEAR(world::camera.view.getCenter().x, 1.5f, 1e-3f);
}

TEST_F(CameraRules, SmallAxisGapSnapsWhileTheOtherSteps)
{
    // Distance 50 (step 1.5): x is 1 px away and snaps, y moves by 1.5.
    world::camera.view.setCenter(0.f, 0.f);
    // The step is 3 % of the straight distance and is applied to each axis in full, so y moves 1.5
    // px and not a share of it.
    world::FollowTarget({1.f, 49.99f});
    EXPECT_NEAR(world::camera.view.getCenter().x, 1.f, 1e-4f);
    EXPECT_NEAR(world::camera.view.getCenter().y, 1.5f, 1e-3f);
}

TEST_F(CameraRules, FollowSizeAndRotationSettleByOnePercent)
{
    world::camera.followSize = {2920.f, 1080.f};
    world::camera.followRotation = 10.f;
    world::camera.view.setRotation(350.f);
    // The size closes 1 % of its 1000 px gap. The rotation takes its step length from the raw gap,
    // 1 % of 340, and its direction from the short way.
    world::FollowTarget({0.f, 0.f});
    EXPECT_NEAR(world::camera.view.getSize().x, 1930.f, 1e-2f);
    // 340 apart the short way round is +20: one step of 3.4 degrees through 0.
    EXPECT_NEAR(world::camera.view.getRotation(), 353.4f, 1e-2f);
    // A gap this small is closed at once; 1 % steps alone would come closer without arriving.
    world::camera.followSize = {1930.5f, 1080.f};
    world::FollowTarget({0.f, 0.f});
    EXPECT_EQ(world::camera.view.getSize(), sf::Vector2f(1930.5f, 1080.f));
}

TEST_F(CameraRules, ContainerClampRules)
{
    SetContainer({0.f, 0.f, 4000.f, 3000.f});
    // Inside: no move.
    auto [inside, untouched] = world::ClampToCameraContainer({100.f, 100.f, 1920.f, 1080.f});
    EXPECT_TRUE(untouched);
    EXPECT_EQ(inside.left, 100.f);
    // Past the left and bottom edges.
    auto [moved, ok] = world::ClampToCameraContainer({-50.f, 2500.f, 1920.f, 1080.f});
    EXPECT_FALSE(ok);
    EXPECT_EQ(moved.left, 0.f);
    EXPECT_EQ(moved.top, 3000.f - 1080.f);
    // A container smaller than the view on both axes pins the right and bottom edges.
    SetContainer({0.f, 0.f, 1000.f, 500.f});
    // Here the two edges conflict and the right one wins: left becomes 1000 - 1920 = -920, and top
    // becomes 500 - 1080 = -580.
    auto [small, same] = world::ClampToCameraContainer({-300.f, -300.f, 1920.f, 1080.f});
    EXPECT_FALSE(same);
    EXPECT_EQ(small.left + small.width, 1000.f);
    EXPECT_EQ(small.top + small.height, 500.f);
}

TEST_F(CameraRules, NoContainerReportsAndClampsToTheOrigin)
{
    world::room->cameraContainer.reset();
    testing::internal::CaptureStdout();
    auto [rect, untouched] = world::ClampToCameraContainer({100.f, 100.f, 1920.f, 1080.f});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Camera container is not set !\n");
    EXPECT_FALSE(untouched);
    // A missing container acts as an empty rectangle at the origin, so the right and bottom edges
    // land on 0.
    EXPECT_EQ(rect.left + rect.width, 0.f);
    EXPECT_EQ(rect.top + rect.height, 0.f);
}

TEST_F(CameraRules, AimPointIsClampedIntoTheContainer)
{
    SetContainer({0.f, 0.f, 4000.f, 3000.f});
    world::camera.view.setCenter(960.f, 540.f);
    // A hero at the very left: the aim point's rectangle is pushed right.
    world::UpdateCamera(1.f / 60.f, HeroFor({0.f, 540.f}));
    // The aim rectangle would span -960 to 960; pushed to 0 to 1920 it has its centre at 960,
    // where the view already is.
    EXPECT_NEAR(world::camera.view.getCenter().x, 960.f, 1e-3f);
}

TEST_F(CameraRules, ZeroDurationTransitionSettlesInOneUpdate)
{
    world::camera.view.setSize(500.f, 300.f);
    world::camera.view.setRotation(30.f);
    world::camera.mode = world::CameraMode::TRANSITION;
    world::camera.nextMode = world::CameraMode::FOLLOW;
    world::camera.transitionDuration = 0.f;
    // With no time to ease over, the values must land on their targets and the mode must change in
    // the same update.
    world::UpdateCamera(1.f / 60.f, HeroFor({0.f, 0.f}));
    EXPECT_EQ(world::camera.mode, world::CameraMode::FOLLOW);
    EXPECT_EQ(world::camera.view.getSize(), sf::Vector2f(1920.f, 1080.f));
    EXPECT_EQ(world::camera.view.getRotation(), 0.f);
    EXPECT_FALSE(world::camera.sizeTween.isStarted);
}

TEST_F(CameraRules, TransitionToFixedEasesAllThreeChannelsAndEndsFixed)
{
    world::camera.fixedCenter = {1000.f, 0.f};
    world::camera.fixedSize = {576.f, 324.f};
    world::camera.fixedRotation = 0.f;
    world::camera.nextMode = world::CameraMode::FIXED;
    world::camera.mode = world::CameraMode::TRANSITION;
    world::camera.transitionDuration = 1.f;
    world::camera.centerEasing = world::camera.sizeEasing = world::camera.rotationEasing = core::EASE_LINEAR;
    const float dt = 0.1f;
    world::UpdateCamera(dt, HeroFor({0.f, 0.f}));
    // Linear easing: 10 % of the way after 0.1 s.
    EXPECT_NEAR(world::camera.view.getCenter().x, 100.f, 1e-2f);
    EXPECT_NEAR(world::camera.view.getSize().x, 1920.f - 0.1f * (1920.f - 576.f), 1e-2f);
    int frames = 1;
    while (world::camera.mode == world::CameraMode::TRANSITION && frames < 100) {
        world::UpdateCamera(dt, HeroFor({0.f, 0.f}));
        ++frames;
    }
    // One second in steps of 0.1 s takes ten updates, or eleven when the rounded sum falls just
    // short.
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 11);
    EXPECT_EQ(world::camera.mode, world::CameraMode::FIXED);
    EXPECT_EQ(world::camera.view.getSize(), sf::Vector2f(576.f, 324.f));
    // FIXED holds the centre whatever the hero does.
    world::UpdateCamera(dt, HeroFor({-5000.f, 0.f}));
    EXPECT_EQ(world::camera.view.getCenter(), sf::Vector2f(1000.f, 0.f));
}

TEST_F(CameraRules, TransitionTowardFollowWithoutCentreTweenKeepsFollowing)
{
    world::RequestFollowTransition({3840.f, 2160.f}, 0.f, 5.f, false, core::EASE_LINEAR, core::EASE_CUBIC_IN_OUT,
                                   core::EASE_CUBIC_IN_OUT);
    world::UpdateCamera(1.f / 60.f, HeroFor({50.f, 0.f}));
    // The follow rule moved the centre (1.5 px) while the size started easing.
    EXPECT_NEAR(world::camera.view.getCenter().x, 1.5f, 1e-3f);
    EXPECT_GT(world::camera.view.getSize().x, 1920.f);
    EXPECT_EQ(world::camera.mode, world::CameraMode::TRANSITION);
}

TEST_F(CameraRules, RotationTransitionTakesTheShortWay)
{
    world::camera.view.setRotation(350.f);
    world::camera.fixedCenter = world::camera.view.getCenter();
    world::camera.fixedSize = world::camera.view.getSize();
    world::camera.fixedRotation = 10.f;
    world::camera.nextMode = world::CameraMode::FIXED;
    world::camera.mode = world::CameraMode::TRANSITION;
    world::camera.transitionDuration = 1.f;
    world::camera.rotationEasing = core::EASE_LINEAR;
    // Half of the +20 degree way from 350 ends at 0; the long way round would be at 180.
    world::UpdateCamera(0.5f, HeroFor({0.f, 0.f}));
    EXPECT_NEAR(world::camera.view.getRotation(), 0.f, 1e-2f);
}

TEST_F(CameraRules, PanGoesHoldsAndComesBackThenFollow)
{
    world::camera.mode = world::CameraMode::TRANSITION;
    world::camera.panTarget = {800.f, 0.f};
    world::camera.panDuration = 2.f;
    world::camera.holdDuration = 2.f;
    world::camera.isPanning = true;
    world::camera.shakeEnabled = true;
    world::camera.shakeAmplitude = 10;
    const float dt = 1.f / 60.f;
    const sf::Vector2f hero = HeroFor({0.f, 0.f});
    int frame = 0;
    int holdStart = -1;
    int holdEnd = -1;
    while (world::camera.isPanning && frame < 1000) {
        world::UpdateCamera(dt, hero);
        // Phase 1 is the hold and phase 2 the way back. The -1 markers make sure that just the
        // first frame of each is recorded.
        if (world::camera.panPhase == 1 && holdStart < 0) {
            holdStart = frame;
            // Arrived: no shake during the pan, exactly on the target.
            EXPECT_EQ(world::camera.view.getCenter(), sf::Vector2f(800.f, 0.f));
        }
        if (world::camera.panPhase == 2 && holdEnd < 0) {
            holdEnd = frame;
        }
        ++frame;
    }
    // Way out, hold and way back take 2 s each: 120 frames at 60 per second, 360 in all, with
    // slack for rounding.
    EXPECT_NEAR(holdStart, 120, 2);
    EXPECT_NEAR(holdEnd - holdStart, 120, 2);
    EXPECT_NEAR(frame, 360, 4);
    EXPECT_EQ(world::camera.mode, world::CameraMode::FOLLOW);
    // Exact although the shake is on: the update that ends the pan adds no offset.
    EXPECT_EQ(world::camera.view.getCenter(), sf::Vector2f(0.f, 0.f));
}

TEST_F(CameraRules, ShakeRangeIsAmplitudeWideAroundTheCentre)
{
    world::camera.shakeEnabled = true;
    world::camera.shakeAmplitude = 10;
    std::srand(7);
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int i = 0; i < 400; ++i) {
        // Without this the offsets of earlier rounds would mix into the measured range.
        world::camera.view.setCenter(0.f, 0.f);
        world::UpdateCamera(1.f / 60.f, HeroFor({0.f, 0.f}));
        lowest = std::min(lowest, world::camera.view.getCenter().x);
        highest = std::max(highest, world::camera.view.getCenter().x);
    }
    // Amplitude 10 gives -5 to 4: the upper end is left out, so the shake is not symmetric.
    EXPECT_EQ(lowest, -5.f);
    EXPECT_EQ(highest, 4.f);
}

TEST_F(CameraRules, FitViewToSizeKeepsTheAspect)
{
    EXPECT_EQ(world::FitViewToSize({3840.f, 3000.f}), sf::Vector2f(3840.f, 2160.f));
    EXPECT_EQ(world::FitViewToSize({960.f, 1080.f}), sf::Vector2f(960.f, 540.f));
    // A view of zero width has no aspect ratio to keep, so the answer is an empty size.
    world::camera.view.setSize(0.f, 1080.f);
    EXPECT_EQ(world::FitViewToSize({960.f, 1080.f}), sf::Vector2f(0.f, 0.f));
}

}  // namespace
