// The hero's blows against the new kinds through the registry: blows to kill,
// the reward paid once in the right coins, dead bodies left alone; the spawn
// table; and the trace entries.

#include <nlohmann/json.hpp>

#include "MoreFixtures.hpp"

namespace {

using enemies::EnemyKind;
using more::kDt;
using more::kFloorY;
using player::PlayerState;

// Drives the hero's attack against hand-placed enemies and reads the outcome back from the
// registry, the coin list and the money state. The fixture base loads those and stands the hero at
// x = 1000 facing right before each test. Blow shows an attack frame and resolves it at once,
// without running the clips, so the combat test decides exactly how many blows land. The other two
// tests use the registry alone, first filling it from spawn types and then reading its trace.
class MoreCombatTest : public more::EnemyWorld {
protected:
    // One blow of the given state, on its damage frame.
    void Blow(PlayerState state)
    {
        // Cleared before each blow, so a check of the flag afterwards speaks of this blow and not
        // of an earlier one.
        hero.body.hitLanded = false;
        fixtures::ShowHeroFrame(hero, state, 2);
        enemies::ResolvePlayerAttack(hero);
    }
};

TEST_F(MoreCombatTest, BlowsToKillAndTheRewardPaidOnce)
{
    struct Case {
        EnemyKind kind;
        int lightBlows;       // blows of damage 1 that kill
        // LIGHT_ATTACK_1 marks a kind with no one-blow kill; both of its passes then take the
        // light-blow loop.
        PlayerState oneShot;  // a blow that kills at once
        int reward;
        int bigCoins;
        int smallCoins;
    };
    // The coins add up to the reward at 10 a small one and 50 a big one: the Nomad's 60 is one of
    // each.
    const Case cases[] = {
        {EnemyKind::FROG, 4, PlayerState::JUMP_ATTACK_HIT, 10, 0, 1},
        {EnemyKind::SLIME, 3, PlayerState::HEAVY_ATTACK_HIT, 20, 0, 2},
        {EnemyKind::NOMAD, 15, PlayerState::LIGHT_ATTACK_1, 60, 1, 1},
    };
    // Enemies stand 100 px in front of the hero; the Slime and the Nomad face him.
    const auto add = [](EnemyKind kind) {
        switch (kind) {
        case EnemyKind::FROG: more::AddFrogAt(1100.f); break;
        case EnemyKind::SLIME: more::AddSlimeAt(1100.f, false); break;
        default: more::AddNomadAt(1100.f, false); break;
        }
    };
    for (const Case& c : cases) {
        for (bool oneShot : {false, true}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << (oneShot ? " one blow" : " light blows"));
            // Each pass starts from an empty registry, so the new enemy is index 0, and with no
            // coins or money left from the last one.
            enemies::ClearEnemies();
            objects::CleanupCoins();
            objects::LoadCoins();
            objects::GetMoney() = objects::MoneyState{};
            fixtures::PlaceHero(hero, {1000.f, kFloorY}, true);
            add(c.kind);
            int* life = enemies::GetEnemyLife(0, c.kind);
            ASSERT_NE(life, nullptr);
            EXPECT_EQ(*life, c.lightBlows);

            if (oneShot && c.oneShot != PlayerState::LIGHT_ATTACK_1) {
                Blow(c.oneShot);
                // A strong blow may take more life than was left, so only "below 1" is checked.
                EXPECT_LT(*life, 1);
            } else {
                for (int b = 1; b <= c.lightBlows; ++b) {
                    Blow(PlayerState::LIGHT_ATTACK_1);
                    EXPECT_EQ(*life, c.lightBlows - b);
                    // For the Frog the money reads 0 after blows 1 to 3 and 10 after blow 4.
                    EXPECT_EQ(objects::GetMoney().money, b == c.lightBlows ? c.reward : 0) << "blow " << b;
                }
            }
            EXPECT_EQ(objects::GetMoney().money, c.reward);
            EXPECT_EQ(objects::GetMoney().lastReward, c.reward);
            int big = 0;
            for (int i = 0; i < objects::GetCoinCount(); ++i)
                big += objects::GetCoin(i).isBig ? 1 : 0;
            EXPECT_EQ(big, c.bigCoins);
            EXPECT_EQ(objects::GetCoinCount() - big, c.smallCoins);

            // its own update lays it down; then blows pass over the body
            enemies::UpdateEnemies(kDt, {1000.f, kFloorY - 90.f});
            EXPECT_TRUE(enemies::IsEnemyDead(0, c.kind));
            // Life may already be below zero here, so the body is compared with its own value, not
            // with 0.
            const int lifeNow = *life;
            Blow(PlayerState::JUMP_ATTACK_HIT);
            EXPECT_EQ(*life, lifeNow);
            EXPECT_FALSE(hero.body.hitLanded);
            EXPECT_EQ(objects::GetMoney().money, c.reward);
            EXPECT_EQ(enemies::CountDeadEnemies(), 1);
        }
    }
}

TEST_F(MoreCombatTest, TheSpawnTableBuildsEveryKindWithItsContainer)
{
    struct Case {
        int type;
        bool added;
    };
    const Case cases[] = {
        {0, true}, {2, true}, {4, true}, {5, true}, {3, true}, {8, false}, {-3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The type sets the position too: type 4 stands at x = 900, type 5 at x = 1000.
        const bool added = enemies::AddEnemyFromSpawn(c.type, {500.f + 100.f * c.type, kFloorY}, 7, 1);
        EXPECT_EQ(added, c.added);
        if (!c.added)
            continue;
        const EnemyKind kind = static_cast<EnemyKind>(c.type);
        // A new record goes to the end of its kind's list, so the last index is the one just
        // added.
        const int last = enemies::GetEnemyCount(kind) - 1;
        EXPECT_EQ(enemies::GetEnemyContainerId(last, kind), 7);
        EXPECT_EQ(enemies::GetEnemyPosition(last, kind), sf::Vector2f(500.f + 100.f * c.type, kFloorY));
    }
    // the City's Slimes are blue
    EXPECT_EQ(enemies::EnemyAt<enemies::Slime>(0).look, enemies::SlimeLook::BLUE_SLIME);
    enemies::ClearEnemies();
    for (EnemyKind kind : {EnemyKind::FROG, EnemyKind::NOMAD, EnemyKind::SLIME, EnemyKind::PLANT})
        EXPECT_EQ(enemies::GetEnemyCount(kind), 0);
}

TEST_F(MoreCombatTest, TraceListsEveryKindInOrderWithTheSlimesShots)
{
    // Added in the reverse of the kind order expected below, so a trace in order of insertion
    // would fail.
    more::AddPlantAt(300.f);
    enemies::Slime& s = more::AddSlimeAt(600.f, true);
    more::AddNomadAt(900.f, true);
    more::AddFrogAt(1200.f);
    enemies::SpawnProjectile(s.projectiles, {0.f, 0.f}, 90.f);
    enemies::SpawnProjectile(s.projectiles, {0.f, 0.f}, 90.f);

    const nlohmann::json trace = enemies::TraceEnemies();
    // Must hold before the entries are read: indexing a const JSON array past its end is
    // undefined.
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[0]["kind"], 0);
    EXPECT_EQ(trace[0]["life"], 4);
    EXPECT_EQ(trace[1]["kind"], 2);
    EXPECT_EQ(trace[1]["life"], 15);
    EXPECT_EQ(trace[2]["kind"], 4);
    EXPECT_EQ(trace[2]["projectiles"], 2);
    EXPECT_EQ(trace[3]["kind"], 5);
    EXPECT_EQ(trace[3]["life"], 0);  // no life
    EXPECT_EQ(trace[3]["x"], 300.f);
    EXPECT_FALSE(trace[0].contains("projectiles"));
}

}  // namespace
