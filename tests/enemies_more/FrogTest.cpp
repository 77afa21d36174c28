// The Frog: it waits only while the hero is in its zone, leaps on a 1-3 s
// clock with its own gravity, meets ceilings and walls, drops when killed in
// the air, and hurts only while airborne, once per leap.

#include <algorithm>
#include <cstdlib>
#include <set>

#include "MoreFixtures.hpp"
#include "core/Particles.hpp"

namespace {

using enemies::EnemyKind;
using enemies::FrogState;
using more::kDt;
using more::kFloorY;

const sf::Vector2f kHeroInZone{1300.f, kFloorY - 90.f};

class FrogTest : public more::EnemyWorld {
protected:
    void SetUp() override
    {
        more::EnemyWorld::SetUp();
        AddFloor();
    }

    // Runs whole game frames until the frog takes off (velocity up); the
    // number of frames, or -1.
    static int FramesToTakeOff(enemies::Frog& f, sf::Vector2f target, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            enemies::UpdateEnemies(kDt, target);
            if (f.velocity.y < 0.f)
                return i + 1;
        }
        return -1;
    }

    struct Flight {
        int airFrames = 0;
        float apexY = 1e9f;
        int apexFrame = 0;
        float landingX = 0.f;
    };
    // From take-off to the frame it is back on the ground.
    static Flight Fly(enemies::Frog& f, sf::Vector2f target, int limit = 300)
    {
        Flight flight;
        for (int i = 0; i < limit; ++i) {
            enemies::UpdateEnemies(kDt, target);
            if (f.body.sprite.getPosition().y < flight.apexY) {
                flight.apexY = f.body.sprite.getPosition().y;
                flight.apexFrame = i;
            }
            if (f.isOnGround && i > 0) {
                flight.airFrames = i;
                break;
            }
        }
        flight.landingX = f.body.sprite.getPosition().x;
        return flight;
    }
};

TEST_F(FrogTest, BodyAndProbesStandOnTheFeet)
{
    enemies::Frog& f = more::AddFrogAt(1000.f);
    EXPECT_EQ(f.body.hitBox.getGlobalBounds(), sf::FloatRect(947.5f, 925.f, 105.f, 75.f));
    EXPECT_EQ(enemies::GetFrogProbe(f, enemies::FrogProbe::BOTTOM), sf::FloatRect(958.f, 1000.f, 84.f, 3.f));
    EXPECT_EQ(enemies::GetFrogProbe(f, enemies::FrogProbe::LEFT), sf::FloatRect(938.5f, 925.f, 9.f, 75.f));
    EXPECT_EQ(enemies::GetFrogProbe(f, enemies::FrogProbe::RIGHT), sf::FloatRect(1052.5f, 925.f, 9.f, 75.f));
    EXPECT_EQ(enemies::GetFrogProbe(f, enemies::FrogProbe::TOP), sf::FloatRect(958.f, 922.f, 84.f, 3.f));
    EXPECT_EQ(f.body.life, 4);
    EXPECT_EQ(enemies::GetEnemyHitBox(0, EnemyKind::FROG), f.body.hitBox.getGlobalBounds());
}

TEST_F(FrogTest, FrogsPlacedOnTheGroundStayIdleOnTheFirstFrame)
{
    // the state rules of the first frog's update also judge the others
    enemies::Frog& a = more::AddFrogAt(500.f);
    enemies::Frog& b = more::AddFrogAt(1500.f);
    EXPECT_TRUE(b.isOnGround);
    a.jumpTimer = b.jumpTimer = 3.f;
    enemies::UpdateEnemies(kDt, kHeroInZone);
    EXPECT_EQ(a.body.state, FrogState::IDLE);
    EXPECT_EQ(b.body.state, FrogState::IDLE);
    EXPECT_FALSE(b.body.canHit);  // no change of state happened

    // a frog far out of range is still judged by the others' updates
    enemies::Frog& far = enemies::AddFrogRecord({5000.f, kFloorY + 5000.f}, more::kZone, false);
    far.body.life = 0;
    enemies::UpdateEnemyKind(enemies::EnemyKind::FROG, kDt, kHeroInZone);
    EXPECT_EQ(far.body.state, FrogState::DEAD);
    EXPECT_FLOAT_EQ(far.body.sprite.getPosition().y, kFloorY + 5000.f);  // but it does not move
}

TEST_F(FrogTest, WithTheHeroOutsideItsZoneItSitsAndItsClockStands)
{
    enemies::Frog& f = more::AddFrogAt(1000.f);
    f.jumpTimer = 1.f;
    for (int i = 0; i < 300; ++i)
        enemies::UpdateEnemies(kDt, {2500.f, kFloorY - 90.f});  // right of the zone, same height
    EXPECT_FLOAT_EQ(f.jumpTimer, 1.f);
    EXPECT_EQ(f.body.sprite.getPosition(), sf::Vector2f(1000.f, kFloorY));
    EXPECT_EQ(f.body.state, FrogState::IDLE);
    EXPECT_TRUE(f.isOnGround);
}

TEST_F(FrogTest, ALeapRises183AndTravels250PerSecondTowardTheHero)
{
    enemies::Frog& f = more::AddFrogAt(1000.f);
    f.jumpTimer = 1.f;
    EXPECT_NEAR(FramesToTakeOff(f, kHeroInZone, 200), 60, 1);
    EXPECT_FLOAT_EQ(f.velocity.x, enemies::kFrogLeapSpeed);
    EXPECT_LT(f.body.sprite.getScale().x, 0.f);  // faces right, toward the hero
    const float takeOffX = f.body.sprite.getPosition().x;  // sideways motion starts in the air
    const float takeOffY = kFloorY;

    const Flight flight = Fly(f, kHeroInZone);
    ASSERT_GT(flight.airFrames, 0) << "never landed";
    // 600 px/s up against 981 px/s^2: about 183 px after about 0.61 s
    EXPECT_NEAR(takeOffY - flight.apexY, 183.5f, 6.f);
    EXPECT_NEAR(flight.apexFrame / 60.f, 0.61f, 0.04f);
    // falls no faster than 350 px/s, so the whole leap takes about 1.3 s
    EXPECT_NEAR(flight.airFrames / 60.f, 1.3f, 0.1f);
    EXPECT_NEAR(flight.landingX - takeOffX, 250.f * flight.airFrames / 60.f, 5.f);
    EXPECT_EQ(f.body.state, FrogState::IDLE);
    EXPECT_NEAR(f.body.sprite.getPosition().y, kFloorY, 3.f);
}

// The pounce shows: a blast of wind streaks at its feet where it springs, and
// again where it comes down, and none while it only sits or flies.
TEST_F(FrogTest, ItsPounceThrowsABlastAtTakeOffAndAtTheLanding)
{
    core::ClearParticles();
    enemies::Frog& f = more::AddFrogAt(1000.f);
    f.jumpTimer = 1.f;
    for (int i = 0; i < 30; ++i)
        enemies::UpdateEnemies(kDt, kHeroInZone);
    EXPECT_EQ(core::CountParticles(core::BurstKind::POUNCE_BLAST), 0) << "sitting and waiting";

    ASSERT_GT(FramesToTakeOff(f, kHeroInZone, 200), 0);
    const int atTakeOff = core::CountParticles(core::BurstKind::POUNCE_BLAST);
    ASSERT_GT(atTakeOff, 0);
    for (const core::Particle& p : core::GetParticleField().particles) {
        if (p.kind == core::BurstKind::POUNCE_BLAST) {
            EXPECT_NEAR(p.position.y, kFloorY, 12.f) << "at its feet, on the ground";
        }
    }

    // in the air the blast dies away and no new one starts until the landing
    for (int i = 0; i < 40; ++i)
        core::UpdateParticles(kDt);
    EXPECT_EQ(core::CountParticles(core::BurstKind::POUNCE_BLAST), 0);
    int landed = -1;
    for (int i = 0; i < 200 && landed < 0; ++i) {
        enemies::UpdateEnemies(kDt, kHeroInZone);
        if (f.body.state == FrogState::IDLE) {
            landed = core::CountParticles(core::BurstKind::POUNCE_BLAST);
        } else {
            EXPECT_EQ(core::CountParticles(core::BurstKind::POUNCE_BLAST), 0) << "frame " << i << " in the air";
        }
    }
    EXPECT_EQ(landed, atTakeOff) << "the landing throws the same blast";
    core::ClearParticles();
}

TEST_F(FrogTest, TheWaitOnTheGroundIsOneTwoOrThreeSeconds)
{
    std::srand(11);
    std::set<float> waits;
    for (int i = 0; i < 60; ++i)
        waits.insert(more::AddFrogAt(100.f + 30.f * static_cast<float>(i)).jumpTimer);
    EXPECT_EQ(waits, (std::set<float>{1.f, 2.f, 3.f}));

    // measured on the ground: the clock only runs between leaps
    enemies::ClearEnemyList<enemies::Frog>();
    enemies::Frog& f = more::AddFrogAt(1000.f);
    f.jumpTimer = 0.5f;
    ASSERT_GT(FramesToTakeOff(f, kHeroInZone, 100), 0);
    const float next = f.jumpTimer;
    EXPECT_TRUE(next == 1.f || next == 2.f || next == 3.f) << next;
    Fly(f, kHeroInZone);
    // untouched while airborne; the landing frame already counts as ground
    EXPECT_NEAR(f.jumpTimer, next - kDt, 1e-4f);
    EXPECT_NEAR(FramesToTakeOff(f, kHeroInZone, 400), next * 60.f, 2.f);
}

TEST_F(FrogTest, ACeilingTakesItsUpwardSpeedAtOnce)
{
    // the box's underside is 175 px above the floor: the head line meets it
    // after about 97 px of rise, well below the free apex
    fixtures::AddSolid({0.f, 700.f, 2000.f, 125.f});
    enemies::Frog& f = more::AddFrogAt(1000.f);
    f.jumpTimer = kDt;
    ASSERT_GT(FramesToTakeOff(f, kHeroInZone, 10), 0);
    float highest = kFloorY;
    bool stopped = false;
    for (int i = 0; i < 120 && !stopped; ++i) {
        enemies::UpdateEnemies(kDt, kHeroInZone);
        highest = std::min(highest, f.body.sprite.getPosition().y);
        if (f.isCeiling) {
            EXPECT_FLOAT_EQ(f.velocity.y, 0.f);
            stopped = true;
        }
    }
    ASSERT_TRUE(stopped);
    EXPECT_GT(highest, kFloorY - 110.f);
    // pressed to the ceiling it only creeps down until its head line is clear,
    // then it falls
    const float under = f.body.sprite.getPosition().y;
    for (int i = 0; i < 30; ++i)
        enemies::UpdateEnemies(kDt, kHeroInZone);
    EXPECT_GT(f.velocity.y, 0.f);
    EXPECT_GT(f.body.sprite.getPosition().y, under + 3.f);
    const Flight rest = Fly(f, kHeroInZone);
    EXPECT_GT(rest.airFrames, 0);
    EXPECT_EQ(f.body.state, FrogState::IDLE);
}

TEST_F(FrogTest, LeapingIntoAWallItStopsSidewaysAndLands)
{
    fixtures::AddSolid({1150.f, 400.f, 50.f, 600.f});
    const sf::Vector2f hero(1600.f, kFloorY - 90.f);
    enemies::Frog& f = more::AddFrogAt(1000.f);
    f.jumpTimer = kDt;
    ASSERT_GT(FramesToTakeOff(f, hero, 10), 0);
    const Flight flight = Fly(f, hero);
    ASSERT_GT(flight.airFrames, 0);
    // its right strip (9 px past the body's right edge, x + 52.5) meets the wall at 1150
    EXPECT_GE(flight.landingX, 1150.f - 61.5f - 5.f);
    EXPECT_LE(flight.landingX + 52.5f, 1150.f);
    EXPECT_TRUE(f.isWallRight);
    EXPECT_EQ(f.body.state, FrogState::IDLE);
}

TEST_F(FrogTest, KilledInTheAirItDropsAt700UntilTheGround)
{
    enemies::Frog& f = more::AddFrogAt(1000.f);
    f.jumpTimer = kDt;
    ASSERT_GT(FramesToTakeOff(f, kHeroInZone, 10), 0);
    for (int i = 0; i < 30; ++i)
        enemies::UpdateEnemies(kDt, kHeroInZone);
    ASSERT_EQ(f.body.state, FrogState::JUMP);
    f.body.life = 0;
    enemies::UpdateEnemies(kDt, kHeroInZone);
    EXPECT_EQ(f.body.state, FrogState::DEAD);
    const float x = f.body.sprite.getPosition().x;

    float y = f.body.sprite.getPosition().y;
    int frames = 0;
    while (!f.isOnGround && frames < 120) {
        enemies::UpdateEnemies(kDt, kHeroInZone);
        const float now = f.body.sprite.getPosition().y;
        if (!f.isOnGround && now < kFloorY - 12.f) {
            EXPECT_NEAR(now - y, 700.f * kDt, 1e-3f) << "frame " << frames;
        }
        y = now;
        ++frames;
    }
    ASSERT_TRUE(f.isOnGround);
    for (int i = 0; i < 60; ++i)
        enemies::UpdateEnemies(kDt, kHeroInZone);
    EXPECT_EQ(f.body.state, FrogState::DEAD);
    EXPECT_FLOAT_EQ(f.body.sprite.getPosition().x, x);  // straight down
    EXPECT_GE(f.body.sprite.getPosition().y, kFloorY - 3.f);
    EXPECT_LE(f.body.sprite.getPosition().y, kFloorY);
}

TEST_F(FrogTest, ItHurtsOnlyInTheAirAndOnlyOncePerLeap)
{
    enemies::Frog& f = more::AddFrogAt(1000.f);  // standing on the hero's spot
    f.body.canHit = true;
    enemies::ResolveEnemyAttacks(hero);  // on the ground: harmless
    EXPECT_EQ(hero.life, 100);

    f.body.state = FrogState::JUMP;
    hero.body.state = player::PlayerState::PARRY;  // a leap cannot be parried
    enemies::ResolveEnemyAttacks(hero);
    EXPECT_EQ(hero.life, 100 - 18);
    EXPECT_FALSE(hero.body.parrySucceeded);
    EXPECT_FALSE(f.body.canHit);
    hero.body.state = player::PlayerState::IDLE;
    enemies::ResolveEnemyAttacks(hero);
    EXPECT_EQ(hero.life, 100 - 18);

    // the real thing: a leap onto the hero hurts once, the next leap again
    enemies::ClearEnemyList<enemies::Frog>();
    fixtures::PlaceHero(hero, {1200.f, kFloorY}, false);
    const sf::Vector2f target(1200.f, kFloorY - 90.f);
    enemies::Frog& g = more::AddFrogAt(1000.f);
    int leaps = 0;
    for (int i = 0; i < 60 * 12 && leaps < 2; ++i) {
        const FrogState before = g.body.state;
        enemies::UpdateEnemies(kDt, target);
        hero.invulnerability.Advance(kDt);  // the hero's own update runs it in the game
        enemies::ResolveEnemyAttacks(hero);
        if (before == FrogState::JUMP && g.body.state == FrogState::IDLE) {
            ++leaps;
            EXPECT_EQ(hero.life, 100 - 18 * leaps) << "after leap " << leaps;
        }
    }
    EXPECT_EQ(leaps, 2);
}

}  // namespace
