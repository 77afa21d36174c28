// Movement rules that only show at their edges: the dash cooldown standing
// still while the hero runs, the jump buffer starting afresh for every fall,
// and running or dashing into a wall.

#include <cmath>

#include "HeroFixture.hpp"

namespace herotest {
namespace {

using player::PlayerInput;
using player::PlayerState;

constexpr float kSideSensorWidth = 3.f;  // px, the hero's left and right sensor strips

PlayerInput DashHeld()
{
    PlayerInput in;
    in.dash = true;
    return in;
}

class MovementEdges : public HeroTest {
protected:
    // Presses DASH every frame from now on and counts the frames until the
    // hero is dashing (-1 after `limit` frames).
    int FramesUntilADashIsAccepted(int limit)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            Press(kDashKey);
            Step();
            if (State() == PlayerState::DASH) {
                return frame;
            }
        }
        return -1;
    }

    // Dash with DASH held until the hero runs (bounded).
    void StartRunning()
    {
        Press(kDashKey);
        for (int i = 0; i < 30 && State() != PlayerState::RUN; ++i) {
            Step(DashHeld());
        }
        ASSERT_EQ(State(), PlayerState::RUN);
    }

    // The cooldown in frames of kDt, as the tuning gives it.
    int CooldownFrames() const
    {
        return static_cast<int>(std::lround(hero->tuning.dashCooldownTime / kDt));
    }
};

TEST_F(MovementEdges, DashCooldownStandsStillWhileRunningAndCountsFromTheRunsEnd)
{
    player::GetSaveData().canDash = 1;
    player::GetSaveData().canRun = 1;
    Settle();
    StartRunning();
    // the dash restarted the cooldown on its last frame; running does not count
    EXPECT_FLOAT_EQ(hero->dashCooldown.elapsed, 0.f);
    Steps(120, DashHeld());  // two seconds, far longer than the 0.7 s cooldown
    ASSERT_EQ(State(), PlayerState::RUN);
    EXPECT_FLOAT_EQ(hero->dashCooldown.elapsed, 0.f);
    EXPECT_FALSE(hero->dashCooldown.HasRunOut());

    Step();  // DASH released: the run ends, the cooldown starts counting
    ASSERT_EQ(State(), PlayerState::IDLE);
    const int frames = FramesUntilADashIsAccepted(120);
    EXPECT_GE(frames, CooldownFrames() - 1) << "a run must not use up the cooldown";
    EXPECT_LE(frames, CooldownFrames() + 1);
}

TEST_F(MovementEdges, DashCooldownCountsFromTheEndOfADash)
{
    player::GetSaveData().canDash = 1;
    Settle();
    Press(kDashKey);
    Step();
    ASSERT_EQ(State(), PlayerState::DASH);
    int dashFrames = 1;
    while (State() == PlayerState::DASH && dashFrames < 60) {
        Step();
        ++dashFrames;
    }
    ASSERT_EQ(State(), PlayerState::IDLE);
    ASSERT_GE(dashFrames, 10);  // the dash itself lasted 0.2 s, which must not count
    const int frames = FramesUntilADashIsAccepted(120);
    EXPECT_GE(frames, CooldownFrames() - 1);
    EXPECT_LE(frames, CooldownFrames() + 1);
}

TEST_F(MovementEdges, JumpBufferStartsAfreshForEveryFall)
{
    Settle();
    // a first fall: the press comes far too early and is forgotten
    hero->sprite.setPosition(0.f, kFloorTop - 1500.f);
    Steps(2);
    ASSERT_EQ(State(), PlayerState::FALL);
    Press(kJumpKey);
    ASSERT_TRUE(hero->body.jumpRequested);
    Steps(20);  // a third of a second, more than the 0.2 s buffer
    EXPECT_FALSE(hero->body.jumpRequested);
    for (int i = 0; i < 120 && !Standing(); ++i) {
        Step();
    }
    Steps(3);
    ASSERT_FLOAT_EQ(Pos().y, kFloorTop) << "the forgotten press did not jump";
    ASSERT_EQ(State(), PlayerState::IDLE);

    // a second fall: a press shortly before landing gets the whole buffer again
    hero->sprite.setPosition(0.f, kFloorTop - 300.f);
    Steps(2);
    ASSERT_EQ(State(), PlayerState::FALL);
    while (Pos().y + hero->body.velocity.y * 7.f < kFloorTop) {
        Step();
    }
    Press(kJumpKey);
    Step();
    EXPECT_TRUE(hero->body.jumpRequested) << "kept on the next frame of this fall";
    for (int i = 0; i < 30 && !Standing(); ++i) {
        Step();
    }
    Steps(3);  // land -> IDLE -> JUMP -> take-off
    EXPECT_LT(Pos().y, kFloorTop) << "the buffered jump took off";
}

TEST_F(MovementEdges, RunningOrDashingIntoAWallStopsAgainstIt)
{
    struct Case {
        const char* name;
        float wallLeft;  // world px; the hero starts at x = 0, half its body is 40 px wide
        bool run;        // run into it (DASH held) or dash into it
    };
    const Case cases[] = {
        {"run", 600.f, true},   // the dash ends at about 420, the run reaches the wall
        {"dash", 300.f, false}, // the dash itself reaches the wall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        boxes.push_back(MakeBox(-20000.f, kFloorTop, 40000.f, 500.f));
        boxes.push_back(MakeBox(c.wallLeft, kFloorTop - 400.f, 100.f, 400.f));
        hero = std::make_unique<player::Player>();
        player::InitPlayerRecord(*hero, {0.f, kFloorTop});
        UseTestClips();
        player::GetSaveData().canDash = 1;
        player::GetSaveData().canRun = c.run ? 1 : 0;
        Settle();
        Press(kDashKey);
        const float against = c.wallLeft - player::kPlayerHitBoxWidth / 2.f;
        bool stayedOut = true;
        int contactFrame = -1;  // first frame with the wall at the right sensor
        int stopFrame = -1;     // first frame neither dashing nor running
        for (int frame = 0; frame < 90; ++frame) {
            Step(c.run ? DashHeld() : PlayerInput{});
            stayedOut = stayedOut && Pos().x <= against;
            if (contactFrame < 0 && hero->body.contacts[player::Sensor::SENSOR_RIGHT])
                contactFrame = frame;
            if (stopFrame < 0 && State() != PlayerState::DASH && State() != PlayerState::RUN)
                stopFrame = frame;
        }
        EXPECT_TRUE(stayedOut) << "the body never went into the wall";
        ASSERT_GE(contactFrame, 0);
        // the wall ends it on the next frame, not the dash's timer or the key
        EXPECT_GE(stopFrame, contactFrame);
        EXPECT_LE(stopFrame, contactFrame + 1);
        // it stops as soon as the side sensor, a strip beside the body, meets
        // the wall: at most that strip's width short of it
        EXPECT_GE(Pos().x, against - kSideSensorWidth) << "it stops against the wall";
        EXPECT_EQ(State(), PlayerState::IDLE) << "blocked ahead ends the run or dash";
        EXPECT_TRUE(hero->body.contacts[player::Sensor::SENSOR_RIGHT]);
        EXPECT_FLOAT_EQ(hero->body.velocity.x, 0.f);
        const float x = Pos().x;
        Steps(30, c.run ? DashHeld() : PlayerInput{});
        EXPECT_FLOAT_EQ(Pos().x, x) << "no creeping or shaking against the wall";
    }
}

}  // namespace
}  // namespace herotest
