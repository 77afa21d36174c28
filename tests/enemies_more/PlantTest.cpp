// The Plant: the bite range, the bite -> close -> idle cycle and its cut-short
// re-bites, the 40 damage on the damage frame only, the blows that pass
// through it, the activity range, and a missing AnimData file.

#include "MoreFixtures.hpp"

namespace {

using enemies::EnemyKind;
using enemies::PlantState;
using more::kDt;
using more::kFloorY;

constexpr float kPlantX = 1000.f;

class PlantTest : public more::EnemyWorld {
protected:
    enemies::Plant& Plant() { return enemies::EnemyAt<enemies::Plant>(0); }
    int AttackFrame() { return static_cast<int>(Plant().clips[static_cast<int>(PlantState::ATTACK)].currentFrame) + 1; }
};

TEST_F(PlantTest, BitesOnlyWithinStrictly110By130OfItsAnchor)
{
    struct Case {
        float dx;
        float dy;
        bool bites;
    };
    const Case cases[] = {
        {109.f, -129.f, true}, {-109.f, 129.f, true}, {0.f, -90.f, true},   {110.f, -90.f, false},
        {-110.f, 0.f, false},  {50.f, -130.f, false}, {50.f, 130.f, false}, {400.f, -90.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        enemies::ClearEnemyList<enemies::Plant>();
        enemies::Plant& p = more::AddPlantAt(kPlantX);
        enemies::UpdateEnemy(p, kDt, {kPlantX + c.dx, kFloorY + c.dy});
        EXPECT_EQ(p.body.state, c.bites ? PlantState::ATTACK : PlantState::IDLE);
        EXPECT_EQ(p.body.canHit, c.bites);
        // a bite glints as it rears back, on its first frame
        EXPECT_EQ(p.tell.glint > 0.f, c.bites);
    }
}

TEST_F(PlantTest, TheBiteBoxAndTheZeroSizedBody)
{
    enemies::Plant& p = more::AddPlantAt(kPlantX);
    const sf::FloatRect bite = enemies::GetEnemyAttackBox(0, 0, EnemyKind::PLANT);
    EXPECT_NEAR(bite.left, kPlantX - 123.48f, 0.01f);
    EXPECT_NEAR(bite.top, kFloorY - 250.63f, 0.01f);
    EXPECT_NEAR(bite.width, 252.f, 0.01f);
    EXPECT_NEAR(bite.height, 336.92f, 0.01f);
    EXPECT_EQ(enemies::GetEnemyHitBox(0, EnemyKind::PLANT).width, 0.f);
    EXPECT_EQ(enemies::GetEnemyLife(0, EnemyKind::PLANT), nullptr);
    EXPECT_EQ(enemies::GetEnemyContainerId(0, EnemyKind::PLANT), more::kZone);
    EXPECT_EQ(p.body.sprite.getOrigin(), sf::Vector2f(84.f, 124.1f));
}

TEST_F(PlantTest, OneBiteHurtsFortyOnItsDamageFrameOnlyAndCannotBeParried)
{
    more::AddPlantAt(kPlantX);
    fixtures::PlaceHero(hero, {kPlantX + 60.f, kFloorY}, false);
    hero.body.state = player::PlayerState::PARRY;
    hero.isGodMode = true;  // so the hero survives to be counted; the bite is still spent
    const sf::Vector2f centre(kPlantX + 60.f, kFloorY - 90.f);

    int hurtFrame = -1;
    int hits = 0;
    for (int i = 0; i < 60 && Plant().body.state != PlantState::CLOSE; ++i) {
        enemies::UpdateEnemyKind(enemies::EnemyKind::PLANT, kDt, centre);
        const bool wasArmed = Plant().body.canHit;
        enemies::ResolveEnemyAttacks(hero);
        if (wasArmed && !Plant().body.canHit) {
            ++hits;
            hurtFrame = AttackFrame();
            EXPECT_EQ(Plant().body.state, PlantState::ATTACK);
        }
        if (Plant().body.state == PlantState::ATTACK && AttackFrame() != more::PlantData().attackDamageFrame) {
            EXPECT_FALSE(enemies::IsEnemyAttackActive(0, EnemyKind::PLANT));
        }
    }
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(hurtFrame, more::PlantData().attackDamageFrame);
    EXPECT_FALSE(hero.body.parrySucceeded);

    // without god mode the bite takes 40: a trap outside a boss fight never
    // takes half of a full life in one blow
    enemies::ClearEnemyList<enemies::Plant>();
    more::AddPlantAt(kPlantX);
    fixtures::PlaceHero(hero, {kPlantX + 60.f, kFloorY}, false);
    hero.isGodMode = false;
    for (int i = 0; i < 60 && Plant().body.state != PlantState::CLOSE; ++i) {
        enemies::UpdateEnemyKind(enemies::EnemyKind::PLANT, kDt, centre);
        enemies::ResolveEnemyAttacks(hero);
    }
    EXPECT_EQ(hero.life, 100 - 40);
}

TEST_F(PlantTest, BitesAgainAndAgainWhileTheHeroStaysNearThenCloses)
{
    more::AddPlantAt(kPlantX);
    const sf::Vector2f near(kPlantX - 50.f, kFloorY - 90.f);
    // The bite lasts 6 frames at 12 per second, the close 5 at 10.
    std::vector<PlantState> seen;
    for (int i = 0; i < 240; ++i) {
        enemies::UpdateEnemyKind(enemies::EnemyKind::PLANT, kDt, near);
        if (seen.empty() || seen.back() != Plant().body.state)
            seen.push_back(Plant().body.state);
    }
    // IDLE -> ATTACK -> CLOSE -> ATTACK ... : each close is cut short at once
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen[0], PlantState::ATTACK);
    for (std::size_t k = 1; k < seen.size(); ++k)
        EXPECT_EQ(seen[k], k % 2 == 1 ? PlantState::CLOSE : PlantState::ATTACK) << k;
    // cut short, the close clip has not run on: the hero never saw it finish
    EXPECT_FALSE(Plant().clips[static_cast<int>(PlantState::CLOSE)].isFinished);

    // the hero steps away during a bite: it closes, then rests
    while (Plant().body.state != PlantState::ATTACK)
        enemies::UpdateEnemyKind(enemies::EnemyKind::PLANT, kDt, near);
    const sf::Vector2f away(kPlantX + 500.f, kFloorY - 90.f);
    int toClose = 0;
    while (Plant().body.state == PlantState::ATTACK && toClose < 120) {
        enemies::UpdateEnemyKind(enemies::EnemyKind::PLANT, kDt, away);
        ++toClose;
    }
    EXPECT_EQ(Plant().body.state, PlantState::CLOSE);
    int toIdle = 0;
    while (Plant().body.state == PlantState::CLOSE && toIdle < 120) {
        enemies::UpdateEnemyKind(enemies::EnemyKind::PLANT, kDt, away);
        ++toIdle;
    }
    EXPECT_EQ(Plant().body.state, PlantState::IDLE);
    EXPECT_LE(toIdle, 31);  // at most the whole close: 0.5 s
    for (int i = 0; i < 120; ++i)
        enemies::UpdateEnemyKind(enemies::EnemyKind::PLANT, kDt, away);
    EXPECT_EQ(Plant().body.state, PlantState::IDLE);
}

TEST_F(PlantTest, BlowsPassThroughItAndPayNothing)
{
    more::AddPlantAt(kPlantX + 100.f);
    for (player::PlayerState blow : {player::PlayerState::LIGHT_ATTACK_1, player::PlayerState::HEAVY_ATTACK_HIT,
                                     player::PlayerState::JUMP_ATTACK_HIT}) {
        hero.body.hitLanded = false;
        fixtures::ShowHeroFrame(hero, blow, 2);
        enemies::ResolvePlayerAttack(hero);
        EXPECT_FALSE(hero.body.hitLanded);
    }
    enemies::DamageEnemy(0, EnemyKind::PLANT, 999999, 0.f);  // the console's kill
    EXPECT_EQ(enemies::GetBloodEffects().instanceCount(), 0);
    EXPECT_EQ(objects::GetMoney().money, 0);
    EXPECT_FALSE(enemies::IsEnemyDead(0, EnemyKind::PLANT));
    EXPECT_EQ(enemies::CountDeadEnemies(), 0);
    EXPECT_EQ(Plant().body.sprite.getColor(), sf::Color::White);  // never flashes red
}

TEST_F(PlantTest, OutOfTheActivityRangeItKeepsItsStateAndFrame)
{
    more::AddPlantAt(kPlantX);
    const sf::Vector2f near(kPlantX, kFloorY - 90.f);
    for (int i = 0; i < 10; ++i)
        enemies::UpdateEnemyKind(enemies::EnemyKind::PLANT, kDt, near);
    ASSERT_EQ(Plant().body.state, PlantState::ATTACK);
    const int frame = AttackFrame();
    const sf::IntRect shown = Plant().body.sprite.getTextureRect();
    for (int i = 0; i < 120; ++i)
        enemies::UpdateEnemies(kDt, {kPlantX + 3000.f, kFloorY - 1500.f});  // far on both axes
    EXPECT_EQ(Plant().body.state, PlantState::ATTACK);
    EXPECT_EQ(AttackFrame(), frame);
    EXPECT_EQ(Plant().body.sprite.getTextureRect(), shown);
    // nor do the push-out and the zone clamp move it
    EXPECT_EQ(Plant().body.sprite.getPosition(), sf::Vector2f(kPlantX, kFloorY));
}

TEST_F(PlantTest, WithoutItsAnimDataABiteNeverEndsAndNeverHurts)
{
    enemies::Plant& p = enemies::AddPlantRecord({kPlantX, kFloorY}, more::kZone, std::nullopt, false);
    fixtures::PlaceHero(hero, {kPlantX, kFloorY}, true);
    for (int i = 0; i < 300; ++i) {
        enemies::UpdateEnemyKind(enemies::EnemyKind::PLANT, kDt, {kPlantX, kFloorY - 90.f});
        enemies::ResolveEnemyAttacks(hero);
    }
    EXPECT_EQ(p.body.state, PlantState::ATTACK);
    EXPECT_EQ(hero.life, 100);
    EXPECT_EQ(p.body.sprite.getTextureRect(), sf::IntRect(0, 0, 168, 146));
}

TEST_F(PlantTest, ShippedAnimDataHasTheFixedFrameAndABiteFrame)
{
    const std::optional<enemies::PlantAnimData> data = enemies::ReadPlantAnimData();
    if (!data)
        GTEST_SKIP() << "the art has not been generated in this build";
    EXPECT_EQ(data->frameSize, sf::Vector2i(168, 146));
    for (int s = 0; s < enemies::kPlantStateCount; ++s)
        EXPECT_GT(data->frameCounts[s] * data->frameRates[s], 0) << "clip " << s;
    EXPECT_GE(data->attackDamageFrame, 1);
    EXPECT_LE(data->attackDamageFrame, data->frameCounts[static_cast<int>(PlantState::ATTACK)]);
}

}  // namespace
