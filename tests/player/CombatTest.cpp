// The hero's combat state machine: combo windows, the heavy blow, the jump
// attack, the parry, hurt and knock-back, death and revive; potions and slow
// regeneration. Clips are the fixture's: 4 frames at 10 fps, damage frame 2,
// so a stroke lasts 0.4 s (24 frames).

#include "HeroFixture.hpp"

namespace herotest {
namespace {

using player::PlayerInput;
using player::PlayerState;

// Input calls such as Click and Press leave requests on the hero's body, and a later Step turns
// them into states. Hence the tests check the request flag right after the input and the state
// after an update.
class CombatTest : public HeroTest {
protected:
    void Click() { player::OnPlayerMouseButton(*hero, sf::Mouse::Left); }
    int FrameNumber() const { return player::GetPlayerFrameNumber(*hero); }

    // Steps until the state changes; returns the frames taken (or -1).
    int StepUntilStateLeaves(PlayerState s, const PlayerInput& in = {}, int limit = 600)
    {
        // Counting starts at 1, so the result includes the update that changed the state.
        for (int i = 1; i <= limit; ++i) {
            Step(in);
            if (State() != s) {
                return i;
            }
        }
        // A timeout of 600 updates is 10 s. The -1 fails the callers that compare the count; the
        // others notice it through the state they check next.
        return -1;
    }
};

TEST_F(CombatTest, ThreeClicksPlayTheWholeComboThenTheCooldownHoldsTheFourth)
{
    Settle();
    Click();
    Step();
    ASSERT_EQ(State(), PlayerState::LIGHT_ATTACK_1);
    // A click made during a stroke asks for the following one, which begins when the current clip
    // ends.
    Click();
    StepUntilStateLeaves(PlayerState::LIGHT_ATTACK_1);
    ASSERT_EQ(State(), PlayerState::LIGHT_ATTACK_2);
    Click();
    StepUntilStateLeaves(PlayerState::LIGHT_ATTACK_2);
    ASSERT_EQ(State(), PlayerState::LIGHT_ATTACK_3);
    Click();  // asked during the third stroke: there is no fourth stroke
    StepUntilStateLeaves(PlayerState::LIGHT_ATTACK_3);
    ASSERT_EQ(State(), PlayerState::IDLE);
    // The surplus click must not stay pending, or it could carry over into a later combo.
    EXPECT_FALSE(hero->body.comboRequested);

    // a click right after the combo waits for the 0.3 s cooldown
    Click();
    // The request is kept, not dropped, while the cooldown runs: 0.3 s * 60 = 18 updates in IDLE.
    ASSERT_TRUE(hero->body.attackRequested);
    const int waited = StepUntilStateLeaves(PlayerState::IDLE);
    EXPECT_EQ(State(), PlayerState::LIGHT_ATTACK_1);
    EXPECT_NEAR(waited, 18, 1);
}

TEST_F(CombatTest, HoldingTheButtonChainsAllThreeStrokes)
{
    Settle();
    Click();
    PlayerInput hold;
    hold.attackHeld = true;
    std::vector<PlayerState> seen;
    // Three strokes take about 72 updates and the cooldown 18, so more than 100 remain in which an
    // unwanted second combo would show up.
    for (int i = 0; i < 200; ++i) {
        Step(hold);
        // Records a state when it differs from the last one, which reduces 200 updates to the
        // order of the states.
        if (seen.empty() || seen.back() != State()) {
            seen.push_back(State());
        }
    }
    // the hold chains the strokes but starts no new combo: that takes a click
    const std::vector<PlayerState> expected{PlayerState::LIGHT_ATTACK_1, PlayerState::LIGHT_ATTACK_2,
                                            PlayerState::LIGHT_ATTACK_3, PlayerState::IDLE};
    // An assertion rather than an expectation, since the loop below indexes seen by the expected
    // size.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i], expected[i]) << i;
    }
}

TEST_F(CombatTest, LightAttackLungesOnTheDamageFrameAndTheNext)
{
    Settle();
    Click();
    Step();
    const float x0 = Pos().x;
    float moved = 0.f;
    int movingFrames = 0;
    while (State() == PlayerState::LIGHT_ATTACK_1) {
        const float before = Pos().x;
        // Read before the update, so a movement is matched with the frame showing when that update
        // began.
        const int n = FrameNumber();
        Step();
        if (Pos().x != before) {
            ++movingFrames;
            EXPECT_TRUE(n == 2 || n == 3) << "moved on frame " << n;
        }
        moved = Pos().x - x0;
    }
    // frames 2 and 3 last 12 update frames at 70 px/s
    EXPECT_GT(movingFrames, 0);
    // This comes to 14 px. One update moves about 1.17 px, so the tolerance allows roughly two
    // updates more or fewer.
    EXPECT_NEAR(moved, 70.f * 12.f / 60.f, 2.5f);
}

TEST_F(CombatTest, DashCancelsAStrokeOnlyAfterItsDamageFrame)
{
    player::GetSaveData().canDash = 1;
    Settle();
    Click();
    Step();
    ASSERT_EQ(State(), PlayerState::LIGHT_ATTACK_1);
    // Asked for at the start of the stroke, the dash has to stay pending until the damage frame is
    // over.
    Press(kDashKey);
    ASSERT_TRUE(hero->body.dashRequested);
    int frames = 0;
    int frameAtCancel = 0;
    while (State() == PlayerState::LIGHT_ATTACK_1 && frames < 60) {
        // Sampled ahead of each Step, so after the loop it holds the frame that was showing when
        // the stroke was cut. Frames 0 to 2 last 6 updates each, which puts frame 3 at about
        // update 18 of 24.
        frameAtCancel = FrameNumber();
        Step();
        ++frames;
    }
    EXPECT_EQ(State(), PlayerState::DASH);
    EXPECT_EQ(frameAtCancel, 3) << "the first frame after the damage frame";
    EXPECT_LT(frames, 24) << "cancelled before the clip ended";
}

TEST_F(CombatTest, ParryRequestedDuringAStrokeCancelsIntoParry)
{
    Settle();
    Click();
    Step();
    Press(kParryKey);
    StepUntilStateLeaves(PlayerState::LIGHT_ATTACK_1);
    EXPECT_EQ(State(), PlayerState::PARRY);
    // The click that began the stroke must be used up, or it would start another attack after the
    // parry.
    EXPECT_FALSE(hero->body.attackRequested);
}

TEST_F(CombatTest, HeavyBlowWindsUpWaitsWhileHeldAndStrikesOnRelease)
{
    Settle();
    PlayerInput heavy;
    heavy.heavy = true;
    // The heavy blow is read from the held input on each update, unlike the light attack, which
    // comes from a button event.
    Step(heavy);
    ASSERT_EQ(State(), PlayerState::HEAVY_ATTACK_PREPARATION);
    StepUntilStateLeaves(PlayerState::HEAVY_ATTACK_PREPARATION, heavy);
    ASSERT_EQ(State(), PlayerState::HEAVY_ATTACK_WAIT);
    Steps(120, heavy);
    EXPECT_EQ(State(), PlayerState::HEAVY_ATTACK_WAIT) << "held: waits as long as it likes";
    EXPECT_FLOAT_EQ(Pos().x, 0.f);
    // The default input has heavy off, which is the release.
    Step();
    ASSERT_EQ(State(), PlayerState::HEAVY_ATTACK_HIT);
    StepUntilStateLeaves(PlayerState::HEAVY_ATTACK_HIT);
    EXPECT_EQ(State(), PlayerState::IDLE);
    EXPECT_FLOAT_EQ(Pos().x, 0.f) << "no lunge";
}

TEST_F(CombatTest, JumpAttackKeepsItsAirSpeedAndLandsAsAGroundBlow)
{
    Settle();
    Press(kJumpKey);
    PlayerInput in;
    in.jump = true;
    in.right = true;
    // Ten updates bring the hero off the ground, where the right button asks for the air attack.
    Steps(10, in);
    ASSERT_EQ(State(), PlayerState::JUMP);
    player::OnPlayerMouseButton(*hero, sf::Mouse::Right);
    ASSERT_TRUE(hero->body.airAttackRequested);
    Step(in);
    ASSERT_EQ(State(), PlayerState::JUMP_ATTACK_IN_THE_AIR);
    EXPECT_EQ(hero->body.moveMode, player::MoveMode::MOVE_WALK);
    const float x0 = Pos().x;
    Step();  // no input: still moves at walking speed
    // 700 px/s over one update is about 11.67 px, although no direction is held any more.
    EXPECT_NEAR(Pos().x - x0, 700.f / 60.f, 0.01f);
    // No count is checked here, because this state lasts until the landing and not for a fixed
    // clip time.
    StepUntilStateLeaves(PlayerState::JUMP_ATTACK_IN_THE_AIR);
    ASSERT_EQ(State(), PlayerState::JUMP_ATTACK_HIT);
    EXPECT_TRUE(Standing());
    StepUntilStateLeaves(PlayerState::JUMP_ATTACK_HIT);
    EXPECT_EQ(State(), PlayerState::IDLE);
    EXPECT_FALSE(hero->body.airAttackRequested);
}

TEST_F(CombatTest, ParrySuccessSlidesBackAndLeavesTheParryReady)
{
    Settle();
    Press(kParryKey);
    Step();
    ASSERT_EQ(State(), PlayerState::PARRY);
    // The request outlives the update that enters PARRY and is cleared by the next one.
    Step();
    EXPECT_FALSE(hero->body.parryRequested) << "taken by the parry's first frame";
    // an attack from the right meets the parry
    player::ApplyPlayerParry(*hero, {200.f, kFloorTop});
    EXPECT_TRUE(hero->body.parrySucceeded);
    // A positive x scale faces right; the blow comes from x = 200 while the hero stands near 0.
    EXPECT_GT(hero->sprite.getScale().x, 0.f) << "faces the enemy";
    const float x0 = Pos().x;
    const int frames = StepUntilStateLeaves(PlayerState::PARRY);
    EXPECT_EQ(State(), PlayerState::IDLE);
    EXPECT_NEAR(frames, 18, 1);
    // The slide goes away from the enemy: 18 updates at 70 px/s make -21 px. Using the measured
    // count keeps the check valid at 17 or 19.
    EXPECT_NEAR(Pos().x - x0, -70.f * frames / 60.f, 1.5f);
    EXPECT_FALSE(hero->body.parrySucceeded);
    EXPECT_TRUE(hero->parryCooldown.HasRunOut());

    Press(kParryKey);
    Step();
    EXPECT_EQ(State(), PlayerState::PARRY) << "available at once";
}

TEST_F(CombatTest, FailedParryCostsTheCooldown)
{
    Settle();
    Press(kParryKey);
    Step();
    StepUntilStateLeaves(PlayerState::PARRY);
    ASSERT_EQ(State(), PlayerState::IDLE);
    // With no blow met, leaving the parry starts its cooldown, which the success case above does
    // not.
    EXPECT_FALSE(hero->parryCooldown.HasRunOut());
    Press(kParryKey);
    const int waited = StepUntilStateLeaves(PlayerState::IDLE);
    EXPECT_EQ(State(), PlayerState::PARRY);
    // The key press is remembered during the cooldown and acted on after 0.5 s, or 30 updates.
    EXPECT_NEAR(waited, 30, 1);
}

TEST_F(CombatTest, ParryKeyIsRefusedDuringAnUnsuccessfulParryButAcceptedAfterASuccess)
{
    Settle();
    Press(kParryKey);
    // The first update enters PARRY and the second clears the request, so the flag tested next can
    // only come from the new key press.
    Steps(2);
    ASSERT_EQ(State(), PlayerState::PARRY);
    Press(kParryKey);
    EXPECT_FALSE(hero->body.parryRequested);
    // The success changes the rule for the parry key within the same state, with no update in
    // between.
    player::ApplyPlayerParry(*hero, {-200.f, kFloorTop});
    EXPECT_LT(hero->sprite.getScale().x, 0.f);
    Press(kParryKey);
    EXPECT_TRUE(hero->body.parryRequested);
    StepUntilStateLeaves(PlayerState::PARRY);
    Step();
    EXPECT_EQ(State(), PlayerState::PARRY) << "the next parry starts right after";
}

TEST_F(CombatTest, HurtKnocksBackFivePixelsAFrameThenActsOnThePendingRequest)
{
    Settle();
    player::ApplyPlayerHurt(*hero, {100.f, kFloorTop});  // attacker on the right
    // The hurt state is set by the call itself, without waiting for an update.
    ASSERT_EQ(State(), PlayerState::TAKE_DAMAGE);
    EXPECT_EQ(hero->body.hitSource.x, 100.f);
    const float x0 = Pos().x;
    Click();  // accepted while hurt
    ASSERT_TRUE(hero->body.attackRequested);
    int frames = 0;
    while (State() == PlayerState::TAKE_DAMAGE && frames < 60) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 18, 1);
    // One of the counted updates adds no shift, so 18 updates move the hero 17 * 5 = 85 px to the
    // left, away from the attacker.
    EXPECT_NEAR(Pos().x - x0, -5.f * (frames - 1), 0.01f);
    EXPECT_EQ(State(), PlayerState::LIGHT_ATTACK_1);
    EXPECT_FALSE(hero->body.attackRequested);
    // Being hurt leaves neither the dash nor the parry waiting.
    EXPECT_TRUE(hero->dashCooldown.HasRunOut());
    EXPECT_TRUE(hero->parryCooldown.HasRunOut());
}

TEST_F(CombatTest, HurtChoosesTheJumpWithoutItsRequestSoItDoesNotTakeOff)
{
    Settle();
    player::ApplyPlayerHurt(*hero, {-100.f, kFloorTop});
    Press(kJumpKey);
    EXPECT_FALSE(hero->body.jumpRequested) << "jump key not accepted while hurt";
    hero->body.jumpRequested = true;  // a request left from before the hit
    StepUntilStateLeaves(PlayerState::TAKE_DAMAGE);
    EXPECT_EQ(State(), PlayerState::JUMP);
    Steps(2);
    // The state is JUMP but the feet are still on the floor two updates later, so the request was
    // not carried into it.
    EXPECT_FLOAT_EQ(Pos().y, kFloorTop);
}

TEST_F(CombatTest, TwoHurtsInARowShowDifferentPoses)
{
    Settle();
    const int row = static_cast<int>(PlayerState::TAKE_DAMAGE);
    // Repeated many times so that a pose which returns only now and then is still caught.
    for (int i = 0; i < 50; ++i) {
        const int before = hero->clips[row].frameRect.left;
        // Entering the state again picks the pose at once by moving the clip's rectangle along its
        // row; no update is needed.
        player::SetPlayerState(*hero, PlayerState::TAKE_DAMAGE);
        const int after = hero->clips[row].frameRect.left;
        EXPECT_NE(before, after);
        // Frames are 96 px wide, so the valid left edges are 0, 96, 192 and 288.
        EXPECT_EQ(after % 96, 0);
        EXPECT_LT(after, 4 * 96);
    }
}

TEST_F(CombatTest, ZeroLifeKillsAndTakesTheControls)
{
    Settle();
    // Life is set directly, so the death has to come from the update noticing zero and not from a
    // hurt call.
    hero->life = 0;
    Step();
    EXPECT_EQ(State(), PlayerState::DEAD);
    EXPECT_FALSE(hero->body.controlEnabled);
    Press(kJumpKey);
    Click();
    EXPECT_FALSE(hero->body.jumpRequested);
    EXPECT_FALSE(hero->body.attackRequested);
    Steps(120);
    EXPECT_EQ(State(), PlayerState::DEAD) << "no handler: stays dead";

    // the respawn sequence revives it; REVIVE holds life at 100 and ends in IDLE
    player::SetPlayerState(*hero, PlayerState::REVIVE);
    hero->life = 5;
    Step();
    // A single update is enough to lift the life from 5 to 100.
    EXPECT_EQ(hero->life, 100);
    player::SetPlayerControl(*hero, true);
    StepUntilStateLeaves(PlayerState::REVIVE);
    EXPECT_EQ(State(), PlayerState::IDLE);
}

TEST_F(CombatTest, RunWithoutTheAbilityIsWalk)
{
    // The swap to WALK happens inside SetPlayerState, so callers may ask for RUN without checking
    // the ability.
    player::SetPlayerState(*hero, PlayerState::RUN);
    EXPECT_EQ(State(), PlayerState::WALK);
    player::GetSaveData().canRun = 1;
    player::SetPlayerState(*hero, PlayerState::RUN);
    EXPECT_EQ(State(), PlayerState::RUN);
    EXPECT_TRUE(hero->body.stateChanged);
    EXPECT_FALSE(hero->body.hitLanded);
}

TEST_F(CombatTest, PotionsFillTheCurrentSectionOfTheLifeBar)
{
    struct Case {
        int lifeBefore;
        int lifeAfter;
    };
    // Sections end at 40, 70 and 100. A life exactly on an end counts as the start of the next
    // section, so 39 gains 1 point while 40 gains 30.
    const Case cases[] = {{1, 40}, {39, 40}, {40, 70}, {69, 70}, {70, 100}, {99, 100}, {100, 100}};
    for (const Case& c : cases) {
        hero->life = c.lifeBefore;
        hero->potions = 2;
        player::DrinkPotion(*hero);
        EXPECT_EQ(hero->life, c.lifeAfter) << c.lifeBefore;
        EXPECT_EQ(hero->potions, 1) << "spent even at full life";
    }
    hero->life = 10;
    hero->potions = 0;
    player::DrinkPotion(*hero);
    EXPECT_EQ(hero->life, 10);
    EXPECT_EQ(hero->potions, 0);
    // The refused drink leaves the saved count at 1 even though the hero now holds 0.
    EXPECT_EQ(player::GetSaveData().potionCount, 1) << "the save keeps its count";
}

TEST_F(CombatTest, HealKeyOnlyInIdleWalkOrRunButThePadHatAlways)
{
    Settle();
    hero->life = 20;
    hero->potions = 2;
    player::ApplyPlayerHurt(*hero, {50.f, kFloorTop});
    Press(kHealKey);
    // The key is refused in TAKE_DAMAGE, and the hurt call itself takes no life.
    EXPECT_EQ(hero->life, 20);
    player::OnPlayerPadMoved(*hero, sf::Joystick::PovY, 100.f);
    // The hat works in the same state, and 20 rises to the section end at 40.
    EXPECT_EQ(hero->life, 40);
    EXPECT_EQ(hero->potions, 1);
}

TEST_F(CombatTest, RegenerationClimbsOnePointASecondToTheSectionEnd)
{
    struct Case {
        int start;
        int expectedEnd;
    };
    for (const Case c : {Case{35, 40}, Case{41, 70}, Case{90, 100}}) {
        hero->life = c.start;
        // One hero serves all three cases, so both timers are restarted to keep the previous case
        // from shortening the quiet spell.
        hero->regenDelay.Restart();
        hero->regenTick.Restart();
        // These 3 updates count towards the delay: with the 890 that follow, life is checked at
        // update 893 of 900.
        Settle();
        // nothing during the first 15 s
        Steps(15 * 60 - 10);
        EXPECT_EQ(hero->life, c.start);
        // Ten updates finish the delay, each point gets 61 instead of 60 as slack, and 60 are
        // spare. From 35 to 40 that is 10 + 305 + 60 = 375.
        Steps(10 + 61 * (c.expectedEnd - c.start) + 60);
        EXPECT_EQ(hero->life, c.expectedEnd) << c.start;
        // Ten more seconds would add about ten points if the climb ran on into the next section.
        Steps(600);
        EXPECT_EQ(hero->life, c.expectedEnd) << "stops at the section end";
    }
}

TEST_F(CombatTest, BeingHurtRestartsTheQuietSpell)
{
    hero->life = 50;
    Settle();
    // 840 updates plus the 3 of settling stay below the 900 that start regeneration.
    Steps(14 * 60);
    player::ApplyPlayerHurt(*hero, {50.f, kFloorTop});
    Steps(60);
    Steps(10 * 60);
    // This is 11 s after the hit but about 25 s after the start, so an unchanged life shows that
    // the delay began anew.
    EXPECT_EQ(hero->life, 50);
    Steps(7 * 60);
    // Now 18 s after the hit, so the 15 s are over and the climb has begun.
    EXPECT_GT(hero->life, 50);
}

}  // namespace
}  // namespace herotest
