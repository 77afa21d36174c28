// The Nomad: noticing, the shared patrol, the opening action in reach, the
// facing rules of its attacks, the dashes' stops, the combo's chances, the
// rest in IDLE, and its blows on their damage frames.

#include <cstdlib>
#include <filesystem>
#include <set>

#include "MoreFixtures.hpp"

namespace {

using enemies::EnemyKind;
using enemies::NomadState;
using more::kDt;
using more::kFloorY;

const sf::Vector2f kOutside{-500.f, kFloorY - 90.f};  // left of the zone, same height

sf::Vector2f HeroAt(float x) { return {x, kFloorY - 90.f}; }

bool IsAction(NomadState s)
{
    return s == NomadState::LIGHT_ATTACK || s == NomadState::HEAVY_ATTACK || s == NomadState::ESCAPE_DASH ||
           s == NomadState::RUSH_DASH;
}

class NomadTest : public more::EnemyWorld {
protected:
    static void Show(enemies::Nomad& n, NomadState state, int frameNumber)
    {
        n.body.state = state;
        more::ShowFrame(n.clips[static_cast<int>(state)], frameNumber);
    }
};

TEST_F(NomadTest, BodyProbeAndAttackBoxes)
{
    enemies::Nomad& n = more::AddNomadAt(1000.f, /*facingRight=*/true);
    EXPECT_EQ(n.body.life, 15);
    const sf::FloatRect body = enemies::GetHitBox(n);
    EXPECT_NEAR(body.left, 961.6f, 0.01f);
    EXPECT_NEAR(body.width, 76.8f, 0.01f);
    EXPECT_EQ(body.top, 832.f);
    EXPECT_NEAR(enemies::GetNomadProbe(n).left, 1038.4f, 0.01f);
    n.body.state = NomadState::ESCAPE_DASH;  // escaping, it looks behind
    EXPECT_NEAR(enemies::GetNomadProbe(n).left, 960.6f, 0.01f);

    n.body.state = NomadState::LIGHT_ATTACK;
    EXPECT_EQ(enemies::GetAttackBox(n), sf::FloatRect(1000.f, 832.f, 192.f, 168.f));
    n.body.state = NomadState::HEAVY_ATTACK;
    EXPECT_EQ(enemies::GetAttackBox(n), sf::FloatRect(1000.f, 664.f, 192.f, 336.f));
    n.body.sprite.setScale(-enemies::kNomadScale, enemies::kNomadScale);
    EXPECT_EQ(enemies::GetAttackBox(n), sf::FloatRect(808.f, 664.f, 192.f, 336.f));
    n.body.state = NomadState::WALK;  // the reach is the same in every state
    EXPECT_FLOAT_EQ(enemies::GetAttackBox(n).width, 192.f);
}

// Its heavy blow glints a parry's time before its damage frame, once per
// blow, as the parried blows of the other kinds do; the light one never.
TEST_F(NomadTest, TheHeavyBlowGlintsAParrysTimeBeforeItLands)
{
    for (const NomadState blow : {NomadState::HEAVY_ATTACK, NomadState::LIGHT_ATTACK}) {
        SCOPED_TRACE(static_cast<int>(blow));
        enemies::ClearEnemyList<enemies::Nomad>();
        enemies::Nomad& n = more::AddNomadAt(1000.f, true);
        enemies::SetNomadState(n, blow);
        const int damageFrame = blow == NomadState::HEAVY_ATTACK ? more::NomadData().heavyDamageFrame
                                                                 : more::NomadData().lightDamageFrame;
        float glintAt = -1.f;
        float blowAt = -1.f;
        int glints = 0;
        for (int frame = 0; frame < 120 && n.body.state == blow; ++frame) {
            const float before = n.tell.glint;
            enemies::UpdateEnemy(n, kDt, HeroAt(1100.f));
            const float now = static_cast<float>(frame + 1) * kDt;
            if (n.tell.glint > before) {
                ++glints;
                glintAt = now;
            }
            if (blowAt < 0.f && static_cast<int>(n.clips[static_cast<int>(blow)].currentFrame) + 1 == damageFrame)
                blowAt = now;
        }
        ASSERT_GT(blowAt, 0.f);
        if (blow == NomadState::HEAVY_ATTACK) {
            EXPECT_EQ(glints, 1);
            EXPECT_NEAR(blowAt - glintAt, enemies::kParryCueLead, 1.5f * kDt);
        } else {
            EXPECT_EQ(glints, 0);
        }
    }
}

TEST_F(NomadTest, FacingAwayItPatrolsAt90AndReactsOnlyOnceHit)
{
    enemies::Nomad& n = more::AddNomadAt(1000.f, /*facingRight=*/true);
    const sf::Vector2f behind = HeroAt(800.f);
    for (int i = 0; i < 61; ++i)
        enemies::UpdateEnemy(n, kDt, behind);
    EXPECT_EQ(n.body.state, NomadState::WALK);
    EXPECT_FALSE(n.isAggro);
    EXPECT_NEAR(n.body.sprite.getPosition().x, 1090.f, 0.01f);  // the first frame only turned it to WALK

    n.body.life = 14;
    enemies::UpdateEnemy(n, kDt, behind);
    EXPECT_TRUE(n.isAggro);
    EXPECT_LT(n.body.sprite.getScale().x, 0.f);  // turned on the hero
    EXPECT_NEAR(n.body.sprite.getPosition().x, 1090.f - 150.f * kDt, 0.01f);
}

TEST_F(NomadTest, WithTheHeroInReachAWalkingNomadOpensWithAnyOfItsFourActions)
{
    std::set<NomadState> openings;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        enemies::ClearEnemyList<enemies::Nomad>();
        enemies::Nomad& n = more::AddNomadAt(1000.f, true);
        n.body.state = NomadState::WALK;
        enemies::UpdateNomadBrain(n, kDt, HeroAt(1020.f));  // 20 px in front
        ASSERT_TRUE(IsAction(n.body.state)) << static_cast<int>(n.body.state);
        EXPECT_TRUE(n.hasAttacked);
        EXPECT_TRUE(n.body.canHit);
        openings.insert(n.body.state);
    }
    EXPECT_EQ(openings.size(), 4u);

    // out of reach it keeps closing in
    enemies::ClearEnemyList<enemies::Nomad>();
    enemies::Nomad& far = more::AddNomadAt(1000.f, true);
    far.body.state = NomadState::WALK;
    enemies::UpdateNomadBrain(far, kDt, HeroAt(1000.f + 193.f + 150.f * kDt));
    EXPECT_EQ(far.body.state, NomadState::WALK);
}

TEST_F(NomadTest, TurningRulesOfTheTwoAttacks)
{
    struct Case {
        NomadState state;
        int frame;
        bool turns;
    };
    // light: frames 1 and 3 (its damage frame); heavy: frame 1 only
    const Case cases[] = {
        {NomadState::LIGHT_ATTACK, 1, true},  {NomadState::LIGHT_ATTACK, 2, false},
        {NomadState::LIGHT_ATTACK, 3, true},  {NomadState::LIGHT_ATTACK, 4, false},
        {NomadState::HEAVY_ATTACK, 1, true},  {NomadState::HEAVY_ATTACK, 2, false},
        {NomadState::HEAVY_ATTACK, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.state) << " frame " << c.frame);
        enemies::ClearEnemyList<enemies::Nomad>();
        enemies::Nomad& n = more::AddNomadAt(1000.f, true);
        n.isAggro = true;
        Show(n, c.state, c.frame);
        enemies::UpdateNomadBrain(n, kDt, HeroAt(900.f));  // the hero has slipped behind it
        EXPECT_EQ(n.body.sprite.getScale().x < 0.f, c.turns);
        EXPECT_EQ(n.body.state, c.state);
    }
}

TEST_F(NomadTest, ARushDashStopsAfterAbout300AtAWallOrAtTheZonesEdge)
{
    struct Case {
        const char* name;
        float startX;
        bool wall;  // a wall face at x = 1200
        float minStop;
        float maxStop;
    };
    const Case cases[] = {
        {"open floor", 1000.f, false, 1300.f, 1351.f},
        {"wall", 1000.f, true, 1150.f, 1200.f - 38.4f + 0.01f},
        {"zone edge", 1700.f, false, 1911.f, 2000.f - 38.4f + 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemies::ClearEnemyList<enemies::Nomad>();
        world::room->collisions.clear();
        if (c.wall)
            fixtures::AddSolid({1200.f, 400.f, 100.f, 600.f});
        enemies::Nomad& n = more::AddNomadAt(c.startX, true);
        enemies::SetNomadState(n, NomadState::RUSH_DASH);
        // With the hero out of the zone the dash's decision is WALK, so the
        // dash's end shows as the change of state.
        int frames = 0;
        while (n.body.state == NomadState::RUSH_DASH && frames < 60) {
            enemies::UpdateEnemies(kDt, kOutside);
            ++frames;
        }
        ASSERT_EQ(n.body.state, NomadState::WALK);
        // The blocked frame still takes its step before deciding; the next
        // frame's push-out and zone clamp set the body back against the face.
        enemies::UpdateEnemies(0.f, kOutside);
        const float x = n.body.sprite.getPosition().x;
        EXPECT_GE(x, c.minStop);
        EXPECT_LE(x, c.maxStop);
    }
}

TEST_F(NomadTest, AnEscapeDashGoesBackwardAndStopsAt300)
{
    enemies::Nomad& n = more::AddNomadAt(1000.f, true);
    enemies::SetNomadState(n, NomadState::ESCAPE_DASH);
    int frames = 0;
    while (n.body.state == NomadState::ESCAPE_DASH && frames < 60) {
        enemies::UpdateEnemies(kDt, kOutside);
        ++frames;
    }
    ASSERT_EQ(n.body.state, NomadState::WALK);
    EXPECT_LE(n.body.sprite.getPosition().x, 700.f);
    EXPECT_GE(n.body.sprite.getPosition().x, 649.f);
}

TEST_F(NomadTest, TwoPatrollingNomadsReverseTogether)
{
    enemies::Nomad& a = more::AddNomadAt(1000.f, true);
    enemies::Nomad& b = more::AddNomadAt(1900.f, true);
    int turnFrame = -1;
    for (int i = 0; i < 120 && turnFrame < 0; ++i) {
        enemies::UpdateEnemies(kDt, kOutside);
        if (b.body.sprite.getScale().x < 0.f)
            turnFrame = i;
    }
    ASSERT_GE(turnFrame, 0) << "b never met the zone's edge";
    EXPECT_LT(a.body.sprite.getScale().x, 0.f);  // a turned in the same frame, in the open
    EXPECT_LT(enemies::NomadPatrolSpeed(), 0.f);
    const float ax = a.body.sprite.getPosition().x;
    enemies::UpdateEnemies(kDt, kOutside);
    EXPECT_NEAR(a.body.sprite.getPosition().x, ax - 90.f * kDt, 0.01f);
}

TEST_F(NomadTest, ChancesOfTheComboGoingOn)
{
    struct Case {
        const char* name;
        int comboBefore;
        bool hasAttacked;
        float heroX;       // in reach at 1100, out of reach at 1500
        double idleShare;  // decisions that end the combo
        double dashShare;  // decisions that dash
    };
    // Thresholds 80, 50, 0 by comboCount 1, 2, 3+; within reach a go-on is a
    // dash 40 % of the time, out of reach a rush 70 % (else it waits).
    const Case cases[] = {
        {"second decision, in reach", 1, true, 1100.f, 0.50, 0.50 * 0.40},
        {"fourth decision, in reach", 2, true, 1100.f, 1.00, 0.0},
        {"second decision, out of reach", 1, true, 1500.f, 0.50, 0.50 * 0.70},
        // after the opening action hasAttacked is reset, so a stop becomes one more attack
        {"first decision", 0, true, 1100.f, 0.01, 0.80 * 0.40},
    };
    constexpr int kTrials = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::srand(5);
        int idle = 0;
        int dash = 0;
        for (int t = 0; t < kTrials; ++t) {
            enemies::ClearEnemyList<enemies::Nomad>();
            enemies::Nomad& n = more::AddNomadAt(1000.f, true);
            n.isAggro = true;
            n.comboCount = c.comboBefore;
            n.hasAttacked = c.hasAttacked;
            Show(n, NomadState::HEAVY_ATTACK, 2);
            enemies::ChooseNomadAction(n, HeroAt(c.heroX), kDt);
            EXPECT_EQ(n.comboCount, c.comboBefore + 1);
            idle += n.body.state == NomadState::IDLE ? 1 : 0;
            dash += n.body.state == NomadState::ESCAPE_DASH || n.body.state == NomadState::RUSH_DASH ? 1 : 0;
        }
        EXPECT_NEAR(static_cast<double>(idle) / kTrials, c.idleShare, 0.03);
        EXPECT_NEAR(static_cast<double>(dash) / kTrials, c.dashShare, 0.03);
    }
}

TEST_F(NomadTest, ItRestsOneAndAHalfSecondsThenWalksAndForgetsTheHeroOutsideTheZone)
{
    enemies::Nomad& n = more::AddNomadAt(1000.f, true);
    n.isAggro = true;
    n.comboCount = 3;
    int frames = 0;
    while (n.body.state == NomadState::IDLE && frames < 200) {
        enemies::UpdateEnemy(n, kDt, HeroAt(1500.f));
        ++frames;
    }
    EXPECT_EQ(n.body.state, NomadState::WALK);
    EXPECT_NEAR(frames, 90, 1);
    EXPECT_EQ(n.comboCount, 0);

    // mid-combo, the hero leaves the zone: the next decision is the patrol
    Show(n, NomadState::LIGHT_ATTACK, 6);
    n.clips[static_cast<int>(NomadState::LIGHT_ATTACK)].isFinished = true;
    enemies::UpdateNomadBrain(n, kDt, kOutside);
    EXPECT_EQ(n.body.state, NomadState::WALK);
    EXPECT_FALSE(n.isAggro);
}

TEST_F(NomadTest, BlowsHurt16And20OnTheirDamageFramesAndCanBeParried)
{
    struct Case {
        NomadState state;
        int damageFrame;
        int damage;
    };
    for (const Case& c : {Case{NomadState::LIGHT_ATTACK, 3, 16}, Case{NomadState::HEAVY_ATTACK, 5, 20}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        enemies::ClearEnemyList<enemies::Nomad>();
        fixtures::PlaceHero(hero, {1100.f, kFloorY}, false);
        enemies::Nomad& n = more::AddNomadAt(1000.f, true);
        enemies::SetNomadState(n, c.state);
        for (int f = 1; f <= 6; ++f) {
            more::ShowFrame(n.clips[static_cast<int>(c.state)], f);
            EXPECT_EQ(enemies::IsEnemyAttackActive(0, EnemyKind::NOMAD), f == c.damageFrame) << "frame " << f;
        }
        more::ShowFrame(n.clips[static_cast<int>(c.state)], c.damageFrame);
        enemies::ResolveEnemyAttacks(hero);
        EXPECT_EQ(hero.life, 100 - c.damage);
        enemies::ResolveEnemyAttacks(hero);
        EXPECT_EQ(hero.life, 100 - c.damage);  // once per swing

        // parried
        fixtures::PlaceHero(hero, {1100.f, kFloorY}, false);
        hero.body.state = player::PlayerState::PARRY;
        n.body.canHit = true;
        enemies::ResolveEnemyAttacks(hero);
        EXPECT_EQ(hero.life, 100);
        EXPECT_TRUE(hero.body.parrySucceeded);
        EXPECT_FALSE(n.body.canHit);
    }
}

TEST_F(NomadTest, ShippedAnimDataReadsEveryClip)
{
    if (!std::filesystem::exists("Assets/Sprites/Enemies/NomadAnimData.txt"))
        GTEST_SKIP() << "the art has not been generated in this build";
    const enemies::NomadAnimData data = enemies::ReadNomadAnimData();
    EXPECT_GT(data.frameSize.x, 0);
    for (int s = 0; s < enemies::kNomadStateCount; ++s)
        EXPECT_GT(data.frameCounts[s] * data.frameRates[s], 0) << "clip " << s;
    EXPECT_GE(data.lightDamageFrame, 1);
    EXPECT_LE(data.lightDamageFrame, data.frameCounts[static_cast<int>(NomadState::LIGHT_ATTACK)]);
    EXPECT_GE(data.heavyDamageFrame, 1);
    EXPECT_LE(data.heavyDamageFrame, data.frameCounts[static_cast<int>(NomadState::HEAVY_ATTACK)]);
}

}  // namespace
