// The King: his AnimData file, his rests and walks, every branch of his
// choice of blows, the tempo of the sword, the dash, the leap, his boxes, the
// damage frames, the registry's answers, his reward, death and music.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include "../enemies/EnemyFixtures.hpp"
#include "KingFixture.hpp"
#include "enemies/Trash.hpp"
#include "objects/Coins.hpp"

namespace {

using enemies::EnemyKind;
using enemies::KingState;
using enemies::Tell;
using kingfix::kDt;
using kingfix::HeroAt;
using kingfix::Show;

// Margin for comparing float positions, in pixels. At 4700, the largest coordinate compared here,
// neighbouring floats lie about 0.0005 apart, so a thousandth leaves room for a rounding step or
// two while a wrong speed or a missed update still shows.
constexpr float kEps = 1e-3f;

// gtest builds a fresh object for each test, so a test starts with an arena, empty enemy lists and
// no scripted rolls. SetUp makes the room first because the Kings are added to its container by
// id.
class KingTest : public testing::Test {
protected:
    void SetUp() override
    {
        kingfix::MakeArena();
        enemies::LoadEnemyAssets();  // empty lists, the blood pool
    }
    void TearDown() override
    {
        enemies::DestroyEnemies();
        world::room.reset();
    }

    // Built before SetUp and destroyed after TearDown, so the scripted source is in place for the
    // whole life of a test's Kings. A draw from an empty queue fails the test; checking Empty() at
    // the end catches the opposite case, a roll that was expected but not drawn.
    kingfix::ScriptedRolls rolls;
};

// Uses EXPECT and not ASSERT, so a wrong box reports all its bad edges in one run. The failure
// lines point here and not at the caller, which is why looping callers set a SCOPED_TRACE first.
void ExpectRect(const sf::FloatRect& r, float l, float t, float w, float h)
{
    EXPECT_NEAR(r.left, l, kEps);
    EXPECT_NEAR(r.top, t, kEps);
    EXPECT_NEAR(r.width, w, kEps);
    EXPECT_NEAR(r.height, h, kEps);
}

// ---- the AnimData file ----

class KingAnimDataTest : public testing::Test {
protected:
    // Removing a file that does not exist is not an error for std::filesystem::remove, so a test
    // that wrote nothing can share this clean-up.
    void TearDown() override { std::filesystem::remove(path); }
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the reader opens the file.
    void Write(const std::string& text) { std::ofstream(path) << text; }
    // one file per process and test: ctest runs these cases side by side
    std::string path = (std::filesystem::temp_directory_path() /
                        ("KingAnimDataTest-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt"))
                           .string();
};

TEST_F(KingAnimDataTest, ReadsEveryRowAndTheJumpFramesWithoutTheColonAfterFallFrame)
{
    // The three blow rows carry extra frame numbers after the rate. "Fall Frame 5" has no colon,
    // and the reader must still take the 5 and go on to the damage frame behind it.
    Write("size : (192,144)\nfirst Frame Position : (4,8)\n\n"
          "IDLE | NbFrame : 6 / FrameRate : 6\n"
          "WALK | NbFrame : 16 / FrameRate : 12\n"
          "ATTACK | NbFrame : 8 / FrameRate : 12 / Damage Frame : 5\n"
          "DASH ATTACK | NbFrame : 6 / FrameRate : 12 / Dash Frame : 3\n"
          "JUMP ATTACK | NbFrame : 9 / FrameRate : 10 / Jump Frame : 3 / Fall Frame 5 / Damage Frame : 7\n"
          "DEAD | NbFrame : 8 / FrameRate : 8\n");
    enemies::KingAnimData data;
    ASSERT_TRUE(enemies::ReadKingAnimData(path, data));
    EXPECT_EQ(data.frameSize, sf::Vector2i(192, 144));
    EXPECT_EQ(data.firstFrame, sf::Vector2i(4, 8));
    // Both arrays follow the order of the rows, which is also the order of KingState: idle, walk,
    // sword, dash, leap, dead. The state's number indexes them and the clips directly.
    EXPECT_EQ(data.frameCounts, (std::array<int, 6>{6, 16, 8, 6, 9, 8}));
    EXPECT_EQ(data.frameRates, (std::array<int, 6>{6, 12, 12, 12, 10, 8}));
    EXPECT_EQ(data.attackDamageFrame, 5);
    EXPECT_EQ(data.dashFrame, 3);
    EXPECT_EQ(data.jumpFrame, 3);
    EXPECT_EQ(data.fallFrame, 5);
    EXPECT_EQ(data.jumpDamageFrame, 7);
}

TEST_F(KingAnimDataTest, AWrongLabelStopsTheReadingAndUnreadExtrasKeepTheirLastValues)
{
    // "ATTACK" misspelt on the dash row: that row and every later one stay
    // unread (white space in a label may be missing, letters may not)
    Write("size : (100,50)\nfirst Frame Position : (0,0)\n"
          "IDLE | NbFrame : 6 / FrameRate : 6\n"
          "WALK | NbFrame : 16 / FrameRate : 12\n"
          "ATTACK | NbFrame : 8 / FrameRate : 12 / Damage Frame : 4\n"
          "DASH ATACK | NbFrame : 6 / FrameRate : 12 / Dash Frame : 3\n"
          "JUMP ATTACK | NbFrame : 9 / FrameRate : 10 / Jump Frame : 3 / Fall Frame 5 / Damage Frame : 7\n");
    enemies::KingAnimData data = kingfix::KingData();  // what an earlier read left
    // Ones in place of the fixture's counts make the result readable: a row that was read shows
    // its number from the text, and a row that was not reached shows 0 and not a leftover 1. So
    // the reader clears counts and rates before it starts, but not the damage, dash, jump and fall
    // frames.
    data.frameCounts = {1, 1, 1, 1, 1, 1};
    // A wrong label still gives true. A caller that needs to know whether a row was read has to
    // look at its frame count, which stays 0 otherwise.
    ASSERT_TRUE(enemies::ReadKingAnimData(path, data));
    EXPECT_EQ(data.frameSize, sf::Vector2i(100, 50));
    EXPECT_EQ(data.frameCounts, (std::array<int, 6>{6, 16, 8, 0, 0, 0}));
    EXPECT_EQ(data.frameRates, (std::array<int, 6>{6, 12, 12, 0, 0, 0}));
    EXPECT_EQ(data.attackDamageFrame, 4);
    EXPECT_EQ(data.dashFrame, 3);  // the fixture's values, untouched
    EXPECT_EQ(data.jumpFrame, 3);
    EXPECT_EQ(data.fallFrame, 5);
    EXPECT_EQ(data.jumpDamageFrame, 7);
}

TEST_F(KingAnimDataTest, AMissingFileIsSilentAndLeavesTheDataAlone)
{
    enemies::KingAnimData data = kingfix::KingData();
    // The capture has to surround the call alone, and GetCapturedStdout ends it. It sees standard
    // output only, so a message on standard error would pass unnoticed.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(enemies::ReadKingAnimData(path + ".absent", data));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(data.frameCounts[1], 16);
}

// ---- rests and walks ----

TEST_F(KingTest, WaitsFourSecondsAfterHisCreationThenLaterRestsLastPointEight)
{
    enemies::King& king = kingfix::AddKingAt(2000.f);
    const sf::Vector2f hero = HeroAt(1900.f);  // right in front of him
    // 0.25 is exact in binary, so sixteen steps make exactly 4 s: fifteen leave him at 3.75 s,
    // still resting, and the next one ends the wait. The roll queue is empty meanwhile, so a draw
    // made during the rest would fail the test.
    for (int i = 0; i < 15; ++i) {  // 3.75 s
        enemies::UpdateEnemy(king, 0.25f, hero);
        ASSERT_EQ(king.body.state, KingState::IDLE) << "after " << (i + 1) * 0.25f << " s";
    }
    rolls.Push({10});  // walkRoll
    enemies::UpdateEnemy(king, 0.25f, hero);
    ASSERT_EQ(king.body.state, KingState::WALK);
    EXPECT_EQ(king.walkRoll, 10);
    // The rest timer must be back at zero when he leaves the rest, or the next rest would start
    // with time already on it and end early.
    EXPECT_FLOAT_EQ(king.idleTimer.elapsed, 0.f);

    // a rest after a blow: the 4 s are not waited again, 0.8 s are
    Show(king, KingState::ATTACK, 8);
    // Set after Show, because entering the state restarts the clip. The flag stands for the end of
    // the blow, which makes the brain choose what follows without the eight frames being played.
    king.clips[static_cast<int>(KingState::ATTACK)].isFinished = true;
    rolls.Push({99});  // no second blow
    enemies::UpdateKingBrain(king, kDt, hero);
    ASSERT_EQ(king.body.state, KingState::IDLE);
    // Three steps make 0.75 s, just short of the 0.8 s rest; the fourth makes 1 s and ends it. No
    // roll is queued until then.
    for (int i = 0; i < 3; ++i) {
        enemies::UpdateKingBrain(king, 0.25f, hero);
        EXPECT_EQ(king.body.state, KingState::IDLE);
    }
    rolls.Push({50});
    enemies::UpdateKingBrain(king, 0.25f, hero);
    EXPECT_EQ(king.body.state, KingState::WALK);
    EXPECT_TRUE(rolls.Empty());
}

TEST_F(KingTest, WalksInTwoStridesPerCycleAndEachStrideEndsWithOneStep)
{
    enemies::King& king = kingfix::AddKingAt(2000.f);
    kingfix::GiveFakeSound(king.walkSound, false);
    // The stride frames number nine, 1 to 4 and 9 to 13, and move him 50 px each, so he ends the
    // loop at 1550. That is still 550 px from the hero, well outside the 120 px at which he would
    // open with the sword.
    const sf::Vector2f hero = HeroAt(1000.f);  // far to his left: he keeps walking
    int steps = 0;
    for (int f = 1; f <= 16; ++f) {
        SCOPED_TRACE(f);
        // This enters WALK again on every pass, yet the step sound armed on frame 4 is still
        // played on frame 5. Entering the state must therefore leave footstepArmed as it is, and
        // must not draw a roll, since none is queued.
        Show(king, KingState::WALK, f);
        const float x0 = king.body.sprite.getPosition().x;
        const int sounds0 = king.walkSound.count();
        enemies::UpdateKingBrain(king, 0.1f, hero);
        // A step of 0.1 s at 500 px/s gives the 50 px. Striding arms the footstep; the first frame
        // without a stride plays it and disarms it, which gives one sound on frame 5, one on frame
        // 14 and none on the other still frames.
        const bool strides = (f >= 1 && f <= 4) || (f >= 9 && f <= 13);
        EXPECT_NEAR(king.body.sprite.getPosition().x, strides ? x0 - 50.f : x0, kEps);
        EXPECT_EQ(king.footstepArmed, strides);
        steps += king.walkSound.count() - sounds0;
        // the step lands on the first frame after each stride
        EXPECT_EQ(king.walkSound.count() - sounds0, (f == 5 || f == 14) ? 1 : 0);
        EXPECT_EQ(king.body.state, KingState::WALK);
    }
    EXPECT_EQ(steps, 2);
    EXPECT_GT(king.body.sprite.getScale().x, 0.f);  // faces the hero on his left

    // with the hero on his right he turns and strides the other way
    Show(king, KingState::WALK, 2);
    const float x0 = king.body.sprite.getPosition().x;
    enemies::UpdateKingBrain(king, 0.1f, HeroAt(3000.f));
    EXPECT_NEAR(king.body.sprite.getPosition().x, x0 + 50.f, kEps);
    // The sheet shows him facing left, so a positive x scale means left and a negative one right.
    // The facing tests in this suite read the sign this way.
    EXPECT_LT(king.body.sprite.getScale().x, 0.f);
}

// ---- his choices ----

TEST_F(KingTest, OpensWithASwordBlowOnlyOnceTheHeroIsCloserThanTwoBodyWidths)
{
    enemies::King& king = kingfix::AddKingAt(2000.f);
    Show(king, KingState::WALK, 6);
    king.walkRoll = 99;  // a roll that would later mean dash or leap
    // The distances below depend on this width: two bodies of 60 px put the limit at 120 px, and
    // 121 and 119 stand on either side of it. If the fixture's frame size changes, this stops the
    // test before the distances mislead.
    ASSERT_NEAR(enemies::GetHitBox(king).width, 60.f, kEps);

    // No roll is queued here, so this also shows that staying in the walk draws nothing.
    enemies::ChooseKingAction(king, HeroAt(2000.f - 121.f));
    EXPECT_EQ(king.body.state, KingState::WALK);
    EXPECT_FALSE(king.hasAttacked);

    rolls.Push({0});  // the tempo
    enemies::ChooseKingAction(king, HeroAt(2000.f - 119.f));
    EXPECT_EQ(king.body.state, KingState::ATTACK);
    EXPECT_TRUE(king.hasAttacked);
    // An opening blow leaves the combo count at 0; the blows that follow the sword or the dash
    // raise it.
    EXPECT_EQ(king.comboCount, 0);
    EXPECT_TRUE(rolls.Empty());
}

// walkRoll is written into the King, since it is drawn when the walk begins and not when he
// chooses. The rolls list holds what the choice itself must draw, in order, and the distance puts
// the hero to his right.
struct WalkCase {
    const char* name;
    int walkRoll;
    float distance;
    std::vector<int> rolls;
    KingState expected;
};

TEST_F(KingTest, LaterWalksTurnIntoADashOrALeapByDistance)
{
    // A walk roll below 40 means the sword and waits until the hero is near; from 40 up it means
    // dash or leap. Beyond 2500 px he leaps and closer he dashes, except within one body width, 60
    // px here, where a further roll decides: 7 is odd and gives the dash, 8 is even and gives the
    // leap. The 1 in the sword row is its tempo roll.
    const WalkCase cases[] = {
        {"far away: leap", 40, 3000.f, {}, KingState::JUMP_ATTACK},
        {"just inside 2500: dash", 99, 2499.f, {}, KingState::DASH_ATTACK},
        {"100 px with w = 60: dash", 40, 100.f, {}, KingState::DASH_ATTACK},
        {"within w, odd roll: dash", 40, 50.f, {7}, KingState::DASH_ATTACK},
        {"within w, even roll: leap", 40, 50.f, {8}, KingState::JUMP_ATTACK},
        {"roll 39 near: sword", 39, 100.f, {1}, KingState::ATTACK},
        {"roll 39 far: keeps walking", 39, 500.f, {}, KingState::WALK},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the list leaves a single new King per case. The reference from the previous
        // pass is dead after this, so the King is fetched again below.
        enemies::ClearEnemyList<enemies::King>();
        enemies::King& king = kingfix::AddKingAt(2000.f);
        Show(king, KingState::WALK, 6);
        king.walkRoll = c.walkRoll;
        // Without this he would be on his first choice, which ignores walkRoll and knows only the
        // sword.
        king.hasAttacked = true;
        // A count other than 0 shows that a blow begun from a walk neither resets nor raises the
        // combo.
        king.comboCount = 1;
        for (int r : c.rolls)
            rolls.Push({r});
        enemies::ChooseKingAction(king, HeroAt(2000.f + c.distance));
        EXPECT_EQ(king.body.state, c.expected);
        EXPECT_EQ(king.comboCount, 1);
        EXPECT_TRUE(rolls.Empty());
    }
}

// With more than half his life the sword keeps its full tempo (one rhythm to
// learn, the roll drawn all the same); in his second phase it is drawn
// afresh: full, 80 % or 60 % of the rate.
TEST_F(KingTest, TheSwordKeepsOneTempoInTheFirstPhaseThenPlaysAtFullEightyOrSixtyPercent)
{
    struct Case {
        int life;
        int roll;
        unsigned rate;
    };
    // His full life is 30 and the first phase needs more than half, so 16 is still in it and 15 is
    // not. The roll is taken modulo 3: 5 gives 2 and 301 gives 1. From the rate of 12, 80 % is 9.6
    // and 60 % is 7.2, and the clip gets them rounded up, as 10 and 8.
    const Case cases[] = {{30, 1, 12u}, {16, 2, 12u}, {15, 0, 12u}, {15, 1, 10u}, {15, 2, 8u}, {10, 5, 8u}, {1, 301, 10u}};
    for (const Case& c : cases) {
        // The trace packs both inputs into one number: 15002 is life 15 with roll 2, and 1301 is
        // life 1 with roll 301.
        SCOPED_TRACE(c.life * 1000 + c.roll);
        enemies::ClearEnemyList<enemies::King>();
        enemies::King& king = kingfix::AddKingAt(2000.f);
        king.body.life = c.life;
        Show(king, KingState::WALK, 6);
        rolls.Push({c.roll});
        // At 50 px a new King opens with the sword whatever his walkRoll is, so the queued roll
        // can only be the tempo.
        enemies::ChooseKingAction(king, HeroAt(1950.f));
        ASSERT_EQ(king.body.state, KingState::ATTACK);
        EXPECT_EQ(king.clips[static_cast<int>(KingState::ATTACK)].frameRate, c.rate);
        EXPECT_TRUE(rolls.Empty()) << "the tempo roll is drawn in both phases";
    }
}

// One choice made at the end of a blow: the blow just done, the combo count before it, how far
// away the hero is, and the rolls in the order they are drawn. expectedCombo is the count after
// the choice.
struct ChainCase {
    const char* name;
    KingState from;
    int comboCount;
    float distance;
    std::vector<int> rolls;
    KingState expected;
    int expectedCombo;
};

TEST_F(KingTest, EachBlowMakesTheNextOneLessLikely)
{
    // The first roll decides whether he goes on at all: below 70 at combo 0 and below 40 at combo
    // 1 after sword or dash, below 50 after a leap. The second picks the kind of blow and a third
    // may settle dash or leap. So {69, 49, 0} means go on, sword again, tempo, and the count rises
    // by 2; a dash or leap after the sword raises it by 1. Where a rest is certain the first roll
    // is drawn all the same.
    const ChainCase cases[] = {
        // after the sword
        {"sword, combo 0, r 69: sword again", KingState::ATTACK, 0, 100.f, {69, 49, 0}, KingState::ATTACK, 2},
        {"sword, combo 0, r 70: rest", KingState::ATTACK, 0, 100.f, {70}, KingState::IDLE, 0},
        {"sword, combo 1, r 39: sword again", KingState::ATTACK, 1, 100.f, {39, 0, 0}, KingState::ATTACK, 3},
        {"sword, combo 1, r 40: rest", KingState::ATTACK, 1, 100.f, {40}, KingState::IDLE, 0},
        {"sword, combo 2: always rest", KingState::ATTACK, 2, 100.f, {0}, KingState::IDLE, 0},
        {"sword, too far for another: dash", KingState::ATTACK, 0, 200.f, {0, 10, 54}, KingState::DASH_ATTACK, 1},
        {"sword, r2 50: leap", KingState::ATTACK, 0, 100.f, {0, 50, 55}, KingState::JUMP_ATTACK, 1},
        // after the dash
        {"dash, combo 0, r 69: dash again", KingState::DASH_ATTACK, 0, 100.f, {69, 49}, KingState::DASH_ATTACK, 1},
        {"dash, combo 0, r2 50: leap", KingState::DASH_ATTACK, 0, 100.f, {0, 50}, KingState::JUMP_ATTACK, 1},
        {"dash, combo 0, r 70: rest", KingState::DASH_ATTACK, 0, 100.f, {70}, KingState::IDLE, 0},
        {"dash, combo 1, r 39: leap", KingState::DASH_ATTACK, 1, 100.f, {39, 99}, KingState::JUMP_ATTACK, 2},
        {"dash, combo 2: always rest", KingState::DASH_ATTACK, 2, 100.f, {0}, KingState::IDLE, 0},
        // after the leap (the combo count does not change)
        {"leap, combo 0, r 49, r2 59: sword", KingState::JUMP_ATTACK, 0, 3000.f, {49, 59, 0}, KingState::ATTACK, 0},
        {"leap, r3 59: leap again", KingState::JUMP_ATTACK, 0, 100.f, {0, 60, 59}, KingState::JUMP_ATTACK, 0},
        {"leap, r3 60: dash", KingState::JUMP_ATTACK, 0, 100.f, {0, 60, 60}, KingState::DASH_ATTACK, 0},
        {"leap, combo 0, r 50: rest", KingState::JUMP_ATTACK, 0, 100.f, {50}, KingState::IDLE, 0},
        {"leap, combo 1: always rest", KingState::JUMP_ATTACK, 1, 100.f, {0}, KingState::IDLE, 0},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        enemies::ClearEnemyList<enemies::King>();
        enemies::King& king = kingfix::AddKingAt(2000.f);
        Show(king, c.from, 6);
        king.body.canHit = false;  // as after a blow that touched the hero
        king.comboCount = c.comboCount;
        king.hasAttacked = true;
        for (int r : c.rolls)
            rolls.Push({r});
        // Called directly, the choice does not wait for the clip to finish; that wait belongs to
        // UpdateKingBrain. Frame 6 is therefore as good as the last one here.
        enemies::ChooseKingAction(king, HeroAt(2000.f - c.distance));
        EXPECT_EQ(king.body.state, c.expected);
        // A rest puts the count back to 0, so the following walk starts a new chain with its full
        // chances.
        EXPECT_EQ(king.comboCount, c.expectedCombo);
        EXPECT_TRUE(rolls.Empty()) << "rolls left over";
        // every outcome enters a state: its clip restarts and the blow is armed
        EXPECT_EQ(king.clips[static_cast<int>(c.expected)].currentFrame, 0u);
        EXPECT_TRUE(king.body.canHit);
    }
}

TEST_F(KingTest, AFinishedSwordBlowChoosesAndReArmsItsSound)
{
    enemies::King& king = kingfix::AddKingAt(2000.f);
    kingfix::GiveFakeSound(king.attackSound, false);
    const sf::Vector2f hero = HeroAt(1900.f);

    // he keeps turning to the hero until the blow, then the blow sounds once
    Show(king, KingState::ATTACK, 4);
    // Frame 4 is the last before the fixture's damage frame 5, so he still turns to the hero, now
    // on his right.
    enemies::UpdateKingBrain(king, kDt, HeroAt(2100.f));
    EXPECT_LT(king.body.sprite.getScale().x, 0.f);
    Show(king, KingState::ATTACK, 5);
    enemies::UpdateKingBrain(king, kDt, hero);
    EXPECT_LT(king.body.sprite.getScale().x, 0.f);  // no more turning on the blow
    EXPECT_EQ(king.attackSound.count(), 1);
    EXPECT_FALSE(king.attackSoundArmed);
    // At 12 frames a second a frame lasts five updates of 1/60 s, so the brain sees the damage
    // frame several times. The disarmed flag keeps the sound from starting again on each of them.
    enemies::UpdateKingBrain(king, kDt, hero);
    EXPECT_EQ(king.attackSound.count(), 1);

    king.clips[static_cast<int>(KingState::ATTACK)].isFinished = true;
    rolls.Push({99});
    enemies::UpdateKingBrain(king, kDt, hero);
    EXPECT_EQ(king.body.state, KingState::IDLE);
    // Armed again when the blow ends; otherwise his next sword blow would be silent.
    EXPECT_TRUE(king.attackSoundArmed);
}

// ---- the dash ----

TEST_F(KingTest, TheDashCoversEightThousandPixelsPerSecondOfItsOneFrame)
{
    enemies::King& king = kingfix::AddKingAt(2000.f);
    Show(king, KingState::DASH_ATTACK, 2);
    enemies::UpdateKingBrain(king, 0.1f, HeroAt(2500.f));  // before the dash frame he aims
    EXPECT_LT(king.body.sprite.getScale().x, 0.f);
    EXPECT_FLOAT_EQ(king.body.sprite.getPosition().x, 2000.f);

    // Moves the clip by hand, because Show would enter the state again and begin a new blow
    // instead of carrying this one on.
    king.clips[static_cast<int>(KingState::DASH_ATTACK)].currentFrame = 2;  // frame 3, the dash
    enemies::UpdateKingBrain(king, 0.1f, HeroAt(1000.f));  // no turning now: he flies on
    // 8000 px/s for 0.1 s is 800 px. At the fixture's 10 frames a second the dash frame lasts just
    // that long, so this single step is the whole dash.
    EXPECT_NEAR(king.body.sprite.getPosition().x, 2800.f, kEps);
    EXPECT_LT(king.body.sprite.getScale().x, 0.f);

    king.clips[static_cast<int>(KingState::DASH_ATTACK)].currentFrame = 3;  // after it: still
    enemies::UpdateKingBrain(king, 0.1f, HeroAt(1000.f));
    EXPECT_NEAR(king.body.sprite.getPosition().x, 2800.f, kEps);
}

TEST_F(KingTest, TheArenaEdgeStopsTheDash)
{
    enemies::King& king = kingfix::AddKingAt(3900.f, /*facingRight=*/true);
    Show(king, KingState::DASH_ATTACK, 3);
    const sf::Vector2f hero = HeroAt(3500.f);
    enemies::UpdateEnemies(0.1f, hero);  // the dash carries him 800 px, past the edge
    // 3900 + 800 = 4700, with the arena ending at 4000: he stands outside for one update, because
    // the container check of that update came before the dash moved him.
    EXPECT_NEAR(king.body.sprite.getPosition().x, 4700.f, kEps);
    enemies::UpdateEnemies(0.1f, hero);  // the container holds him at its right edge
    const sf::FloatRect body = enemies::GetHitBox(king);
    // The edge holds his body box and not the sprite's position: with 60 px of body around his
    // middle he comes to rest at x = 3970.
    EXPECT_NEAR(body.left + body.width, kingfix::kArenaLeft + kingfix::kArenaWidth, kEps);
}

// ---- the leap ----

TEST_F(KingTest, TheLeapRisesOverTheHeroHangsAndDropsOntoHisOldPlace)
{
    enemies::King& king = kingfix::AddKingAt(2000.f);
    kingfix::GiveFakeSound(king.jumpAttackSound, false);
    Show(king, KingState::JUMP_ATTACK, 1);
    rolls.Push({99});  // the rest once the leap is over
    // y grows downwards, so the highest point of the leap is the smallest y seen.
    float top = kingfix::kFloorY;
    int framesAtTop = 0;
    int hurtingFrames = 0;
    bool done = false;
    // The limit of 300 updates, 5 s, only keeps a leap that never ends from hanging the test. It
    // normally stops when the scripted 99 sends him to rest.
    for (int i = 0; i < 300 && !done; ++i) {
        // the hero runs off after the crouch: the leap keeps its aim
        const int f = enemies::GetKingFrameNumber(king);
        // The frame is read before the update, so the brain sees the hero at 1700 during frames 1
        // and 2 and at 1200 from frame 3 on. Landing at 1700 then proves that the aim was fixed
        // before the jump.
        const sf::Vector2f hero = HeroAt(f < 3 ? 1700.f : 1200.f);
        enemies::UpdateEnemy(king, kDt, hero);
        const sf::Vector2f p = king.body.sprite.getPosition();
        top = std::min(top, p.y);
        if (std::fabs(p.y - (kingfix::kFloorY - enemies::kKingJumpHeight)) < kEps)
            ++framesAtTop;
        if (enemies::IsAttackActive(king)) {
            ++hurtingFrames;
            EXPECT_EQ(enemies::GetKingFrameNumber(king), 7);
            EXPECT_NEAR(p.y, kingfix::kFloorY, kEps);  // the blow lands on the ground
        }
        done = king.body.state == KingState::IDLE;
    }
    ASSERT_TRUE(done);
    EXPECT_NEAR(top, kingfix::kFloorY - 150.f, kEps);
    // Frame 4 lasts 0.1 s, six updates, and the hang another six. Asking for 11 of those 12 allows
    // for one lost to rounding at the change of frame.
    EXPECT_GE(framesAtTop, 11);  // frame 4 and the 0.1 s hang on frame 5
    EXPECT_TRUE(rolls.Empty());
    EXPECT_GT(hurtingFrames, 0);
    EXPECT_NEAR(king.body.sprite.getPosition().x, 1700.f, kEps);
    EXPECT_NEAR(king.body.sprite.getPosition().y, kingfix::kFloorY, kEps);
    EXPECT_EQ(king.jumpAttackSound.count(), 1);  // the landing, once
    EXPECT_TRUE(king.landingSoundArmed);
    // A clip left paused by the glide would freeze the next leap on its first frames, so the pause
    // must be lifted by the time the leap is over.
    EXPECT_FALSE(king.clips[static_cast<int>(KingState::JUMP_ATTACK)].isPaused);
}

TEST_F(KingTest, TheRiseAndTheDropEachTakePointThreeSeconds)
{
    enemies::King& king = kingfix::AddKingAt(2000.f);
    Show(king, KingState::JUMP_ATTACK, 2);
    const sf::Vector2f hero = HeroAt(1700.f);
    enemies::UpdateKingJumpAttack(king, kDt, hero);
    // The crouch takes only x from the hero. The height is the floor's 1000 less the 150 px of the
    // jump, and not the hero's target point at 910.
    EXPECT_EQ(king.jumpTarget, sf::Vector2f(1700.f, 850.f));

    king.clips[static_cast<int>(KingState::JUMP_ATTACK)].currentFrame = 2;  // frame 3, the rise
    enemies::UpdateKingJumpAttack(king, 0.15f, hero);
    // The clip stands still while the tween carries him, so the rise takes its 0.3 s whatever the
    // frame rate is.
    EXPECT_TRUE(king.clips[static_cast<int>(KingState::JUMP_ATTACK)].isPaused);
    EXPECT_NEAR(king.body.sprite.getPosition().x, 1850.f, kEps);  // half way, linear
    EXPECT_NEAR(king.body.sprite.getPosition().y, 925.f, kEps);
    // Doubling 0.15f gives exactly 0.3f, so the tween ends on this step. In the same update the
    // clip moves on to frame 4 and runs again, the target drops to the floor below, and the tween
    // is reset for the way down.
    enemies::UpdateKingJumpAttack(king, 0.15f, hero);
    EXPECT_EQ(enemies::GetKingFrameNumber(king), 4);  // stepped on by hand
    EXPECT_FALSE(king.clips[static_cast<int>(KingState::JUMP_ATTACK)].isPaused);
    EXPECT_EQ(king.jumpTarget, sf::Vector2f(1700.f, 1000.f));
    EXPECT_FALSE(king.jumpTween.isStarted);

    king.clips[static_cast<int>(KingState::JUMP_ATTACK)].currentFrame = 4;  // frame 5, the fall
    enemies::UpdateKingJumpAttack(king, 0.05f, hero);
    EXPECT_NEAR(king.body.sprite.getPosition().y, 850.f, kEps);  // hanging
    // The second 0.05 s completes the 0.1 s hang and is also spent on the drop: 0.05 of 0.3 s is a
    // sixth of 150 px, so he is at 875 and not still at 850.
    enemies::UpdateKingJumpAttack(king, 0.05f, hero);  // the hang is over: the drop starts at once
    EXPECT_NEAR(king.body.sprite.getPosition().y, 875.f, kEps);
    enemies::UpdateKingJumpAttack(king, 0.1f, hero);
    EXPECT_NEAR(king.body.sprite.getPosition().y, 925.f, kEps);
    // The drop has now had 0.05 + 0.1 + 0.15 = 0.3 s, so he lands and the clip is stepped to frame
    // 6.
    enemies::UpdateKingJumpAttack(king, 0.15f, hero);
    EXPECT_NEAR(king.body.sprite.getPosition().y, 1000.f, kEps);
    EXPECT_EQ(enemies::GetKingFrameNumber(king), 6);
    // Reset on landing, or the next leap would fall without hanging.
    EXPECT_FLOAT_EQ(king.fallDelay.elapsed, 0.f);
}

// ---- boxes and damage ----

TEST_F(KingTest, BodyProbeAndAttackBoxesFollowTheSpriteAndHisFacing)
{
    // sprite 360 x 300 from (1820, 700); body 60 x 140 on the feet
    enemies::King& king = kingfix::AddKingAt(2000.f);
    // The body is half a frame wide and 1.4 frames high in sheet pixels, 60 by 140 for a 120 x 100
    // frame. It is centred on x = 2000 with its bottom on the floor, hence 1970 and 860.
    ExpectRect(enemies::GetHitBox(king), 1970.f, 860.f, 60.f, 140.f);
    // The probe is one pixel wide, just outside the body on the side he faces, and reaches from
    // half the sprite's height down to the floor.
    ExpectRect(enemies::GetKingProbe(king), 1969.f, 850.f, 1.f, 150.f);

    struct BoxCase {
        KingState state;
        bool facingRight;
        sf::FloatRect box;
    };
    // The sword box lies towards the side he faces: 1856 to 2036 facing left, mirrored about x =
    // 2000 to 1964 to 2144 facing right. The dash and leap boxes are centred on him, so turning
    // does not move them. States without a blow give an empty rectangle, which in SFML intersects
    // nothing.
    const BoxCase cases[] = {
        {KingState::ATTACK, false, {1856.f, 700.f, 180.f, 300.f}},
        {KingState::ATTACK, true, {1964.f, 700.f, 180.f, 300.f}},
        {KingState::DASH_ATTACK, false, {1964.f, 880.f, 72.f, 120.f}},
        {KingState::DASH_ATTACK, true, {1964.f, 880.f, 72.f, 120.f}},
        {KingState::JUMP_ATTACK, false, {1892.f, 700.f, 216.f, 300.f}},
        {KingState::JUMP_ATTACK, true, {1892.f, 700.f, 216.f, 300.f}},
        {KingState::IDLE, false, {0.f, 0.f, 0.f, 0.f}},
        {KingState::WALK, true, {0.f, 0.f, 0.f, 0.f}},
        {KingState::DEAD, false, {0.f, 0.f, 0.f, 0.f}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state) * 2 + (c.facingRight ? 1 : 0));
        king.body.sprite.setScale(c.facingRight ? -3.f : 3.f, 3.f);
        Show(king, c.state, 1);
        const sf::FloatRect r = enemies::GetEnemyAttackBox(0, 0, EnemyKind::KING);
        ExpectRect(r, c.box.left, c.box.top, c.box.width, c.box.height);
    }
    king.body.sprite.setScale(-3.f, 3.f);
    ExpectRect(enemies::GetKingProbe(king), 2030.f, 850.f, 1.f, 150.f);
}

TEST_F(KingTest, EachBlowHurtsOnlyOnItsOwnDamageFrameAndOnlyOnce)
{
    enemies::King& king = kingfix::AddKingAt(2000.f);
    const std::pair<KingState, int> blows[] = {
        {KingState::ATTACK, 5}, {KingState::DASH_ATTACK, 3}, {KingState::JUMP_ATTACK, 7}};
    for (const auto& [state, damageFrame] : blows) {
        const int frames = kingfix::KingData().frameCounts[static_cast<int>(state)];
        for (int f = 1; f <= frames; ++f) {
            SCOPED_TRACE(static_cast<int>(state) * 100 + f);
            // Entering the state anew arms the blow again, so the frames are tested independently
            // and the blow ended for one state does not leak into the next.
            Show(king, state, f);
            EXPECT_EQ(enemies::IsEnemyAttackActive(0, EnemyKind::KING), f == damageFrame);
        }
        Show(king, state, damageFrame);
        // Ending the attack spends the blow while the clip still shows the damage frame, so a
        // second check on the same frame finds it inactive.
        enemies::EndEnemyAttack(0, 0, EnemyKind::KING);
        EXPECT_FALSE(enemies::IsEnemyAttackActive(0, EnemyKind::KING));
    }
    for (KingState state : {KingState::IDLE, KingState::WALK, KingState::DEAD}) {
        for (int f = 1; f <= 8; ++f) {
            Show(king, state, f);
            EXPECT_FALSE(enemies::IsEnemyAttackActive(0, EnemyKind::KING));
        }
    }
}

// Adds a hero and the coin system to the arena for tests where blows are really dealt, in either
// direction. Its own parts are set up after the base's and taken down before them.
class KingCombatTest : public KingTest {
protected:
    void SetUp() override
    {
        KingTest::SetUp();
        objects::LoadCoins();
        // The purse outlives a single test, so it is put back to its initial state before the
        // reward is counted.
        objects::GetMoney() = objects::MoneyState{};
        objects::GetMoney().popupTimer = objects::kPopupDuration;
        fixtures::PlaceHero(hero, {1950.f, kingfix::kFloorY}, /*facingRight=*/true);
    }
    void TearDown() override
    {
        objects::CleanupCoins();
        KingTest::TearDown();
    }
    player::Player hero;
};

TEST_F(KingCombatTest, BlowsHurtTwentyFiveThirtyFiveAndFortyAndOnlyTheLeapGoesThroughAParry)
{
    struct Case {
        KingState state;
        int frame;
        bool parry;
        int life;
        bool parried;
    };
    const Case cases[] = {
        {KingState::ATTACK, 5, false, 75, false},      {KingState::ATTACK, 5, true, 100, true},
        {KingState::DASH_ATTACK, 3, false, 65, false}, {KingState::DASH_ATTACK, 3, true, 100, true},
        {KingState::JUMP_ATTACK, 7, false, 60, false}, {KingState::JUMP_ATTACK, 7, true, 60, false},
    };
    enemies::King& king = kingfix::AddKingAt(2000.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state) * 10 + (c.parry ? 1 : 0));
        // x = 1990 lies inside the attack box of all three blows for a King at 2000 facing left.
        // The expected lives count from 100, so 75, 65 and 60 are losses of 25, 35 and 40.
        fixtures::PlaceHero(hero, {1990.f, kingfix::kFloorY}, true);
        hero.body.state = c.parry ? player::PlayerState::PARRY : player::PlayerState::IDLE;
        hero.body.parrySucceeded = false;
        Show(king, c.state, c.frame);
        enemies::ResolveEnemyAttacks(hero);
        EXPECT_EQ(hero.life, c.life);
        EXPECT_EQ(hero.body.parrySucceeded, c.parried);
        EXPECT_FALSE(king.body.canHit);  // spent either way
        // the same blow does not hurt twice
        const int life = hero.life;
        // Back to idle, so that a parry cannot be what keeps the second call from hurting.
        hero.body.state = player::PlayerState::IDLE;
        enemies::ResolveEnemyAttacks(hero);
        EXPECT_EQ(hero.life, life);
    }
}

// "Parry as it glints" answers the King's sword in his first phase exactly as
// it answers the first Trash's strike (both from the shipped sheets): a parry
// pressed anywhere from a quick player's tenth of a second after the glint
// to just under a parry's length after it meets the blow, one pressed later
// does not, and from the glint both blows land after the same time.
TEST_F(KingCombatTest, TheFirstPhaseSwordIsParriedOnTheSameCueAsTheTrashsStrike)
{
    enum class Blow { TRASH, KING_SWORD, KING_DASH };
    struct Case {
        Blow blow;
        float reaction;  // s from the glint to the parry press
        bool parried;
    };
    // Read from the hero's own tuning, so the late cases stay 0.05 s too late for a parry when its
    // length changes.
    const float parryTime = hero.tuning.parryDuration;
    const Case cases[] = {
        {Blow::TRASH, 0.1f, true},          {Blow::KING_SWORD, 0.1f, true},
        {Blow::TRASH, 0.15f, true},         {Blow::KING_SWORD, 0.15f, true},
        {Blow::TRASH, 0.28f, true},         {Blow::KING_SWORD, 0.28f, true},
        {Blow::TRASH, parryTime + 0.05f, false}, {Blow::KING_SWORD, parryTime + 0.05f, false},
        // his dash glints as its longer wind-up begins: the same answer at a
        // player's usual quarter of a second, or a little quicker
        {Blow::KING_DASH, 0.15f, true},     {Blow::KING_DASH, 0.25f, true},
    };
    // Indexed by Blow and written only when a blow hurts, which the late cases alone should do.
    // The dash has no late case, so its entry keeps the -1.
    float glintToBlow[3] = {-1.f, -1.f, -1.f};  // s, unparried, by blow
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.blow == Blow::TRASH ? "Trash" : "King") << " " << c.reaction);
        enemies::ClearEnemies();
        const float x = 2000.f;
        fixtures::PlaceHero(hero, {x - 150.f, kingfix::kFloorY}, true);
        hero.life = player::kPlayerStartLife;
        hero.invulnerability.Refill();
        hero.body.state = player::PlayerState::IDLE;
        hero.body.parrySucceeded = false;
        const sf::Vector2f heroCentre(x - 150.f, kingfix::kFloorY - 90.f);
        // Trash and King are different types, so the loop below watches the glint through this
        // pointer. It points into the enemy's own entry and holds until the list is cleared for
        // the next case.
        const Tell* tell = nullptr;
        if (c.blow == Blow::TRASH) {
            ASSERT_TRUE(enemies::AddEnemyFromSpawn(static_cast<int>(EnemyKind::TRASH), {x, kingfix::kFloorY},
                                                   kingfix::kArena, 0));
            enemies::Trash& trash = enemies::EnemyAt<enemies::Trash>(0);
            trash.cooldownTimer = trash.cooldown;  // rested: it strikes at once
            tell = &trash.tell;
        } else {
            ASSERT_TRUE(enemies::AddEnemyFromSpawn(static_cast<int>(EnemyKind::KING), {x, kingfix::kFloorY},
                                                   kingfix::kArena, 1));
            enemies::King& king = enemies::EnemyAt<enemies::King>(0);
            // The sword's rate can drop in the second phase, which would stretch the time from
            // glint to blow; the shared cue is promised for the first phase only.
            ASSERT_TRUE(enemies::IsKingInFirstPhase(king));
            enemies::EnterKingState(king, c.blow == Blow::KING_SWORD ? KingState::ATTACK : KingState::DASH_ATTACK);
            tell = &king.tell;
        }
        float glintAt = -1.f;
        bool hurt = false;
        // Within an update the order matters: the enemy moves on, the glint is noted, the hero's
        // parry is set from the time since the press, and then the attacks are resolved. The loop
        // stops at the first hit or parry and gives up after 120 updates, 2 s.
        for (int frame = 0; frame < 120 && !hurt && !hero.body.parrySucceeded; ++frame) {
            const float now = static_cast<float>(frame) * kDt;
            if (c.blow == Blow::TRASH)
                enemies::UpdateEnemy(enemies::EnemyAt<enemies::Trash>(0), kDt, heroCentre);
            else
                enemies::UpdateEnemy(enemies::EnemyAt<enemies::King>(0), kDt, heroCentre);
            if (glintAt < 0.f && tell->glint > 0.f)
                glintAt = now;
            // the hero's parry: its whole length from the press
            const float sincePress = now - (glintAt + c.reaction);
            // The small negative margin absorbs float error: a press due on this very update, 0.1
            // s or six updates after the glint, could otherwise come out a hair below zero and
            // start one update late.
            hero.body.state = glintAt >= 0.f && sincePress >= -1e-4f && sincePress < parryTime
                                  ? player::PlayerState::PARRY
                                  : player::PlayerState::IDLE;
            enemies::ResolveEnemyAttacks(hero);
            hurt = hero.life < player::kPlayerStartLife;
            if (hurt)
                glintToBlow[static_cast<int>(c.blow)] = now - glintAt;
        }
        ASSERT_GE(glintAt, 0.f) << "no glint";
        EXPECT_EQ(hero.body.parrySucceeded, c.parried);
        // Checked as well as the parry, so that a blow which simply missed the hero does not pass
        // for one he parried.
        EXPECT_EQ(hurt, !c.parried);
    }
    ASSERT_GT(glintToBlow[0], 0.f);
    // Both times are whole numbers of updates, so a margin of half an update means the same count
    // for both enemies.
    EXPECT_NEAR(glintToBlow[0], glintToBlow[1], 0.5f * kDt) << "the same cue";
    EXPECT_NEAR(glintToBlow[0], enemies::kParryCueLead, 1.5f * kDt);
}

TEST_F(KingCombatTest, TheKillPaysTwoHundredFiftyAsFourBigCoinsAndFiveSmallOnes)
{
    enemies::King& king = kingfix::AddKingAt(2000.f);
    // One point of life left makes the single blow below a kill.
    king.body.life = 1;
    fixtures::ShowHeroFrame(hero, player::PlayerState::LIGHT_ATTACK_1, 2);
    enemies::ResolvePlayerAttack(hero);
    EXPECT_EQ(king.body.life, 0);
    // The money is in the purse as soon as the kill is resolved, without a coin having been
    // collected.
    EXPECT_EQ(objects::GetMoney().money, 250);
    ASSERT_EQ(objects::GetCoinCount(), 9);
    int big = 0;
    for (int i = 0; i < objects::GetCoinCount(); ++i)
        big += objects::GetCoin(i).isBig ? 1 : 0;
    EXPECT_EQ(big, 4);
    EXPECT_EQ(king.body.sprite.getColor(), sf::Color::Red);
}

// ---- death and music ----

TEST_F(KingTest, KilledInTheAirHeSinksBackHisMusicStopsAndDeathIsFinal)
{
    enemies::King& king = kingfix::AddKingAt(2000.f);
    // The music and the death sound need buffers in memory, as a King added by the fixture loads
    // no sounds.
    kingfix::StartFakeMusic(king);
    kingfix::GiveFakeSound(king.deathSound, false);
    ASSERT_TRUE(enemies::IsKingMusicPlaying());

    Show(king, KingState::JUMP_ATTACK, 3);
    // Killed during the rise, he has a paused clip and a tween under way. Death has to take over
    // from both.
    king.clips[static_cast<int>(KingState::JUMP_ATTACK)].isPaused = true;
    king.body.sprite.setPosition(1900.f, 900.f);  // mid-glide
    king.body.life = 0;
    const sf::Vector2f hero = HeroAt(1500.f);
    enemies::UpdateEnemy(king, 0.1f, hero);
    EXPECT_EQ(king.body.state, KingState::DEAD);
    EXPECT_EQ(king.music.count(), 0);  // on the frame he dies
    EXPECT_FALSE(enemies::IsKingMusicPlaying());
    EXPECT_EQ(king.deathSound.count(), 1);
    // 0.1 s at 500 px/s brings him from 900 to 950, straight down: x stays where the leap was cut
    // off.
    EXPECT_NEAR(king.body.sprite.getPosition().y, 950.f, kEps);  // 500 px/s down
    EXPECT_NEAR(king.body.sprite.getPosition().x, 1900.f, kEps);

    king.body.life = 30;  // nothing brings him back
    for (int i = 0; i < 5; ++i)
        enemies::UpdateEnemy(king, 0.1f, hero);
    EXPECT_EQ(king.body.state, KingState::DEAD);
    // Five more updates would carry him 250 px, but the floor is 50 px below, so the sinking must
    // stop there.
    EXPECT_NEAR(king.body.sprite.getPosition().y, kingfix::kFloorY, kEps);
    EXPECT_EQ(king.deathSound.count(), 1);  // once
    EXPECT_TRUE(enemies::IsEnemyDead(0, EnemyKind::KING));
    EXPECT_EQ(enemies::CountDeadEnemies(), 1);
}

TEST_F(KingTest, LeavingTheRoomStopsTheMusicOfALivingKing)
{
    enemies::King& king = kingfix::AddKingAt(2000.f);
    kingfix::StartFakeMusic(king);
    ASSERT_TRUE(enemies::IsKingMusicPlaying());
    // The music loops and would not end by itself, so emptying the lists has to stop it even
    // though he did not die.
    enemies::ClearEnemies();
    EXPECT_EQ(enemies::GetEnemyCount(EnemyKind::KING), 0);
    EXPECT_FALSE(enemies::IsKingMusicPlaying());
}

// ---- registry ----

TEST_F(KingTest, ASpawnOfTypeOneAddsAKingFromTheShippedSheet)
{
    ASSERT_TRUE(enemies::AddEnemyFromSpawn(1, {1500.f, kingfix::kFloorY}, kingfix::kArena, 1));
    ASSERT_EQ(enemies::GetEnemyCount(EnemyKind::KING), 1);
    const enemies::KingAnimData& data = enemies::GetKingAnimData();
    ASSERT_GT(data.frameSize.x, 0) << "the King's AnimData file did not load";
    const sf::FloatRect body = enemies::GetEnemyHitBox(0, EnemyKind::KING);
    // The expected size comes from the loaded frame size and not from fixed numbers, so a redrawn
    // sheet keeps the test valid as long as the body keeps its proportions.
    EXPECT_NEAR(body.width, 0.5f * static_cast<float>(data.frameSize.x), kEps);
    EXPECT_NEAR(body.height, 1.4f * static_cast<float>(data.frameSize.y), kEps);
    EXPECT_NEAR(body.top + body.height, kingfix::kFloorY, kEps);
    ASSERT_NE(enemies::GetEnemyLife(0, EnemyKind::KING), nullptr);
    EXPECT_EQ(*enemies::GetEnemyLife(0, EnemyKind::KING), 30);
    EXPECT_EQ(enemies::GetEnemyContainerId(0, EnemyKind::KING), kingfix::kArena);
    // State 0 is IDLE, the state a new King begins in.
    EXPECT_EQ(enemies::GetEnemyState(0, EnemyKind::KING), 0);
    EXPECT_EQ(enemies::GetEnemyPosition(0, EnemyKind::KING), sf::Vector2f(1500.f, kingfix::kFloorY));
    EXPECT_STREQ(enemies::EnemyBossTitle(1), "Zevazodez : The City's Guardian");
    // his clips wrap on the sheet: the texture size is known to them
    EXPECT_NE(enemies::EnemyAt<enemies::King>(0).clips[0].textureSize, sf::Vector2u(0u, 0u));
}

// Every blow of the shipped King is announced by the glint (and its sound):
// the sword exactly a parry's time (0.3 s) before it lands, as the Trash's
// strike, the dash (35) and the leap (40) at least 0.4 s ahead.
TEST_F(KingTest, EveryShippedBlowGlintsAheadTheSwordAParrysTimeTheHeavyOnesFromTheirWindUp)
{
    struct Case {
        KingState blow;
        float minLead;
        float maxLead;
    };
    // Glint and blow are noticed on whole updates, so the sword is allowed one update either way.
    // The upper limit of 10 s sets no bound on the heavy blows, since the loop below runs for 3 s
    // at most.
    const Case cases[] = {
        {KingState::ATTACK, enemies::kParryCueLead - kingfix::kDt, enemies::kParryCueLead + kingfix::kDt},
        {KingState::DASH_ATTACK, 0.4f, 10.f},
        {KingState::JUMP_ATTACK, 0.4f, 10.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.blow));
        enemies::ClearEnemyList<enemies::King>();
        ASSERT_TRUE(enemies::AddEnemyFromSpawn(1, {1500.f, kingfix::kFloorY}, kingfix::kArena, 1));
        enemies::King& king = enemies::EnemyAt<enemies::King>(0);
        // Entering the blow directly skips the choice and its rolls. The loop ends on the damage
        // frame, before the end of the blow would ask the empty queue for another.
        enemies::EnterKingState(king, c.blow);
        const sf::Vector2f hero(1300.f, kingfix::kFloorY - 90.f);
        float glintAt = -1.f;
        float blowAt = -1.f;
        for (int frame = 0; frame < 180 && blowAt < 0.f; ++frame) {
            const float now = static_cast<float>(frame) * kingfix::kDt;
            if (glintAt < 0.f && king.tell.glint > 0.f)
                glintAt = now;
            // Glint and blow are both read before the update, against the same clock, so their
            // difference is the true number of updates between them.
            if (enemies::IsAttackActive(king))
                blowAt = now;
            else
                enemies::UpdateEnemy(king, kingfix::kDt, hero);
        }
        ASSERT_GE(glintAt, 0.f) << "no glint";
        ASSERT_GT(blowAt, 0.f) << "no blow";
        EXPECT_GE(blowAt - glintAt, c.minLead);
        EXPECT_LE(blowAt - glintAt, c.maxLead);
    }
}

TEST_F(KingTest, FarOnBothAxesHeFreezesNearOnEitherHeActs)
{
    enemies::King& king = kingfix::AddKingAt(2000.f);
    // introTimer serves as the witness: it grows by the step when he is updated and stays put when
    // he is skipped. He is skipped only when the hero is far on both axes at once, as here.
    enemies::UpdateEnemyKind(enemies::EnemyKind::KING, 0.5f, {5000.f, -500.f});  // 3000 px away and 1500 px up
    EXPECT_FLOAT_EQ(king.introTimer.elapsed, 0.f);
    enemies::UpdateEnemyKind(enemies::EnemyKind::KING, 0.5f, {5000.f, 910.f});  // far but level
    EXPECT_FLOAT_EQ(king.introTimer.elapsed, 0.5f);
    enemies::UpdateEnemyKind(enemies::EnemyKind::KING, 0.5f, {2000.f, -300.f});  // above him
    EXPECT_FLOAT_EQ(king.introTimer.elapsed, 1.f);
}

}  // namespace
