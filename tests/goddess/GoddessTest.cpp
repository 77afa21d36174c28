// The Goddess: her AnimData file, her choice of actions, the hover, the
// lightning, the whip, the orbs and the band, the damage rules, the test keys,
// the registry's answers, her life bar, her death and reward.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../enemies/EnemyFixtures.hpp"
#include "GoddessFixture.hpp"
#include "core/Input.hpp"
#include "hud/BossBars.hpp"
#include "objects/Coins.hpp"
#include "player/Player.hpp"
#include "world/RoomLoader.hpp"

namespace {

using enemies::EnemyKind;
using enemies::GoddessState;
using goddessfix::kDt;
using goddessfix::kHome;
using goddessfix::Show;

// Tolerance in world pixels for positions and rectangles that come out of float arithmetic or a
// finished glide. Values that are assigned as they stand, such as the beam's position, are
// compared with EXPECT_EQ instead.
constexpr float kEps = 1e-2f;
// Draws are taken modulo 100000, or modulo 25000 at low life, so this stays 99999 or becomes
// 24999. She acts only on a draw below her restlessness, which is a few hundred at most, so
// neither value sets her off. Past a restlessness of 300 she acts whatever the draw, so long runs
// must stay under that or set restlessness back to 0.
constexpr int kNoAction = 99999;  // a draw that never beats her restlessness

// Gives each test an empty room, the loaded enemy assets and a scripted source of draws. Tests add
// their Goddess themselves and then step her with Run, so nothing moves between two calls. A draw
// nobody scripted is reported as a failure.
class GoddessTest : public testing::Test {
protected:
    void SetUp() override
    {
        world::room.emplace();
        enemies::LoadEnemyAssets();
    }
    void TearDown() override
    {
        enemies::DestroyEnemies();
        world::room.reset();
    }

    // Runs whole frames of her update, `target` the hero's centre.
    static void Run(enemies::Goddess& g, int frames, sf::Vector2f target)
    {
        // Each pass is a sixtieth of a second, so a count of frames divided by 60 is her time in
        // seconds: 120 frames are a 2 s glide. Only she is stepped here; the hero's attacks and
        // hers are resolved by separate calls.
        for (int i = 0; i < frames; ++i)
            enemies::UpdateEnemy(g, kDt, target);
    }

    // Being a member, it installs its random source before SetUp runs and takes it away again
    // after TearDown. When the queue is empty it reports a failure and hands out 0, a draw low
    // enough to make her act, so later checks in the same test may fail as a consequence.
    goddessfix::ScriptedDraws draws;
};

// Compares side by side within kEps, so a failure names the side that is off and float rounding in
// scaled sizes does not count.
void ExpectRect(const sf::FloatRect& r, float l, float t, float w, float h)
{
    EXPECT_NEAR(r.left, l, kEps);
    EXPECT_NEAR(r.top, t, kEps);
    EXPECT_NEAR(r.width, w, kEps);
    EXPECT_NEAR(r.height, h, kEps);
}

// Frame numbers count from 1, like the damage frames of the AnimData file, while a clip's
// currentFrame counts from 0. Frame 4 here is therefore currentFrame 3.
int Frame(const enemies::Goddess& g, GoddessState s) { return enemies::GetGoddessFrameNumber(g, s); }

// ---- the AnimData file ----

class GoddessAnimDataTest : public testing::Test {
protected:
    // Removing a file that is not there is no error for std::filesystem::remove, so a test that
    // never calls Write can end here too.
    void TearDown() override { std::filesystem::remove(path); }
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // text is complete on disk before the reader opens it.
    void Write(const std::string& text) { std::ofstream(path) << text; }
    std::string path = (std::filesystem::temp_directory_path() / "GoddessAnimDataTest.txt").string();
};

// Nearly every number differs from its neighbours, so a value read into the wrong slot shows up.
// The text also varies its layout on purpose to the reader: some sections are separated by a blank
// line and some are not, IDLE has no damage frame, and the last line has no line break.
const char* const kFullFile =
    "BODY :\nsize : (518,347)\n\n"
    "IDLE | NbFrame : 6 / FrameRate : 8\n"
    "ATTACK_LIGHTNING | NbFrame : 7 / FrameRate : 9 / DamageFrame : 5\n"
    "ATTACK_CREATE_SPARK | NbFrame : 8 / FrameRate : 10 / DamageFrame : 6\n"
    "ATTACK_TRIGGER_SPARK | NbFrame : 9 / FrameRate : 11 / DamageFrame : 3\n"
    "ATTACK_WHIP | NbFrame : 10 / FrameRate : 12 / DamageFrame : 4\n\n"
    "WINGS :\nsize : (518,347)\nANIM | NbFrame : 8 / FrameRate : 10\n\n"
    "WHIP :\nsize : (838,372)\nANIM | NbFrame : 7 / FrameRate : 13\n\n"
    "LASER :\nsize : (211,388)\nANIM | NbFrame : 6 / FrameRate : 12\n"
    "ORBES :\nsize : (100,100)\nANIM | NbFrame : 5 / FrameRate : 14\n"
    "VERTICAL LASER :\nsize : (1000,104)\nANIM | NbFrame : 4 / FrameRate : 15";

TEST_F(GoddessAnimDataTest, ReadsTheSixSectionsWithoutFirstFrameLines)
{
    Write(kFullFile);
    enemies::GoddessAnimData data;
    ASSERT_TRUE(enemies::ReadGoddessAnimData(path, data));
    EXPECT_EQ(data.bodyFrameSize, sf::Vector2i(518, 347));
    // The arrays are indexed by state, with IDLE first. The sixth entry has no line in the text
    // and keeps the 0 it started with, as does the damage frame of IDLE.
    EXPECT_EQ(data.bodyFrameCounts, (std::array<int, 6>{6, 7, 8, 9, 10, 0}));
    EXPECT_EQ(data.bodyFrameRates, (std::array<int, 6>{8, 9, 10, 11, 12, 0}));
    EXPECT_EQ(data.damageFrames, (std::array<int, 6>{0, 5, 6, 3, 4, 0}));
    // Pairs each sheet that was read with what its section says, in the order wings, whip, beam,
    // orbs, band. In the file the beam's section is called LASER and the band's VERTICAL LASER.
    const std::pair<const enemies::GoddessSheetData*, enemies::GoddessSheetData> sheets[] = {
        {&data.wings, {{518, 347}, 8, 10}}, {&data.whip, {{838, 372}, 7, 13}}, {&data.beam, {{211, 388}, 6, 12}},
        {&data.orbs, {{100, 100}, 5, 14}},  {&data.band, {{1000, 104}, 4, 15}},
    };
    for (const auto& [read, expected] : sheets) {
        EXPECT_EQ(read->frameSize, expected.frameSize);
        EXPECT_EQ(read->frameCount, expected.frameCount);
        EXPECT_EQ(read->frameRate, expected.frameRate);
    }
}

TEST_F(GoddessAnimDataTest, NothingIsPresetSoAFileCutShortKeepsThePreviousValues)
{
    // the whip section's label is wrong: it and everything after stay as they were
    Write("BODY :\nsize : (518,347)\n\n"
          "IDLE | NbFrame : 6 / FrameRate : 8\n"
          "ATTACK_LIGHTNING | NbFrame : 7 / FrameRate : 9 / DamageFrame : 5\n"
          "ATTACK_CREATE_SPARK | NbFrame : 8 / FrameRate : 10 / DamageFrame : 6\n"
          "ATTACK_TRIGGER_SPARK | NbFrame : 9 / FrameRate : 11 / DamageFrame : 3\n"
          "ATTACK_WHIP | NbFrame : 10 / FrameRate : 12 / DamageFrame : 4\n\n"
          "WINGS :\nsize : (518,347)\nANIM | NbFrame : 8 / FrameRate : 10\n\n"
          "WHIPS :\nsize : (1,1)\nANIM | NbFrame : 1 / FrameRate : 1\n");
    // Starts from the fixture's values rather than an empty description, so that a field left
    // alone can be told from one that was read or cleared.
    enemies::GoddessAnimData data = goddessfix::GoddessData();
    // The reader answers true even though it stopped at the wrong label; false is its answer to a
    // missing file. A caller cannot take true as proof that all six sections were read.
    ASSERT_TRUE(enemies::ReadGoddessAnimData(path, data));
    EXPECT_EQ(data.wings.frameCount, 8);
    // Still the fixture's 160 x 70 and not the 1 x 1 written under the wrong label: the reader
    // stops at the label and does not take the values that follow it.
    EXPECT_EQ(data.whip.frameSize, sf::Vector2i(160, 70));
    EXPECT_EQ(data.whip.frameCount, 7);
    EXPECT_EQ(data.band.frameSize, sf::Vector2i(200, 20));
    EXPECT_EQ(data.damageFrames[4], 4);
}

TEST_F(GoddessAnimDataTest, AMissingFileChangesNothingAndTheGameFileIsComplete)
{
    enemies::GoddessAnimData data = goddessfix::GoddessData();
    // The added suffix names a file that no test writes, so the open fails and the description
    // must come back as it went in.
    EXPECT_FALSE(enemies::ReadGoddessAnimData(path + ".none", data));
    EXPECT_EQ(data.bodyFrameSize, sf::Vector2i(100, 80));

    // the shipped file: the beam needs two frames after the whip's damage frame
    enemies::GoddessAnimData shipped;
    ASSERT_TRUE(enemies::ReadGoddessAnimData(enemies::kGoddessAnimDataPath, shipped));
    EXPECT_GT(shipped.bodyFrameSize.x, 0);
    EXPECT_GT(shipped.band.frameSize.x, 0);
    // The beam starts when the lightning pose shows the whip's damage frame plus two. With a whip
    // damage frame of 4 that is frame 6, so a lightning clip of only five frames would never reach
    // it and no beam would fall.
    EXPECT_GE(shipped.bodyFrameCounts[1], shipped.damageFrames[4] + 2);
    // Damage frames count from 1, so a 0 would match no frame that is ever shown and the action
    // would have no effect. The loop starts at 1 because state 0, resting, has no damage frame.
    for (int s = 1; s < enemies::kGoddessAnimatedStates; ++s)
        EXPECT_GE(shipped.damageFrames[s], 1) << "state " << s;
}

// ---- choosing an action ----

TEST_F(GoddessTest, ChoosesByRestlessnessLifeAndOrbs)
{
    // One decision: her state before it, the exact draws it may take and what must come of it. The
    // draws come in a fixed order: first whether she acts, then whether it is a spark action, then
    // whip or lightning.
    struct Case {
        const char* name;
        int life;
        bool orbsActive;
        bool orbsReady;
        int restlessness;                 // before the frame
        std::initializer_list<int> rolls;  // every draw the frame takes
        GoddessState chosen;
        int restlessAfter;  // 0 when she acted
    };
    // Restlessness grows before the first draw is compared, and she acts when the draw is below
    // it. From 10 it becomes 11: a draw of 10 sets her off and 11 does not. At low life it grows
    // by 2, so from 0 a draw of 2 leaves her calm, while 25001 counts as 1 and makes her act. From
    // 299 it reaches 300 and she still waits; from 300 it reaches 301 and she must act, though the
    // first draw is still taken.
    const Case cases[] = {
        {"calm: the draw is above her restlessness", 60, false, false, 10, {11}, GoddessState::IDLE, 11},
        {"the draw beats restlessness: whip", 60, false, false, 10, {10, 94, 54}, GoddessState::ATTACK_WHIP, 0},
        {"the draw beats restlessness: lightning", 60, false, false, 10, {5, 10, 55}, GoddessState::ATTACK_LIGHTNING, 0},
        {"draws are taken modulo 100000", 60, false, false, 10, {100005, 0, 0}, GoddessState::ATTACK_WHIP, 0},
        {"no orbs, past 95: creates them", 60, false, false, 0, {0, 95}, GoddessState::ATTACK_CREATE_SPARK, 0},
        {"over 300 idle frames she acts whatever the draw", 60, false, false, 300, {kNoAction, 95},
         GoddessState::ATTACK_CREATE_SPARK, 0},
        {"at 300 exactly she still waits", 60, false, false, 299, {kNoAction}, GoddessState::IDLE, 300},
        {"orbs ready, past 55: triggers them", 60, true, true, 0, {0, 55}, GoddessState::ATTACK_TRIGGER_SPARK, 0},
        {"orbs ready, below 55: an attack", 60, true, true, 0, {0, 54, 0}, GoddessState::ATTACK_WHIP, 0},
        {"orbs drifting: whip below 50", 60, true, false, 0, {0, 60, 49}, GoddessState::ATTACK_WHIP, 0},
        {"orbs drifting: lightning from 50", 60, true, false, 0, {0, 60, 50}, GoddessState::ATTACK_LIGHTNING, 0},
        {"low life without orbs: creates them at once", 29, false, false, 0, {kNoAction},
         GoddessState::ATTACK_CREATE_SPARK, 2},
        {"low life: restlessness grows by 2, draws modulo 25000", 29, true, true, 0, {25001, 55},
         GoddessState::ATTACK_TRIGGER_SPARK, 0},
        {"low life calm", 29, true, true, 0, {2}, GoddessState::IDLE, 2},
        {"life 30 is not low", 30, false, false, 0, {kNoAction}, GoddessState::IDLE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Goddess for each case, so no orbs, clips or restlessness carry over. Clearing the
        // list ends the life of the one before, and with it any reference to her.
        enemies::ClearEnemyList<enemies::Goddess>();
        enemies::Goddess& g = goddessfix::AddGoddessAtHome();
        g.body.life = c.life;
        g.orbsActive = c.orbsActive;
        g.orbsReady = c.orbsReady;
        g.restlessness = c.restlessness;
        // Drops what an earlier failed case may have left in the queue, so that one wrong case
        // does not shift the draws of the next.
        draws.Clear();
        draws.Push(c.rolls);
        enemies::ChooseGoddessAction(g);
        EXPECT_EQ(g.body.state, c.chosen);
        // Together with the source's own failure on an empty queue this fixes the number of draws
        // exactly: one too few leaves a rest here, one too many is reported by the source.
        EXPECT_TRUE(draws.Empty()) << draws.Left() << " draws left";
        if (c.chosen != GoddessState::IDLE) {
            // Entering an action arms its blow. Without this a new attack could not hurt once an
            // earlier one had touched the hero.
            EXPECT_TRUE(g.body.canHit);
        } else {
            // Checked only while she stays idle, so the restlessAfter of a case in which she acts
            // is not compared with anything.
            EXPECT_EQ(g.restlessness, c.restlessAfter);
        }
    }
}

TEST_F(GoddessTest, AnActionEndsWithRestlessnessZeroAndTheRestingPose)
{
    // Ends two kinds of action in turn on the same Goddess. The sparks are cast from where she
    // hovers and keep her phase; the whip takes her off the eight, so it must bring her home and
    // start the eight again at phase 0, which is the home point itself.
    enemies::Goddess& g = goddessfix::AddGoddessAtHome();
    g.restlessness = 120;
    g.hoverPhase = 1.f;
    Show(g, GoddessState::ATTACK_CREATE_SPARK, 3);
    g.wingsClip.currentFrame = 5;
    enemies::EndGoddessAction(g);
    EXPECT_EQ(g.body.state, GoddessState::IDLE);
    EXPECT_EQ(g.restlessness, 0);
    EXPECT_EQ(g.wingsClip.currentFrame, 0u);
    EXPECT_FLOAT_EQ(g.hoverPhase, 1.f) << "the sparks keep her place in the eight";
    EXPECT_FALSE(g.isReturning);

    // The phase is still 1 from the first half, so the 0 expected below can only come from ending
    // the whip.
    Show(g, GoddessState::ATTACK_WHIP, 7);
    enemies::EndGoddessAction(g);
    EXPECT_FLOAT_EQ(g.hoverPhase, 0.f);
    EXPECT_TRUE(g.isReturning) << "after the whip she glides home";
}

// ---- the hover ----

TEST_F(GoddessTest, HoversAlongAFigureEightThroughHome)
{
    // A life, the draw that picks the direction, and the speed of the phase per second that this
    // life must give. An odd draw sends her round the eight backwards.
    struct Case {
        int life;
        int parity;  // the first idle frame's direction draw
        float speed;
    };
    for (const Case c : {Case{60, 2, 0.6f}, Case{60, 1, 0.6f}, Case{20, 2, 1.f}}) {
        SCOPED_TRACE(c.life * 10 + c.parity);
        enemies::ClearEnemyList<enemies::Goddess>();
        enemies::Goddess& g = goddessfix::AddGoddessAtHome();
        g.body.life = c.life;
        g.orbsActive = true;  // at low life she would create her orbs first
        draws.Clear();
        // The first idle frame takes two draws, the decision and then the direction; each later
        // one takes only the decision. In 121 frames restlessness reaches 121, or 242 at low life,
        // so it stays below the 300 that would force an action.
        draws.Push({kNoAction, c.parity});
        draws.PushMany(200, kNoAction);
        Run(g, 1, {0.f, 0.f});
        const float sign = c.parity % 2 != 0 ? -1.f : 1.f;
        // The first frame moves the phase by the plain frame time whatever her speed is; only the
        // frames after it are scaled by speed. The formula for the phase below counts that frame
        // apart for the same reason.
        EXPECT_FLOAT_EQ(g.hoverPhase, sign * kDt);
        Run(g, 120, {0.f, 0.f});
        // At life 60 this is 1/60 + 120 x 0.6 / 60, about 1.217. Her place is then about 750 px
        // right of home and 130 px below it, since y grows downwards.
        const float phase = sign * (kDt + 120.f * c.speed * kDt);
        EXPECT_NEAR(g.hoverPhase, phase, 1e-4f);
        EXPECT_NEAR(g.body.sprite.getPosition().x, kHome.x + 800.f * std::sin(phase), 0.1f);
        EXPECT_NEAR(g.body.sprite.getPosition().y, kHome.y + 200.f * std::sin(2.f * phase), 0.1f);
        // the parts follow the body
        EXPECT_EQ(g.wings.getPosition(), g.body.sprite.getPosition());
        EXPECT_EQ(g.whip.getPosition(), g.body.sprite.getPosition() - sf::Vector2f(0.f, 40.f));
        EXPECT_TRUE(g.wingsShown);
    }
}

// ---- the lightning ----

TEST_F(GoddessTest, LightningGlidesOverTheHeroLocksOnAndDropsTheBeamTwoFramesLater)
{
    enemies::Goddess& g = goddessfix::AddGoddessAtHome();
    // Not const, because the hero moves three times: she must aim at where it stood during the
    // glide and ignore both later places.
    sf::Vector2f hero(2600.f, 1100.f);
    enemies::EnterGoddessState(g, GoddessState::ATTACK_LIGHTNING);

    // the approach: 2 s toward (hero x, home height), resting pose, wings shown
    const core::Tween& glide = g.stateTweens[static_cast<int>(GoddessState::ATTACK_LIGHTNING)];
    int approach = 0;
    // The glide counts as over only once it has started and run its length. The cap of 200 turns a
    // glide that never ends into a failed count below instead of a test that hangs.
    while (!(glide.isStarted && glide.elapsed >= glide.duration) && approach < 200) {
        Run(g, 1, hero);
        ++approach;
        EXPECT_TRUE(g.wingsShown);
        // The pose waits on its first frame while she travels, so the warning after the lock has
        // the same length however the glide went.
        EXPECT_EQ(Frame(g, GoddessState::ATTACK_LIGHTNING), 1);
    }
    EXPECT_NEAR(approach, 120, 2);
    EXPECT_NEAR(g.body.sprite.getPosition().x, hero.x, kEps);
    EXPECT_NEAR(g.body.sprite.getPosition().y, kHome.y, kEps);
    EXPECT_FALSE(g.beamActive);

    // she stops where her glide ended and glints: the hero stepping aside
    // is no longer followed, and the beam falls on the spot she holds
    EXPECT_FALSE(g.tell.armed) << "the lock is announced as the glide ends";
    EXPECT_GT(g.tell.glint, 0.f);
    hero.x = 2700.f;
    int lockFrames = 0;
    while (Frame(g, GoddessState::ATTACK_LIGHTNING) < 4) {
        Run(g, 1, hero);
        ++lockFrames;
        EXPECT_TRUE(g.wingsShown);
        EXPECT_NEAR(g.body.sprite.getPosition().x, 2600.f, kEps);
    }

    // the hero runs; the beam stands where she held, two frames after the
    // whip's damage frame (4)
    hero.x = 1500.f;
    // Read before each update, because the update that lights the beam may also move the clip on.
    // What is kept is the frame she was showing when the beam was due: 4 + 2 = 6.
    int beamFrame = 0;
    for (int i = 0; i < 60 && !g.beamActive; ++i) {
        beamFrame = Frame(g, GoddessState::ATTACK_LIGHTNING);
        Run(g, 1, hero);
        ++lockFrames;
    }
    ASSERT_TRUE(g.beamActive);
    EXPECT_EQ(beamFrame, 6);
    // from the lock's glint to the beam: five of her frames, time to step aside
    EXPECT_GE(static_cast<float>(lockFrames) * kDt, 0.5f);
    EXPECT_FALSE(g.wingsShown) << "the wings fold away from the lightning's damage frame (5) on";
    EXPECT_EQ(g.beamPosition, sf::Vector2f(2600.f, kHome.y));
    EXPECT_EQ(g.beam.getPosition(), g.beamPosition);

    // it hurts 25 through a parry, a 150 px column standing on the home height
    EXPECT_TRUE(enemies::IsAttackActive(g));
    EXPECT_EQ(enemies::BlowOf(g).damage, 25);
    EXPECT_FALSE(enemies::BlowOf(g).parryable);
    // The fixture's beam is 120 px high and drawn at scale 3, so 360 px. The box then runs from
    // 2525 to 2675 across and from 640 down to 1000, her home height.
    const float beamHeight = g.beam.getGlobalBounds().height;
    EXPECT_NEAR(beamHeight, 360.f, kEps);
    ExpectRect(enemies::GetAttackBox(g), 2600.f - 75.f, kHome.y - beamHeight, 150.f, beamHeight);

    // The beam is drawn until its clip ends, long after her lightning pose
    // is over; every one of those frames it can still hurt (once).
    int drawnFrames = 0;
    // Damage and width are compared as well, so that another of her blows being active could not
    // pass for the beam.
    int hurtingFrames = 0;
    bool outlivedThePose = false;
    // The beam's clip lasts 6 frames at 12 per second, about 30 updates, while the pose has only
    // frames 6 to 8 left, about 18. The loop therefore goes on into her glide home. No draws are
    // scripted for it because she takes none while gliding.
    while (g.beamActive && drawnFrames < 120) {
        ++drawnFrames;
        if (enemies::IsAttackActive(g) && enemies::BlowOf(g).damage == enemies::kGoddessBeamDamage &&
            enemies::GetAttackBox(g).width == enemies::kGoddessBeamWidth)
            ++hurtingFrames;
        outlivedThePose = outlivedThePose || g.body.state != GoddessState::ATTACK_LIGHTNING;
        Run(g, 1, hero);
    }
    EXPECT_TRUE(outlivedThePose) << "the fixture's beam outlasts her pose";
    EXPECT_GE(drawnFrames, 20);
    EXPECT_EQ(hurtingFrames, drawnFrames) << "it hurts for as long as it is drawn";
}

TEST_F(GoddessTest, AfterTheLightningSheGlidesHomeThenHoversFromThere)
{
    // Low life shortens the way home from 1.3 s to 0.5 s, which leaves less time between two of
    // her actions.
    for (const auto& [life, seconds] : {std::pair{60, 1.3f}, std::pair{20, 0.5f}}) {
        SCOPED_TRACE(life);
        enemies::ClearEnemyList<enemies::Goddess>();
        enemies::Goddess& g = goddessfix::AddGoddessAtHome();
        g.body.life = life;
        g.orbsActive = true;
        // Starts her 700 px from home, as if she had struck there, so the glide has a real
        // distance to cover.
        g.body.sprite.setPosition(2700.f, kHome.y);
        Show(g, GoddessState::ATTACK_LIGHTNING, 8);
        // Marks the lightning clip as over, so the next update ends the action without playing the
        // pose through.
        g.bodyClips[1].isFinished = true;
        g.hoverPhase = 0.4f;
        Run(g, 1, {2700.f, 1100.f});
        ASSERT_EQ(g.body.state, GoddessState::IDLE);
        ASSERT_TRUE(g.isReturning);
        EXPECT_FLOAT_EQ(g.hoverPhase, 0.f);

        // With an empty queue, a decision taken during the glide would be reported by the source
        // at once.
        draws.Clear();
        int frames = 0;
        while (g.isReturning && frames < 200) {
            Run(g, 1, {2700.f, 1100.f});
            ++frames;
        }
        EXPECT_NEAR(frames, seconds * 60.f, 2.f);
        EXPECT_EQ(g.body.sprite.getPosition(), kHome);
        EXPECT_TRUE(draws.Empty()) << "no decision while gliding home";

        // the hover starts again from the home point
        draws.Push({kNoAction, 0});
        // An even direction draw sends her forwards. One frame from phase 0 puts her at 800 x
        // sin(1/60), about 13.3 px right of home: the eight starts afresh and does not take up the
        // old phase of 0.4.
        Run(g, 1, {0.f, 0.f});
        EXPECT_NEAR(g.body.sprite.getPosition().x, kHome.x + 800.f * std::sin(kDt), 0.01f);
    }
}

// ---- the whip ----

TEST_F(GoddessTest, WhipGlidesToTheHerosHeightAndHurtsOnlyOnItsDamageFrame)
{
    enemies::Goddess& g = goddessfix::AddGoddessAtHome();
    const sf::Vector2f hero(2500.f, 1300.f);
    // The fixture's body is 80 px high at scale 3, so 240 px, and a quarter of that is 60: she
    // aims for y 1240.
    const float aimY = hero.y - 0.25f * 240.f;  // a quarter of her body height above the hero's centre
    enemies::EnterGoddessState(g, GoddessState::ATTACK_WHIP);

    int approach = 0;
    // The exact comparison of floats works because the end of the glide puts her on the target
    // itself. If she never landed on it, the cap would end the loop and the count below would
    // fail.
    while (g.body.sprite.getPosition().y != aimY && approach < 100) {
        Run(g, 1, hero);
        ++approach;
        if (g.body.sprite.getPosition().y != aimY) {
            EXPECT_EQ(Frame(g, GoddessState::ATTACK_WHIP), 1) << "the lash waits for the glide";
            EXPECT_FALSE(enemies::IsAttackActive(g));
        }
    }
    EXPECT_NEAR(approach, 42, 2);  // 0.7 s
    EXPECT_NEAR(g.body.sprite.getPosition().x, kHome.x, kEps);

    int hurtingFrames = 0;
    // The end of the lash takes one draw to decide on a second one. At full life 40 and above mean
    // no, so 99 lets her go home.
    draws.Push({99});  // no second lash
    for (int i = 0; i < 200 && g.body.state == GoddessState::ATTACK_WHIP; ++i) {
        Run(g, 1, hero);
        // The update that ends the lash already leaves the state, so the checks on its frames no
        // longer hold for that pass.
        if (g.body.state != GoddessState::ATTACK_WHIP)
            break;
        const int f = Frame(g, GoddessState::ATTACK_WHIP);
        EXPECT_EQ(enemies::IsAttackActive(g), f == 4) << "frame " << f;
        hurtingFrames += f == 4 ? 1 : 0;
        // The wings fold on the damage frame and stay away until the lash is over, not just while
        // it hurts.
        EXPECT_EQ(g.wingsShown, f < 4) << "frame " << f;
        // the whip sprite shows the body's frame
        EXPECT_EQ(g.whipClip.currentFrame, g.bodyClips[4].currentFrame);
        EXPECT_EQ(g.whip.getTextureRect(), core::CurrentFrameRect(g.whipClip));
    }
    // An update lasts 1/60 s and a frame 1/10 s, so the damage frame is shown for six updates. In
    // each of them the blow is live until it has touched the hero.
    EXPECT_EQ(hurtingFrames, 6) << "one frame at 10 frames per second";
    EXPECT_EQ(g.body.state, GoddessState::IDLE);
    EXPECT_TRUE(g.isReturning);
    Run(g, 1, hero);
    EXPECT_TRUE(g.wingsShown) << "the wings come back once the lash is over";
    EXPECT_EQ(g.wingsClip.currentFrame, 0u) << "and start their clip afresh";
}

TEST_F(GoddessTest, TheWhipHurtsThirtyCanBeParriedAndSweepsAWideStripBelowHer)
{
    enemies::Goddess& g = goddessfix::AddGoddessAtHome();
    // Goes straight to the damage frame with the glide already over, so she is still at home and
    // the box can be given from there.
    Show(g, GoddessState::ATTACK_WHIP, 4);
    EXPECT_TRUE(enemies::IsAttackActive(g));
    EXPECT_EQ(enemies::BlowOf(g).damage, 30);
    EXPECT_TRUE(enemies::BlowOf(g).parryable);
    // The strip is centred on her and begins at her centre: 500 to 3500 across and 1000 to 1400
    // down. A hero above her centre is not reached.
    ExpectRect(enemies::GetAttackBox(g), kHome.x - 1500.f, kHome.y, 3000.f, 400.f);

    enemies::EndAttack(g);  // it touched the hero once
    EXPECT_FALSE(enemies::IsAttackActive(g));
    // Once the blow is spent the damage reads 0 as well, even though the damage frame is still
    // showing.
    EXPECT_EQ(enemies::BlowOf(g).damage, 0);

    // at rest or between blows nothing hurts and there is no box
    Show(g, GoddessState::IDLE, 1);
    EXPECT_FALSE(enemies::IsAttackActive(g));
    EXPECT_EQ(enemies::GetAttackBox(g), sf::FloatRect());
}

TEST_F(GoddessTest, ASecondLashIsMirroredAndTheFirstAfterARestIsNot)
{
    // The draw must be below 40 for a second lash, or below 60 at low life. Each life is tried on
    // both sides of its limit: 39 and 40, then 59 and 60.
    for (const auto& [life, roll, again] :
         {std::tuple{60, 39, true}, std::tuple{60, 40, false}, std::tuple{20, 59, true}, std::tuple{20, 60, false}}) {
        SCOPED_TRACE(life * 100 + roll);
        enemies::ClearEnemyList<enemies::Goddess>();
        enemies::Goddess& g = goddessfix::AddGoddessAtHome();
        g.body.life = life;
        Show(g, GoddessState::ATTACK_WHIP, 7);
        g.bodyClips[4].isFinished = true;
        // As if the first lash had touched the hero. Only a second lash that arms its blow anew
        // can pass the check on canHit below.
        g.body.canHit = false;
        draws.Clear();
        draws.Push({roll});
        Run(g, 1, {2000.f, 1300.f});
        if (again) {
            EXPECT_EQ(g.body.state, GoddessState::ATTACK_WHIP);
            EXPECT_EQ(Frame(g, GoddessState::ATTACK_WHIP), 1);
            EXPECT_TRUE(g.body.canHit) << "the second lash may hurt again";
            // A negative x scale mirrors a sprite. Body and whip must turn together, or the lash
            // would be drawn away from her arm.
            EXPECT_EQ(g.body.sprite.getScale(), sf::Vector2f(-3.f, 3.f));
            EXPECT_EQ(g.whip.getScale(), sf::Vector2f(-3.f, 3.f));
            // the mirrored lash ends; the next whip after a rest is drawn unmirrored
            g.bodyClips[4].isFinished = true;
            // A draw of 99 refuses a third lash at either life, which brings her to rest and lets
            // the mirroring be seen to end.
            draws.Push({99});
            Run(g, 1, {2000.f, 1300.f});
        }
        EXPECT_EQ(g.body.state, GoddessState::IDLE);
        EXPECT_EQ(g.body.sprite.getScale(), sf::Vector2f(3.f, 3.f));
        EXPECT_EQ(g.whip.getScale(), sf::Vector2f(3.f, 3.f));
    }
}

// The numeric-pad test keys restart her actions every frame they are held:
// only with the console's debug mode on; the shipped game ignores them.
TEST_F(GoddessTest, NumpadTestKeysWorkOnlyInDebugMode)
{
    // Keys come from the test rather than the real keyboard. The source, the key table and the
    // debug switch are global, so all three are put back at the end for the tests that follow.
    core::SetInputSource(core::InputSource::SCRIPTED);
    core::ResetScriptedInput();
    for (const bool debugMode : {false, true}) {
        SCOPED_TRACE(debugMode);
        enemies::ClearEnemyList<enemies::Goddess>();
        world::showHitboxes = debugMode;
        enemies::Goddess& g = goddessfix::AddGoddessAtHome();
        g.orbsActive = true;
        draws.Clear();
        // She hovers and decides on each of the 90 frames when the key is ignored: 90 decisions
        // and one direction draw. Restlessness stays below 300, so she cannot whip of her own
        // accord.
        draws.PushMany(400, kNoAction);
        core::scriptedInput.keys[enemies::kGoddessKeyWhip] = true;
        // 90 updates are 1.5 s, about twice the 0.7 s of the whip's glide. If the held key did not
        // restart the glide every frame she would have arrived by now.
        Run(g, 90, {2000.f, 1300.f});
        if (debugMode) {
            EXPECT_EQ(g.body.state, GoddessState::ATTACK_WHIP);
            EXPECT_EQ(Frame(g, GoddessState::ATTACK_WHIP), 1);
            EXPECT_NE(g.body.sprite.getPosition().y, 1300.f - 60.f) << "the glide starts afresh every frame";
            core::scriptedInput.keys[enemies::kGoddessKeyWhip] = false;
            // With the key released the glide takes 42 updates. The 8 that are left are more than
            // the 6 a frame lasts, so the clip has moved past frame 1.
            Run(g, 50, {2000.f, 1300.f});
            EXPECT_GT(Frame(g, GoddessState::ATTACK_WHIP), 1);
        } else {
            EXPECT_EQ(g.body.state, GoddessState::IDLE) << "a held key changes nothing in the shipped game";
        }
        core::scriptedInput.keys[enemies::kGoddessKeyWhip] = false;
    }
    world::showHitboxes = false;
    core::ResetScriptedInput();
    core::SetInputSource(core::InputSource::REAL);
}

// She is drawn with the enemies in front of the room's tiles, never behind
// them: at her arena's ends she glides over the walls while she can still
// hurt the hero. The back pass (behind the tiles) is the Plants' alone.
TEST_F(GoddessTest, SheIsDrawnInFrontOfTheTilesNotBehindThem)
{
    enemies::LoadGoddessAssets();  // her sheets load with her arena; this test has none
    ASSERT_GT(enemies::GetGoddessAnimData().bodyFrameSize.x, 0) << "the shipped AnimData file";
    enemies::AddGoddessFromData(kHome, 0, enemies::GetGoddessAnimData(), /*loadMusic=*/false);
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(640, 480));
    // Shows 1920 x 1440 world px on 640 x 480, three to a pixel, centred on her home, so that her
    // scaled sheets come out at their own size.
    canvas.setView(sf::View(kHome, {1920.f, 1440.f}));
    // Draws the chosen passes onto a transparent canvas and counts what is not transparent. The
    // canvas must be finished with display() before its texture is read, and copying it once to an
    // image avoids fetching it from the graphics card for each pixel.
    const auto opaquePixels = [&canvas](bool front, bool back) {
        canvas.clear(sf::Color::Transparent);
        enemies::DrawEnemies(canvas, front, back);
        canvas.display();
        const sf::Image image = canvas.getTexture().copyToImage();
        int count = 0;
        for (unsigned y = 0; y < image.getSize().y; ++y)
            for (unsigned x = 0; x < image.getSize().x; ++x)
                count += image.getPixel(x, y).a > 0 ? 1 : 0;
        return count;
    };
    const int behindTheTiles = opaquePixels(false, true);
    const int inFront = opaquePixels(true, false);
    EXPECT_EQ(behindTheTiles, 0);
    EXPECT_GT(inFront, 1000) << "her body and wings are drawn (the shipped sheets were loaded)";
}

// ---- the orbs and the band ----

TEST_F(GoddessTest, CreatesTwoOrbsThatDriftToTheFarSidesAndTriggersTheBand)
{
    enemies::Goddess& g = goddessfix::AddGoddessAtHome();
    // Away from home on purpose: the orbs must appear around her body, 200 px to either side and
    // 300 px above, but drift to places measured from home.
    g.body.sprite.setPosition(2300.f, 900.f);
    enemies::EnterGoddessState(g, GoddessState::ATTACK_CREATE_SPARK);
    while (!g.orbsActive)
        Run(g, 1, {0.f, 0.f});
    // The orbs appear on the damage frame of the spark pose, which is 5 in the fixture.
    EXPECT_EQ(Frame(g, GoddessState::ATTACK_CREATE_SPARK), 5);
    EXPECT_EQ(g.orbs[0].getPosition(), sf::Vector2f(2100.f, 600.f));
    EXPECT_EQ(g.orbs[1].getPosition(), sf::Vector2f(2500.f, 600.f));
    EXPECT_TRUE(g.wingsShown) << "the wings stay through the spark actions";

    // the drift starts once the orbs' own clip is over, 5 s to the far sides
    const float turnBefore = g.orbs[0].getRotation();
    int frames = 0;
    while (!g.orbsReady && frames < 600) {
        // Held at 0, because the wait of about 336 frames would pass the 300 after which she acts
        // by herself.
        g.restlessness = 0;  // she keeps resting meanwhile
        // A frame takes none, one or two of these: none while the spark pose still plays, two on
        // the first idle frame, which also picks a direction. Clear drops the rest so that they do
        // not pile up.
        draws.Push({kNoAction, 0});
        Run(g, 1, {0.f, 0.f});
        draws.Clear();
        ++frames;
    }
    // The orbs' clip has 6 frames at 10 per second, which is 36 updates; the drift of 5 s adds
    // 300.
    EXPECT_NEAR(frames, 36 + 300, 6);
    EXPECT_NEAR(g.orbs[0].getPosition().x, kHome.x - 1228.8f, 0.1f);
    EXPECT_NEAR(g.orbs[1].getPosition().x, kHome.x + 1228.8f, 0.1f);
    EXPECT_NEAR(g.orbs[1].getPosition().y, kHome.y - 100.f, 0.1f);
    // a degree a frame, one each way
    EXPECT_NEAR(std::fmod(g.orbs[0].getRotation() - turnBefore + 360.f, 360.f),
                std::fmod(static_cast<float>(frames), 360.f), 0.01f);
    // The two angles add up to a full turn or to nothing, so the second orb has turned exactly as
    // far the other way.
    EXPECT_NEAR(std::fmod(g.orbs[0].getRotation() + g.orbs[1].getRotation(), 360.f), 0.f, 0.01f);

    // the trigger: the band burns from the clip's damage frame for 2.5 s
    // It is announced as she raises the orbs (a glint on her first frame)
    // and hurts no sooner than 0.4 s after that.
    enemies::EnterGoddessState(g, GoddessState::ATTACK_TRIGGER_SPARK);
    Run(g, 1, {0.f, 0.f});
    EXPECT_GT(g.tell.glint, 0.f) << "the trigger glints as it begins";
    // Starts at 1 because the update just above already belongs to the warning.
    int warning = 1;
    while (!g.orbsFiring && warning < 120) {
        Run(g, 1, {0.f, 0.f});
        ++warning;
    }
    // The band is lit on the trigger's damage frame, 4. Three frames at 10 per second have passed
    // by then, about 0.3 s; the faint warm-up makes up the rest of the 0.4 s.
    EXPECT_EQ(Frame(g, GoddessState::ATTACK_TRIGGER_SPARK), 4);
    EXPECT_FALSE(enemies::IsAttackActive(g)) << "lit, still faint";
    while (!enemies::IsAttackActive(g) && warning < 120) {
        Run(g, 1, {0.f, 0.f});
        ++warning;
    }
    EXPECT_GE(static_cast<float>(warning) * kDt, 0.4f);
    EXPECT_TRUE(g.orbsFiring);
    // The band lies above her home height: 500 to 3500 across and 800 to 1000 down. It hangs on
    // her home and not on where she is.
    ExpectRect(enemies::GetAttackBox(g), kHome.x - 1500.f, kHome.y - 200.f, 3000.f, 200.f);
    // The burning time counts from the moment the band is lit, so the updates of the warm-up have
    // to be put in to reach 150, which is 2.5 s.
    int burning = static_cast<int>(std::lround(enemies::kGoddessBandWarmUp / kDt));  // already
    while (g.orbsFiring && burning < 400) {
        g.restlessness = 0;
        // One draw a frame is enough now. The direction was picked earlier, and a spark action
        // keeps her phase, so she does not start the eight anew.
        draws.Push({kNoAction});
        Run(g, 1, {0.f, 0.f});
        draws.Clear();
        ++burning;
    }
    EXPECT_NEAR(burning, 150, 2);
    EXPECT_FALSE(g.orbsReady) << "the orbs drift again (in place) before the next firing";
    frames = 0;
    const sf::Vector2f left = g.orbs[0].getPosition();
    while (!g.orbsReady && frames < 600) {
        g.restlessness = 0;
        draws.Push({kNoAction});
        Run(g, 1, {0.f, 0.f});
        draws.Clear();
        ++frames;
    }
    EXPECT_NEAR(frames, 300, 2);
    EXPECT_NEAR(g.orbs[0].getPosition().x, left.x, 0.01f);
}

// ---- contact with the hero ----

class GoddessCombatTest : public GoddessTest {
protected:
    void SetUp() override
    {
        GoddessTest::SetUp();
        objects::LoadCoins();
        // The purse outlives a test, so it is emptied here; otherwise a check on the reward could
        // see money from an earlier test.
        objects::GetMoney() = objects::MoneyState{};
        fixtures::PlaceHero(hero, {kHome.x, kHome.y + 100.f}, /*facingRight=*/true);
    }
    void TearDown() override
    {
        objects::CleanupCoins();
        // The coins go first and the base last, the reverse of SetUp, so the room is still there
        // while they are cleaned up.
        GoddessTest::TearDown();
    }
    player::Player hero;
};

TEST_F(GoddessCombatTest, TheBandBurnsOnEveryTouchTheInvulnerabilitySpacesParryOrNot)
{
    enemies::Goddess& g = goddessfix::AddGoddessAtHome();
    g.orbsFiring = true;
    // The band does not spend the flag the other blows use. With it off, a hit below can only be
    // the band's, and it shows that the band needs no rearming.
    g.body.canHit = false;
    // its faint first moments are a warning: they do not hurt
    fixtures::PlaceHero(hero, {kHome.x + 1200.f, kHome.y + 100.f}, true);
    // Refill makes the hero open to a hit at once; without it a touch might be missed for the
    // wrong reason.
    hero.invulnerability.Refill();
    g.firingTimer.elapsed = 0.f;
    EXPECT_FALSE(enemies::IsAttackActive(g));
    enemies::ResolveEnemyAttacks(hero);
    // A hundredth of a second before the warm-up ends, to fix the limit from below. The line after
    // next sets it to the limit itself, where the band must hurt.
    g.firingTimer.elapsed = enemies::kGoddessBandWarmUp - 0.01f;
    enemies::ResolveEnemyAttacks(hero);
    EXPECT_EQ(hero.life, player::kPlayerStartLife) << "the band hurt while it warmed up";
    g.firingTimer.elapsed = enemies::kGoddessBandWarmUp;
    for (const bool parry : {false, true}) {
        SCOPED_TRACE(parry);
        // Also gives the hero its full life back, so both passes count from the same number.
        fixtures::PlaceHero(hero, {kHome.x + 1200.f, kHome.y + 100.f}, true);
        hero.invulnerability.Refill();
        for (int i = 0; i < 5; ++i) {
            // Set again for each touch, because a hit puts the hero in its hurt pose and the later
            // touches would not meet a parry.
            hero.body.state = parry ? player::PlayerState::PARRY : player::PlayerState::IDLE;
            enemies::ResolveEnemyAttacks(hero);
        }
        EXPECT_EQ(hero.life, player::kPlayerStartLife - enemies::kGoddessBandDamage) << "one touch per hit";
        EXPECT_FALSE(hero.body.parrySucceeded);
        // once the invulnerability is over it burns again
        hero.invulnerability.Refill();
        enemies::ResolveEnemyAttacks(hero);
        EXPECT_EQ(hero.life, player::kPlayerStartLife - 2 * enemies::kGoddessBandDamage);
    }
    // outside the strip: 1600 px to the side, or standing above it
    for (const sf::Vector2f feet : {sf::Vector2f(kHome.x + 1600.f, kHome.y + 100.f),
                                    sf::Vector2f(kHome.x, kHome.y - 200.f)}) {
        // The strip ends 1500 px from home, so 1600 is outside it. Feet at 200 px above home are
        // level with its upper edge, so that hero stands wholly above it.
        fixtures::PlaceHero(hero, feet, true);
        hero.invulnerability.Refill();
        enemies::ResolveEnemyAttacks(hero);
        EXPECT_EQ(hero.life, player::kPlayerStartLife);
    }
}

// A hero caught in the band from full life, holding "right" on a floor: it is
// knocked and hurt, but never held helpless; it lives through three seconds
// and walks out of the band. (Before the invulnerability it lost one life a
// frame and every touch restarted its hurt pose: dead in under two seconds.)
TEST_F(GoddessCombatTest, AHeroCaughtInTheBandSurvivesThreeSecondsAndWalksOut)
{
    enemies::Goddess& g = goddessfix::AddGoddessAtHome();
    g.firingTimer.elapsed = enemies::kGoddessBandWarmUp;  // burning in full
    const float floorY = kHome.y + 100.f;
    fixtures::PlaceHero(hero, {kHome.x + 1200.f, floorY}, true);
    hero.invulnerability.Refill();
    world::CollisionBox floor;
    // Reaches from 0 to 8000, well past the band's right edge at 3500, so the hero has ground
    // under it all the way out.
    floor.shape.setSize({8000.f, 200.f});
    floor.shape.setPosition(0.f, floorY);
    floor.kind = 0;
    floor.isActive = true;
    const std::vector<world::CollisionBox> boxes{floor};
    const player::PlayerWorld room{boxes, {}};
    player::PlayerInput walkRight;
    walkRight.right = true;

    const float bandRight = kHome.x + enemies::kGoddessBandBox.x / 2.f;
    int hurtStarts = 0;
    float leftBandAt = -1.f;
    for (int frame = 0; frame < 180; ++frame) {
        // She is never updated here, so the timer stays where the warm-up ends and the band
        // neither fades nor goes out.
        g.orbsFiring = true;  // the band burns for the whole three seconds
        player::StepPlayer(hero, walkRight, room, kDt);
        // The state is taken before the blows are resolved, since a hit changes it. Life lost
        // while the hero was already in its hurt pose would mean that one hurt started inside
        // another.
        const player::PlayerState before = hero.body.state;
        const int lifeBefore = hero.life;
        enemies::ResolveEnemyAttacks(hero);
        if (hero.life < lifeBefore) {
            ++hurtStarts;
            EXPECT_NE(before, player::PlayerState::TAKE_DAMAGE) << "no hurt restarted inside the last one";
        }
        // The hero is out only when the left edge of its hit box has passed the band, not its
        // centre. Only the first such frame is kept.
        const float heroLeft = hero.sprite.getPosition().x - player::kPlayerHitBoxWidth / 2.f;
        if (leftBandAt < 0.f && heroLeft > bandRight)
            leftBandAt = static_cast<float>(frame) * kDt;
    }
    EXPECT_GT(hero.life, 0);
    EXPECT_NE(hero.body.state, player::PlayerState::DEAD);
    EXPECT_GE(hurtStarts, 1);
    // A touch every frame would give up to 180 hurts; at most five in 180 frames means that the
    // invulnerability spaces them out.
    EXPECT_LE(hurtStarts, 5);
    EXPECT_GT(leftBandAt, 0.f) << "the hero walked out of the band";
    EXPECT_LT(leftBandAt, 2.f);
}

// A parried lash leaves her reeling where she lashed for 1.5 s: she neither
// lashes again nor hurts, she stays within the hero's reach, then glides
// home. A lash that lands instead goes on as before.
TEST_F(GoddessCombatTest, AParriedLashLeavesHerReelingInReachThenSheGlidesHome)
{
    for (const bool parry : {true, false}) {
        SCOPED_TRACE(parry);
        enemies::ClearEnemyList<enemies::Goddess>();
        enemies::Goddess& g = goddessfix::AddGoddessAtHome();
        const sf::Vector2f heroCentre(kHome.x + 20.f, kHome.y + 100.f);
        fixtures::PlaceHero(hero, {kHome.x + 20.f, kHome.y + 100.f}, true);
        hero.invulnerability.Refill();
        hero.body.state = parry ? player::PlayerState::PARRY : player::PlayerState::IDLE;
        Show(g, GoddessState::ATTACK_WHIP, 4);
        const sf::Vector2f lashedAt = g.body.sprite.getPosition();
        enemies::ResolveEnemyAttacks(hero);
        EXPECT_EQ(hero.body.parrySucceeded, parry);
        EXPECT_EQ(g.staggered > 0.f, parry);

        // reeling, a draw that would lash again is not asked for; unparried,
        // the lash ends as ever (no second one)
        draws.Clear();
        // After a parry the queue holds zeros, each of which would mean a second lash if it were
        // asked for, so a lash that came back would show. Without a parry 99 refuses it.
        draws.PushMany(400, parry ? 0 : 99);
        int reeling = 0;
        while (g.body.state == GoddessState::ATTACK_WHIP && !g.isReturning && reeling < 300) {
            Run(g, 1, heroCentre);
            ++reeling;
            // The state is asked again after the update, because the one that ends the reeling
            // also leaves the whip, and these checks hold only until then.
            if (parry && g.body.state == GoddessState::ATTACK_WHIP) {
                EXPECT_FALSE(enemies::IsAttackActive(g)) << "frame " << reeling;
                EXPECT_EQ(g.body.sprite.getPosition(), lashedAt);
                EXPECT_EQ(Frame(g, GoddessState::ATTACK_WHIP), 4) << "the lash's clip stands still";
            }
        }
        if (parry) {
            EXPECT_NEAR(static_cast<float>(reeling) * kDt, enemies::kGoddessParryStagger, 2.f * kDt);
            EXPECT_EQ(g.body.state, GoddessState::IDLE);
            EXPECT_TRUE(g.isReturning) << "then home";
            EXPECT_EQ(g.body.sprite.getScale(), sf::Vector2f(3.f, 3.f));
        } else {
            // Frames 4 to 7 are left at 10 per second, 0.4 s in all.
            EXPECT_LT(static_cast<float>(reeling) * kDt, 0.5f) << "the rest of the lash, no pause";
        }
        draws.Clear();
    }
}

TEST_F(GoddessCombatTest, TheWhipIsParriedAndTheBeamIsNotAndEachHurtsOnce)
{
    struct Case {
        bool beam;
        bool parry;
        int life;
        bool parried;
    };
    enemies::Goddess& g = goddessfix::AddGoddessAtHome();
    // From a full life of 100 the whip takes 30 and the beam 25. The parry saves all 30 from the
    // whip and nothing from the beam, so both beam cases end at 75.
    for (const Case c : {Case{false, false, 70, false}, Case{false, true, 100, true}, Case{true, false, 75, false},
                         Case{true, true, 75, false}}) {
        SCOPED_TRACE(c.beam * 10 + c.parry);
        fixtures::PlaceHero(hero, {kHome.x + 20.f, kHome.y + 100.f}, true);
        hero.body.state = c.parry ? player::PlayerState::PARRY : player::PlayerState::IDLE;
        hero.body.parrySucceeded = false;
        if (c.beam) {
            Show(g, GoddessState::ATTACK_LIGHTNING, 6);
            // Show only sets the pose; the beam is normally lit by an update. Its flags are
            // therefore set by hand.
            g.beamActive = true;
            g.beamCanHit = true;
            g.beam.setPosition(kHome.x, kHome.y + 200.f);  // standing on the hero's floor
        } else {
            // Puts the beam out, so that only the whip can touch the hero in this case.
            g.beamActive = false;
            Show(g, GoddessState::ATTACK_WHIP, 4);
        }
        enemies::ResolveEnemyAttacks(hero);
        EXPECT_EQ(hero.life, c.life);
        EXPECT_EQ(hero.body.parrySucceeded, c.parried);
        // Beam and whip each keep their own flag for a spent blow, which is why the beam can go on
        // while she has already left her pose. A parried lash is spent too.
        EXPECT_FALSE(c.beam ? g.beamCanHit : g.body.canHit);
        const int life = hero.life;
        hero.body.state = player::PlayerState::IDLE;
        enemies::ResolveEnemyAttacks(hero);
        EXPECT_EQ(hero.life, life) << "one blow hurts once";
    }
}

TEST_F(GoddessCombatTest, TheRegistryAnswersForHer)
{
    enemies::Goddess& g = goddessfix::AddGoddessAtHome();
    ASSERT_EQ(enemies::GetEnemyCount(EnemyKind::GODDESS), 1);
    EXPECT_EQ(enemies::GetEnemySprite(0, EnemyKind::GODDESS), &g.body.sprite);
    // The answers are the addresses of her own fields, not copies, so a change made through them
    // reaches her at once.
    EXPECT_EQ(enemies::GetEnemyLife(0, EnemyKind::GODDESS), &g.body.life);
    EXPECT_EQ(*enemies::GetEnemyLife(0, EnemyKind::GODDESS), 60);
    EXPECT_EQ(enemies::GetEnemyPosition(0, EnemyKind::GODDESS), kHome);
    // (0.3 bw, 1.5 bh) = 30 x 120, from 0.2 of its height above her centre
    ExpectRect(enemies::GetEnemyHitBox(0, EnemyKind::GODDESS), kHome.x - 15.f, kHome.y - 24.f, 30.f, 120.f);
    EXPECT_FALSE(enemies::IsEnemyDead(0, EnemyKind::GODDESS));
    Show(g, GoddessState::ATTACK_TRIGGER_SPARK, 2);
    EXPECT_EQ(enemies::GetEnemyState(0, EnemyKind::GODDESS), 3);
    EXPECT_STREQ(enemies::EnemyBossTitle(7), "The Goddess");
    EXPECT_EQ(enemies::EnemyKillReward(EnemyKind::GODDESS), 0);

    // she is neither pushed out of walls nor held in a container
    world::EnemyContainer zone;
    zone.id = 0;
    zone.shape.setPosition(0.f, 0.f);
    zone.shape.setSize({100.f, 100.f});
    world::room->enemyContainers.push_back(zone);
    fixtures::AddSolid({kHome.x - 50.f, kHome.y - 50.f, 100.f, 100.f});
    g.orbsActive = true;
    // A pose without a glide and outside the hover, so any change of place in the update could
    // come only from the zone or the block.
    Show(g, GoddessState::ATTACK_TRIGGER_SPARK, 1);
    enemies::UpdateEnemies(kDt, {0.f, 0.f});
    EXPECT_EQ(g.body.sprite.getPosition(), kHome);
}

TEST_F(GoddessCombatTest, TheKillingBlowPaysNothingAndSheFallsDeadOnTheNextFrame)
{
    enemies::Goddess& g = goddessfix::AddGoddessAtHome();
    // One life left, so the hero's light attack is enough and the result must stop at 0.
    g.body.life = 1;
    fixtures::PlaceHero(hero, {kHome.x - 60.f, kHome.y + 90.f}, /*facingRight=*/true);
    fixtures::ShowHeroFrame(hero, player::PlayerState::LIGHT_ATTACK_1, 2);
    enemies::ResolvePlayerAttack(hero);
    EXPECT_EQ(g.body.life, 0);
    EXPECT_EQ(objects::GetMoney().money, 0);
    EXPECT_EQ(objects::GetCoinCount(), 0);
    EXPECT_EQ(g.body.sprite.getColor(), sf::Color::Red);
    // Life 0 alone is not death: that is a state which her next update sets. Code that runs
    // between the blow and that update still finds her alive.
    EXPECT_FALSE(enemies::IsEnemyDead(0, EnemyKind::GODDESS));
    enemies::UpdateEnemyKind(enemies::EnemyKind::GODDESS, kDt, {0.f, 0.f});
    EXPECT_TRUE(enemies::IsEnemyDead(0, EnemyKind::GODDESS));
    EXPECT_EQ(enemies::CountDeadEnemies(), 1) << "her arena's doors count her";
}

// ---- her death ----

TEST_F(GoddessTest, DeathShowsTheFallenRowPutsOutEveryAttackAndIsFinal)
{
    core::SetInputSource(core::InputSource::SCRIPTED);
    core::ResetScriptedInput();
    enemies::Goddess& g = goddessfix::AddGoddessAtHome();
    // Off her home in both directions, to show that the fall changes only her height: she sinks
    // 200 px and stays 300 px to the side.
    g.body.sprite.setPosition(kHome.x + 300.f, kHome.y - 200.f);
    g.orbsActive = true;
    g.orbsFiring = true;
    g.beamActive = true;
    Show(g, GoddessState::ATTACK_WHIP, 4);
    g.body.sprite.setScale(-3.f, 3.f);
    // Below zero, not at it: a blow larger than the life she has left must kill her as well.
    g.body.life = -4;

    Run(g, 1, {0.f, 0.f});
    EXPECT_EQ(g.body.state, GoddessState::DEAD);
    EXPECT_EQ(g.body.sprite.getTextureRect(), sf::IntRect(0, 5 * 80, 100, 80)) << "row 5, the fallen picture";
    EXPECT_EQ(g.body.sprite.getScale(), sf::Vector2f(3.f, 3.f));
    EXPECT_FALSE(g.orbsFiring);
    EXPECT_FALSE(g.beamActive);
    EXPECT_FALSE(enemies::IsAttackActive(g));
    EXPECT_EQ(enemies::GetAttackBox(g), sf::FloatRect());

    // she sinks onto her home height in 1.5 s, the test keys move her no more
    core::scriptedInput.keys[enemies::kGoddessKeyWhip] = true;
    core::scriptedInput.keys[enemies::kGoddessKeyTriggerSpark] = true;
    // 95 updates are about 1.58 s, just over the 1.5 s of the fall. No draws are scripted, so a
    // decision or a hover step by the dead Goddess would be reported.
    Run(g, 95, {0.f, 0.f});
    EXPECT_EQ(g.body.state, GoddessState::DEAD);
    EXPECT_FALSE(g.orbsFiring);
    EXPECT_NEAR(g.body.sprite.getPosition().y, kHome.y, kEps);
    EXPECT_NEAR(g.body.sprite.getPosition().x, kHome.x + 300.f, kEps);
    EXPECT_TRUE(g.bodyTrail.nodes.empty()) << "her afterimages have faded";
    EXPECT_TRUE(draws.Empty());
    core::ResetScriptedInput();
    core::SetInputSource(core::InputSource::REAL);
}

TEST_F(GoddessTest, HerLifeBarIsTitledFollowsHerLifeAndLeavesAfterHerDeath)
{
    hud::LoadBossBarAssets();
    world::room->bossRoom = 1;
    enemies::Goddess& g = goddessfix::AddGoddessAtHome();
    g.orbsActive = true;
    // Must come after she has been added: the bars are made for the enemies that are there at this
    // moment.
    hud::AddBossBarsForEnemies();
    ASSERT_EQ(hud::GetBossBarCount(), 1);
    EXPECT_EQ(hud::GetBossBar(0).title.getString().toAnsiString(), "The Goddess");
    EXPECT_EQ(hud::GetBossBar(0).maxLife, 60);

    enemies::DamageEnemy(0, EnemyKind::GODDESS, 15, 0.f);
    hud::UpdateBossBars(kDt);
    const int full = hud::GetBossBarFullWidth();
    // 60 less 15 is 45, three quarters of the full width, cut down to whole pixels as the texture
    // rectangle needs.
    EXPECT_EQ(hud::GetBossBar(0).fillBar.getTextureRect().width, static_cast<int>(45.f / 60.f * full));

    // Sets the life directly, past the damage rules, so the next update finds her dead and the bar
    // starts to drain.
    g.body.life = 0;
    int frames = 0;
    draws.PushMany(10, kNoAction);
    // She and the bar are stepped together, as the bar reads her life and state. The cap of 3000
    // frames, 50 s, makes a bar that never leaves a failure instead of an endless loop.
    while (hud::GetBossBarCount() > 0 && frames < 3000) {
        enemies::UpdateEnemy(g, kDt, {0.f, 0.f});
        hud::UpdateBossBars(kDt);
        ++frames;
    }
    EXPECT_EQ(hud::GetBossBarCount(), 0) << "the drained bar slides out and is removed";
    hud::CleanupBossBars();
}

}  // namespace
