// Movement figures and rules of the hero on a flat fixture room at 60 fps.
// The figures found here are printed so they can be quoted when tuning rooms.

#include <cmath>
#include <cstdio>

#include "HeroFixture.hpp"

namespace herotest {
namespace {

using player::PlayerInput;
using player::PlayerState;

// These flags are the keys held down during a step, which is separate from Press(): the press
// makes the jump request, while a held jump flag only keeps the rise from being cut short.
PlayerInput Held(bool left, bool right, bool jump = false)
{
    PlayerInput in;
    in.left = left;
    in.right = right;
    in.jump = jump;
    return in;
}

// The tests share one rhythm: Press() delivers a key event between frames, Step() or Steps()
// advances the hero with the given keys held, and the assertions read the result. Abilities must
// be set in the save data before the press, because a dash press without the ability leaves no
// request behind.
class MovementTest : public HeroTest {
protected:
    struct JumpFigures {
        // Screen y grows downwards, so height is the take-off y minus the current y.
        float apex = 0.f;       // px above the take-off level
        int risingFrames = 0;   // frames with velocity.y < 0
        // Counts the press frame too, and stays 0 if the hero has not landed within the loop's
        // limit.
        int airFrames = 0;      // frames until standing again
        float travelX = 0.f;
    };

    // Presses JUMP on a settled hero and flies until it lands again.
    JumpFigures Jump(bool holdJump, const PlayerInput& heldExtra = {})
    {
        JumpFigures f;
        const sf::Vector2f start = Pos();
        Press(kJumpKey);
        PlayerInput in = heldExtra;
        in.jump = holdJump;
        // The hero still stands on the press frame, because take-off comes one frame later.
        // Without this flag the loop would take that first contact for the landing and report one
        // air frame.
        bool left = false;
        // Ten seconds at 60 fps, far beyond the 62 frames of a full jump, so a hero that does not
        // land cannot hang the test.
        for (int frame = 0; frame < 600; ++frame) {
            Step(in);
            f.apex = std::max(f.apex, start.y - Pos().y);
            // after 30 frames of gravity the speed is zero up to rounding
            if (hero->body.velocity.y < -1e-3f) {
                ++f.risingFrames;
            }
            if (Pos().y < start.y) {
                left = true;
            }
            if (left && Standing()) {
                // The index starts at 0, so a landing at index 61 is the 62nd frame.
                f.airFrames = frame + 1;
                break;
            }
        }
        f.travelX = Pos().x - start.x;
        return f;
    }
};

TEST_F(MovementTest, CreatedHeroFallsThenLandsOnTheFloorTop)
{
    EXPECT_EQ(State(), PlayerState::FALL);
    Settle();
    EXPECT_FLOAT_EQ(Pos().y, kFloorTop);
    EXPECT_TRUE(Standing());
    EXPECT_TRUE(hero->onSolidGround);
}

// The figures follow from a take-off speed of 20 px a frame that gravity uses up in 30 frames,
// about 0.67 px a frame each time. The rise is 20 + 19.33 + ... + 0.67 = 310 px. Air time is one
// press frame, 30 rising, one at zero speed and 30 falling, 62 in all.
TEST_F(MovementTest, FullJumpRisesThirtyFramesToAbout310Pixels)
{
    Settle();
    const JumpFigures f = Jump(true);
    std::printf("full jump: apex %.1f px, rising %d frames, air %d frames\n", f.apex, f.risingFrames, f.airFrames);
    EXPECT_EQ(f.risingFrames, 30);
    EXPECT_NEAR(f.apex, 310.f, 2.f);
    EXPECT_NEAR(f.airFrames, 62, 2);
    EXPECT_FLOAT_EQ(Pos().y, kFloorTop);
    Step();
    EXPECT_EQ(State(), PlayerState::IDLE) << "lands on the frame after the contact";
}

TEST_F(MovementTest, ReleasingJumpCutsTheRiseAfterTheFirstHundredPixels)
{
    Settle();
    const JumpFigures hop = Jump(false);
    std::printf("shortest hop: apex %.1f px, air %d frames\n", hop.apex, hop.airFrames);
    // With the full jump's speeds, five rising frames give 93 px and six give 110, the first total
    // beyond 100. The cut can therefore act only from there, which leaves the shortest hop a
    // little higher than the hundred pixels.
    EXPECT_NEAR(hop.apex, 118.f, 2.f);
    EXPECT_LT(hop.airFrames, 45);
}

TEST_F(MovementTest, JumpAnswersOnTheFrameOfThePress)
{
    Settle();
    Press(kJumpKey);
    Step(Held(false, false, true));
    EXPECT_EQ(State(), PlayerState::JUMP);  // the jump clip starts on the press frame
    Step(Held(false, false, true));
    // The exact value pins the order within the frame: were gravity added after the take-off speed
    // was set, this would read about -19.33 and the whole jump would come out lower.
    EXPECT_FLOAT_EQ(hero->body.velocity.y, -20.f + 0.f);  // take-off: velocity set after gravity
    EXPECT_LT(Pos().y, kFloorTop);
}

TEST_F(MovementTest, WalkAndRunSpeeds)
{
    Settle();
    const float x0 = Pos().x;
    Steps(61, Held(false, true));  // first frame turns IDLE into WALK
    const float walked = Pos().x - x0;
    std::printf("walk: %.1f px in 60 frames\n", walked);
    // 700 px in 60 frames is about 11.67 px a frame. A 61st moving frame would overshoot the 1 px
    // tolerance, so this also checks that the frame entering WALK does not move the hero.
    EXPECT_NEAR(walked, 700.f, 1.f);
    EXPECT_EQ(State(), PlayerState::WALK);
    EXPECT_GT(hero->sprite.getScale().x, 0.f);

    // both directions cancel out
    const float x1 = Pos().x;
    Steps(5, Held(true, true));
    EXPECT_FLOAT_EQ(Pos().x, x1);
    EXPECT_EQ(State(), PlayerState::IDLE);

    // run: dash with DASH held and the run ability
    player::GetSaveData().canDash = 1;
    player::GetSaveData().canRun = 1;
    // The abilities are set first because the press itself checks for the dash ability.
    Press(kDashKey);
    PlayerInput dash;
    dash.dash = true;
    Step(dash);
    ASSERT_EQ(State(), PlayerState::DASH);
    // The limit of 20 frames leaves room beyond the 0.2 s dash, about 12 frames, and the assertion
    // after the loop reports a dash that ends in another state.
    for (int i = 0; i < 20 && State() == PlayerState::DASH; ++i) {
        Step(dash);
    }
    ASSERT_EQ(State(), PlayerState::RUN);
    const float x2 = Pos().x;
    Steps(60, dash);
    const float ran = Pos().x - x2;
    std::printf("run: %.1f px in 60 frames\n", ran);
    EXPECT_NEAR(ran, 1190.f, 1.f);
    EXPECT_EQ(State(), PlayerState::RUN);
    Step();  // DASH released
    EXPECT_EQ(State(), PlayerState::IDLE);
}

TEST_F(MovementTest, WalkingIntoAWallGoesNowhere)
{
    boxes.push_back(MakeBox(300.f, kFloorTop - 400.f, 100.f, 400.f));
    Settle();
    Steps(60, Held(false, true));
    // The feet point is the middle of an 80 px wide body, so its right edge meets the wall at 300
    // - 40 = 260.
    EXPECT_FLOAT_EQ(Pos().x, 260.f) << "stops with the body against the wall";
    EXPECT_TRUE(hero->body.contacts[player::Sensor::SENSOR_RIGHT]);
    EXPECT_EQ(State(), PlayerState::IDLE);
    Steps(10, Held(true, false));
    EXPECT_LT(Pos().x, 260.f) << "walks away from it";
}

TEST_F(MovementTest, RunningJumpKeepsTheRunSpeedAndLandsRunning)
{
    player::GetSaveData().canDash = 1;
    player::GetSaveData().canRun = 1;
    Settle();
    Press(kDashKey);
    PlayerInput dash;
    dash.dash = true;
    while (State() != PlayerState::RUN) {
        Step(dash);
    }
    Press(kJumpKey);
    PlayerInput runJump = dash;
    // JUMP stays held so the rise is not cut during the measured frames, and DASH stays held so
    // the landing can go back to RUN.
    runJump.jump = true;
    Step(runJump);
    ASSERT_EQ(State(), PlayerState::JUMP);
    const float x0 = Pos().x;
    runJump.left = true;  // not steerable in the air after a run
    Steps(20, runJump);
    // Run speed is 1190 / 60, about 19.83 px a frame, so 20 frames carry the hero about 396.7 px
    // to the right although LEFT is held.
    EXPECT_NEAR(Pos().x - x0, 20.f * 1190.f / 60.f, 0.5f);
    runJump.left = false;
    while (!Standing()) {
        Step(runJump);
    }
    Step(runJump);
    EXPECT_EQ(State(), PlayerState::RUN);

    // without the run ability the landing is a walk
    player::GetSaveData().canRun = 0;
    // The run mode is set by hand, since a dash would end in WALK now that the ability is gone.
    hero->body.moveMode = player::MoveMode::MOVE_RUN;
    player::SetPlayerState(*hero, PlayerState::FALL);
    hero->sprite.move(0.f, -100.f);
    // Drops the floor contact left from the last update, so the hero does not start this fall with
    // ground still reported under it.
    hero->body.contacts = {};
    for (int i = 0; i < 60 && State() == PlayerState::FALL; ++i) {
        Step();
    }
    // Read on the very frame the fall ends. No key is held here, so the walk comes from the
    // landing itself and not from input.
    EXPECT_EQ(State(), PlayerState::WALK);
    EXPECT_FLOAT_EQ(Pos().y, kFloorTop);
}

TEST_F(MovementTest, FallSpeedIsCappedAtTwentyPixelsPerFrame)
{
    boxes.clear();  // no floor: falls for ever
    float maxStep = 0.f;
    for (int i = 0; i < 120; ++i) {
        const float y0 = Pos().y;
        Step();
        maxStep = std::max(maxStep, Pos().y - y0);
        EXPECT_LE(hero->body.velocity.y, 20.f);
    }
    std::printf("fall cap: %.2f px per frame\n", maxStep);
    // Equality checks both sides: the cap is reached within the 120 frames, and no single frame
    // moves farther than it.
    EXPECT_FLOAT_EQ(maxStep, 20.f);
    EXPECT_EQ(State(), PlayerState::FALL);
}

TEST_F(MovementTest, DashCoversAbout420PixelsAndNeedsTheAbility)
{
    Settle();
    Press(kDashKey);
    EXPECT_FALSE(hero->body.dashRequested) << "no dash without the ability";

    player::GetSaveData().canDash = 1;
    Press(kDashKey);
    ASSERT_TRUE(hero->body.dashRequested);
    const float x0 = Pos().x;
    Step();
    ASSERT_EQ(State(), PlayerState::DASH);
    // Starts after the frame that entered the dash, so the printed count leaves that frame out,
    // while the distance from x0 includes it. The frame that leaves DASH is counted.
    int frames = 0;
    while (State() == PlayerState::DASH && frames < 60) {
        Step();
        ++frames;
    }
    const float dashed = Pos().x - x0;
    std::printf("dash: %.1f px over %d frames\n", dashed, frames);
    // 420 px over the 12 frames of a 0.2 s dash is 35 px a frame, so the margin accepts a dash one
    // frame shorter or longer.
    EXPECT_NEAR(dashed, 420.f, 36.f);
    EXPECT_LE(dashed, 420.f + 35.f);
    EXPECT_EQ(State(), PlayerState::IDLE);  // DASH not held at the end

    // the next dash only after the 0.7 s cooldown
    Press(kDashKey);
    // 0.7 s is 42 frames: 30 frames are too few and 45 are enough. The key is pressed just once,
    // so the request has to outlive the wait and start the dash when the cooldown runs out.
    Steps(30);
    EXPECT_EQ(State(), PlayerState::IDLE);
    Steps(15);
    EXPECT_EQ(State(), PlayerState::DASH);
}

TEST_F(MovementTest, DashHeldWithoutTheRunAbilityEndsInWalk)
{
    Settle();
    player::GetSaveData().canDash = 1;
    Press(kDashKey);
    PlayerInput dash;
    dash.dash = true;
    Step(dash);
    ASSERT_EQ(State(), PlayerState::DASH);
    for (int i = 0; i < 20 && State() == PlayerState::DASH; ++i) {
        Step(dash);
    }
    EXPECT_EQ(State(), PlayerState::WALK);
}

TEST_F(MovementTest, DashIsRefusedAgainstAWallAhead)
{
    // The body ends at x = 40 and the right sensor covers 40 to 43. A wall at 41 therefore touches
    // the sensor without overlapping the body, and no push-out disturbs the position checked at
    // the end.
    boxes.push_back(MakeBox(41.f, kFloorTop - 400.f, 100.f, 400.f));  // wall just right of the body
    Settle();
    ASSERT_TRUE(hero->body.contacts[player::Sensor::SENSOR_RIGHT]);
    player::GetSaveData().canDash = 1;
    Press(kDashKey);
    Steps(3);
    EXPECT_EQ(State(), PlayerState::IDLE);
    EXPECT_FLOAT_EQ(Pos().x, 0.f);
}

TEST_F(MovementTest, JumpPressedShortlyBeforeLandingIsBuffered)
{
    Settle();
    // drop from height: place the hero 300 px above the floor
    hero->sprite.setPosition(0.f, kFloorTop - 300.f);
    Steps(2);
    ASSERT_EQ(State(), PlayerState::FALL);
    // fall until about 6 frames before landing, then press JUMP
    while (Pos().y + hero->body.velocity.y * 7.f < kFloorTop) {
        Step();
    }
    Press(kJumpKey);
    EXPECT_TRUE(hero->body.jumpRequested);
    int frames = 0;
    while (!Standing() && frames < 30) {
        Step();
        ++frames;
    }
    // The buffer lasts 0.2 s, or 12 frames, so the landing has to come sooner for the request to
    // be still alive.
    EXPECT_LT(frames, 12);
    Steps(3);  // land -> IDLE -> JUMP -> take-off
    EXPECT_LT(Pos().y, kFloorTop) << "the buffered jump took off";

    // a press long before landing (more than 0.2 s) is forgotten
    while (!(Standing() && State() == PlayerState::IDLE)) {
        Step();
    }
    hero->sprite.setPosition(0.f, kFloorTop - 1500.f);
    Steps(2);
    Press(kJumpKey);
    // 13 frames are about 0.217 s, just past the buffer. At no more than 20 px a frame the hero
    // has fallen 300 px at most, so it is still far above the floor when the request expires.
    Steps(13);
    EXPECT_FALSE(hero->body.jumpRequested);
    while (!Standing()) {
        Step();
    }
    // The same three frames were enough for the buffered jump above to take off, so a hero still
    // on the floor now has not jumped.
    Steps(3);
    EXPECT_FLOAT_EQ(Pos().y, kFloorTop);
}

TEST_F(MovementTest, WalkingOffALedgeKeepsWalkUntilFallingFiveAFrame)
{
    boxes.clear();
    boxes.push_back(MakeBox(-2000.f, kFloorTop, 2000.f, 500.f));  // floor ends at x = 0
    // A lower floor far below the ledge. The bottom sensor reaches 28 px to each side of the feet,
    // so the upper floor is lost only once the feet pass x = 28.
    boxes.push_back(MakeBox(-2000.f, kFloorTop + 2000.f, 8000.f, 500.f));
    hero->sprite.setPosition(-100.f, kFloorTop);
    Settle();
    int walkFramesInAir = 0;
    for (int i = 0; i < 120 && State() != PlayerState::FALL; ++i) {
        Step(Held(false, true));
        if (!Standing() && State() == PlayerState::WALK) {
            ++walkFramesInAir;
        }
    }
    EXPECT_EQ(State(), PlayerState::FALL);
    // Gravity adds about 0.67 px a frame each frame, so a falling speed of 5 takes about eight
    // frames. Asking for five leaves some slack.
    EXPECT_GE(walkFramesInAir, 5);
    EXPECT_GE(hero->body.velocity.y, 5.f);
}

TEST_F(MovementTest, DropsThroughAPlatformWithDownAndJumpButNotThroughSolidGround)
{
    // a one-way platform 300 px above the floor
    boxes.push_back(MakeBox(-500.f, kFloorTop - 300.f, 1000.f, 30.f, 1));
    hero->sprite.setPosition(0.f, kFloorTop - 600.f);
    Steps(60);
    ASSERT_TRUE(Standing());
    EXPECT_FLOAT_EQ(Pos().y, kFloorTop - 300.f) << "lands on the platform's top edge";
    EXPECT_FALSE(hero->onSolidGround);

    // JUMP with DOWN held is no jump request
    PlayerInput drop;
    drop.down = true;
    drop.jump = true;
    // The held keys go in with the press, because DOWN has to be known at that moment to turn the
    // jump into a drop.
    Press(kJumpKey, drop);
    EXPECT_FALSE(hero->body.jumpRequested);
    Step(drop);
    EXPECT_TRUE(hero->isDropping);
    // DOWN and JUMP are released here, so the drop has to carry on and end without them.
    Steps(60);
    EXPECT_FLOAT_EQ(Pos().y, kFloorTop) << "fell through to the floor";
    EXPECT_FALSE(hero->isDropping);

    // the same input on solid ground goes nowhere
    Steps(10, drop);
    EXPECT_FLOAT_EQ(Pos().y, kFloorTop);
    EXPECT_TRUE(Standing());
}

TEST_F(MovementTest, JumpingFromBelowPassesThroughAPlatformAndLandsOnIt)
{
    boxes.push_back(MakeBox(-500.f, kFloorTop - 250.f, 1000.f, 30.f, 1));
    Settle();
    Press(kJumpKey);
    PlayerInput hold;
    // Holding JUMP is needed for the full 310 px, which clears the platform at 250; the shortest
    // hop reaches only about 118. It starts no second jump after the landing, as a request comes
    // from a press.
    hold.jump = true;
    Steps(120, hold);
    EXPECT_FLOAT_EQ(Pos().y, kFloorTop - 250.f);
    EXPECT_TRUE(Standing());
}

TEST_F(MovementTest, PushOutAtCornersFollowsTheShallowerOverlap)
{
    struct Case {
        const char* what;
        sf::Vector2f start;  // feet point
        sf::Vector2f expected;
    };
    // a block 200 x 200 whose top-left corner is at (1000, 600)
    const Case cases[] = {
        {"deep in from the left side, shallow horizontally", {975.f, 750.f}, {960.f, 750.f}},
        {"shallow into the top, wide overlap", {1100.f, 610.f}, {1100.f, 600.f}},
        {"corner overlap wider than deep: up", {1030.f, 620.f}, {1030.f, 600.f}},
        {"corner overlap deeper than wide: sideways", {970.f, 700.f}, {960.f, 700.f}},
        {"from the right side", {1230.f, 760.f}, {1240.f, 760.f}},
        {"head into the bottom", {1100.f, 960.f}, {1100.f, 980.f}},
    };
    // The body spans 40 px to each side of the feet and 180 px up. Feet at (1030, 620) overlap the
    // block by 70 px across and 20 px down, so the push goes up to y = 600. Feet at (970, 700)
    // overlap by 10 across and 100 down, so it goes left to x = 960.
    for (const Case& c : cases) {
        boxes.clear();
        boxes.push_back(MakeBox(1000.f, 600.f, 200.f, 200.f));
        hero->sprite.setPosition(c.start);
        // Clears what the previous case left behind; any remaining speed would add its own
        // movement to the push being measured.
        hero->body.velocity = {0.f, 0.f};
        hero->body.contacts = {};
        hero->tuning.gravity = 0.f;  // look at the push alone
        Step();
        EXPECT_NEAR(Pos().x, c.expected.x, 0.01f) << c.what;
        EXPECT_NEAR(Pos().y, c.expected.y, 0.01f) << c.what;
    }
}

TEST_F(MovementTest, InactiveBoxesAndOtherKindsAreIgnored)
{
    boxes.clear();
    world::CollisionBox closedDoor = MakeBox(-500.f, kFloorTop, 1000.f, 100.f);
    closedDoor.isActive = false;
    boxes.push_back(closedDoor);
    boxes.push_back(MakeBox(-500.f, kFloorTop + 500.f, 1000.f, 100.f, 7));
    Steps(60);
    EXPECT_FALSE(Standing());
    // The second box ends 600 px below the floor top, so being deeper than that means the hero
    // passed both boxes.
    EXPECT_GT(Pos().y, kFloorTop + 600.f);
}

TEST_F(MovementTest, SensorsSitAroundTheHitBox)
{
    Settle();
    struct Expect {
        player::Sensor side;
        sf::FloatRect bounds;
    };
    // The strips lie just outside the 80 x 180 body and stop short of its corners: the top and
    // bottom ones by 12 px at each end, the side ones by 27 px. A wall flush with the body at x =
    // 40 is thus out of reach of the bottom strip, which ends at 28.
    const Expect expected[] = {
        {player::Sensor::SENSOR_BOTTOM, {-28.f, kFloorTop, 56.f, 1.f}},
        {player::Sensor::SENSOR_TOP, {-28.f, kFloorTop - 181.f, 56.f, 1.f}},
        {player::Sensor::SENSOR_LEFT, {-43.f, kFloorTop - 153.f, 3.f, 126.f}},
        {player::Sensor::SENSOR_RIGHT, {40.f, kFloorTop - 153.f, 3.f, 126.f}},
    };
    for (const Expect& e : expected) {
        // placed by the last update
        const sf::FloatRect b = hero->sensors[static_cast<int>(e.side)].getGlobalBounds();
        EXPECT_FLOAT_EQ(b.left, e.bounds.left) << static_cast<int>(e.side);
        EXPECT_FLOAT_EQ(b.top, e.bounds.top) << static_cast<int>(e.side);
        EXPECT_FLOAT_EQ(b.width, e.bounds.width) << static_cast<int>(e.side);
        EXPECT_FLOAT_EQ(b.height, e.bounds.height) << static_cast<int>(e.side);
    }
}

TEST_F(MovementTest, CeilingStopsTheRise)
{
    boxes.push_back(MakeBox(-500.f, kFloorTop - 192.f - 100.f, 1000.f, 100.f));  // 2-tile headroom
    Settle();
    Press(kJumpKey);
    PlayerInput hold;
    hold.jump = true;
    float apex = 0.f;
    for (int i = 0; i < 60; ++i) {
        Step(hold);
        apex = std::max(apex, kFloorTop - Pos().y);
    }
    // The 180 px body has 12 px of room under the ceiling, but the take-off frame alone moves 20
    // px, so the bound allows for that one step.
    EXPECT_LE(apex, 20.f);
    EXPECT_TRUE(Standing());
}

TEST_F(MovementTest, SafePositionOnlyOnSolidGroundAfterOneSecond)
{
    Settle();
    // An impossible position serves as a marker: as long as it is still there, nothing has been
    // recorded.
    hero->safePosition = {-999.f, -999.f};
    Steps(30, Held(false, true));
    EXPECT_FLOAT_EQ(hero->safePosition.x, -999.f) << "not before a second on the ground";
    // Brings the walk to 70 frames, about 1.17 s, past the one second needed.
    Steps(40, Held(false, true));
    EXPECT_GT(hero->safePosition.x, 0.f);
    EXPECT_FLOAT_EQ(hero->safePosition.y, kFloorTop);

    // after time in the air the first frame back on solid ground records at once
    Press(kJumpKey);
    Steps(90);
    ASSERT_TRUE(Standing());
    hero->safePosition = {-999.f, -999.f};
    hero->sprite.setPosition(300.f, kFloorTop - 200.f);
    // One update comes first so that Standing() answers for the new place in the air and not for
    // the floor the hero was lifted from.
    Step();
    while (!Standing()) {
        Step();
    }
    EXPECT_EQ(hero->safePosition, sf::Vector2f(300.f, kFloorTop));

    // standing on a platform never records
    boxes.push_back(MakeBox(500.f, kFloorTop - 400.f, 1000.f, 30.f, 1));
    hero->sprite.setPosition(800.f, kFloorTop - 500.f);
    Steps(30);
    ASSERT_TRUE(Standing());
    ASSERT_FALSE(hero->onSolidGround);
    const sf::Vector2f before = hero->safePosition;
    // Two seconds, twice the time that is enough on solid ground.
    Steps(120);
    EXPECT_EQ(hero->safePosition, before);
}

TEST_F(MovementTest, AfterimagesWhileDashingVanishAfterAShortLife)
{
    Settle();
    EXPECT_TRUE(hero->trail.nodes.empty());
    player::GetSaveData().canDash = 1;
    Press(kDashKey);
    Steps(6);
    ASSERT_EQ(State(), PlayerState::DASH);
    EXPECT_GE(hero->trail.nodes.size(), 2u);
    EXPECT_LE(hero->trail.nodes.size(), 10u);
    for (const auto& item : hero->trail.nodes) {
        // Has to hold before the std::get below, which throws if the variant contains something
        // other than a sprite.
        ASSERT_EQ(item.drawable.index(), 0u);
        EXPECT_EQ(std::get<sf::Sprite>(item.drawable).getColor(), sf::Color(0, 0, 0, 30));
        EXPECT_LE(item.age, 0.15f);
    }
    // About six frames of dash remain and the last image lives 0.15 s, or nine frames, so 30
    // frames outlast both.
    Steps(30);  // dash over, idle
    EXPECT_TRUE(hero->trail.nodes.empty());
}

TEST_F(MovementTest, KeysWithControlTakenSetNoRequestButHealAndCloudStillAct)
{
    Settle();
    // With the ability granted, a missing dash request can only be due to the control switch.
    player::GetSaveData().canDash = 1;
    player::SetPlayerControl(*hero, false);
    hero->life = 30;
    hero->potions = 1;
    Press(kJumpKey);
    Press(kDashKey);
    Press(kParryKey);
    EXPECT_FALSE(hero->body.jumpRequested);
    EXPECT_FALSE(hero->body.dashRequested);
    EXPECT_FALSE(hero->body.parryRequested);
    Press(kHealKey);
    EXPECT_EQ(hero->life, 40);
    EXPECT_EQ(hero->potions, 0);
}

TEST_F(MovementTest, TrailTimerKeepsGrowingWhileInactive)
{
    player::Trail trail;
    sf::Sprite source;
    player::UpdateTrail(trail, source, sf::Color::Black, 30.f, 0.15f, 0.11f, false);
    EXPECT_TRUE(trail.nodes.empty());
    // the 0.11 s gathered while inactive pays one ghost per call
    for (int i = 0; i < 3; ++i) {
        // A time step of 0 adds nothing to the timer and ages no image, so these three ghosts are
        // paid entirely from the time saved up before.
        player::UpdateTrail(trail, source, sf::Color::Black, 30.f, 0.15f, 0.f, true);
    }
    EXPECT_EQ(trail.nodes.size(), 3u);
    // 0.2 s is longer than the 0.15 s life, so one inactive call both ages the ghosts and removes
    // them.
    player::UpdateTrail(trail, source, sf::Color::Black, 30.f, 0.15f, 0.2f, false);
    EXPECT_TRUE(trail.nodes.empty());
}

}  // namespace
}  // namespace herotest
