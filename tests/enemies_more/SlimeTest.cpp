// The Slime: aim and flight of its spit, splash and removal, hits on walls and
// on the hero for all three looks, the creep toward a hero below, the shot
// clock, death, and its AnimData file.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "MoreFixtures.hpp"
#include "core/Particles.hpp"

namespace {

using enemies::EnemyKind;
using enemies::SlimeLook;
using enemies::SlimeState;
using more::kDt;
using more::kFloorY;

class SlimeTest : public more::EnemyWorld {
protected:
    // Shows the ATTACK clip on its damage frame.
    static void ReadyToSpit(enemies::Slime& s)
    {
        s.body.state = SlimeState::ATTACK;
        more::ShowFrame(s.clips[static_cast<int>(SlimeState::ATTACK)], more::SlimeData().attackDamageFrame);
    }
    static enemies::Projectile& Shot(enemies::Slime& s, int i = 0)
    {
        return s.projectiles.items[static_cast<std::size_t>(i)];
    }
};

TEST_F(SlimeTest, BodyProbeAndMuzzleFollowTheFrameAndTheFacing)
{
    enemies::Slime& s = more::AddSlimeAt(1000.f, /*facingRight=*/true);
    // 70 % of the 120 px wide sprite, its full 84 px height, on the feet
    EXPECT_EQ(enemies::GetHitBox(s), sf::FloatRect(958.f, 916.f, 84.f, 84.f));
    EXPECT_EQ(enemies::GetSlimeFrontProbe(s), sf::FloatRect(1042.f, 916.f, 1.f, 84.f));
    // the mouth is 7 px in from the facing side, 15 px down the frame
    EXPECT_EQ(enemies::GetSlimeMuzzle(s), sf::Vector2f(1060.f - 21.f, 916.f + 45.f));

    s.body.sprite.setScale(enemies::kSlimeScale, enemies::kSlimeScale);  // facing left
    EXPECT_EQ(enemies::GetSlimeFrontProbe(s), sf::FloatRect(957.f, 916.f, 1.f, 84.f));
    EXPECT_EQ(enemies::GetSlimeMuzzle(s), sf::Vector2f(940.f + 21.f, 961.f));

    EXPECT_EQ(enemies::GetEnemyHitBox(0, EnemyKind::SLIME), enemies::GetHitBox(s));
    EXPECT_EQ(enemies::GetEnemyLife(0, EnemyKind::SLIME), &s.body.life);
    EXPECT_EQ(s.body.life, 3);
}

TEST_F(SlimeTest, HeadingTable)
{
    struct Case {
        const char* name;
        sf::Vector2f aim;  // target minus muzzle
        bool facingLeft;
        float heading;
        sf::Vector2f direction;
    };
    const Case cases[] = {
        {"400 right, 300 below", {400.f, 300.f}, false, 126.87f, {0.8f, 0.6f}},
        {"400 left, 300 below", {-400.f, 300.f}, true, 233.13f, {-0.8f, 0.6f}},
        {"straight up", {0.f, -500.f}, false, 0.f, {0.f, -1.f}},
        {"level to the right", {700.f, 0.f}, false, 90.f, {1.f, 0.f}},
        {"level to the left", {-700.f, 0.f}, true, 270.f, {-1.f, 0.f}},
        {"straight down", {0.f, 250.f}, false, 180.f, {0.f, 1.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sf::Vector2f from(500.f, 500.f);
        const float heading = enemies::AimHeading(from, from + c.aim, c.facingLeft);
        EXPECT_NEAR(heading, c.heading, 0.01f);
        enemies::ProjectileSet set;
        enemies::SpawnProjectile(set, from, heading);
        ASSERT_EQ(set.count(), 1);
        EXPECT_NEAR(set.items[0].direction.x, c.direction.x, 1e-4f);
        EXPECT_NEAR(set.items[0].direction.y, c.direction.y, 1e-4f);
        EXPECT_FLOAT_EQ(set.items[0].sprite.getRotation(), heading);
    }
}

TEST_F(SlimeTest, SpitsOnceOnItsDamageFrameAndTheShotFliesAt600)
{
    enemies::Slime& s = more::AddSlimeAt(1000.f, true);
    const sf::Vector2f muzzle = enemies::GetSlimeMuzzle(s);
    const sf::Vector2f target = muzzle + sf::Vector2f(400.f, 300.f);

    // one frame before the damage frame: nothing leaves
    s.body.state = SlimeState::ATTACK;
    more::ShowFrame(s.clips[static_cast<int>(SlimeState::ATTACK)], 3);
    enemies::SlimeAttack(s, target);
    EXPECT_EQ(s.projectiles.count(), 0);

    ReadyToSpit(s);
    enemies::SlimeAttack(s, target);
    enemies::SlimeAttack(s, target);  // the frame is still showing
    ASSERT_EQ(s.projectiles.count(), 1);
    EXPECT_TRUE(s.hasFired);
    EXPECT_EQ(Shot(s).sprite.getPosition(), muzzle);
    EXPECT_NEAR(Shot(s).sprite.getRotation(), 126.87f, 0.01f);

    enemies::UpdateProjectiles(s.projectiles, s.projectileHitBox, 0.5f);
    const sf::Vector2f p = Shot(s).sprite.getPosition();
    EXPECT_NEAR(p.x, muzzle.x + 240.f, 0.01f);  // 300 px along (0.8, 0.6)
    EXPECT_NEAR(p.y, muzzle.y + 180.f, 0.01f);
    EXPECT_FALSE(Shot(s).isSpent);
    // in flight it shows frame 0, the flying blob
    EXPECT_EQ(Shot(s).sprite.getTextureRect(), sf::IntRect(0, 0, 22, 22));

    // the clip ends: back to IDLE, ready for the next shot
    s.clips[static_cast<int>(SlimeState::ATTACK)].isFinished = true;
    enemies::SlimeAttack(s, target);
    EXPECT_EQ(s.body.state, SlimeState::IDLE);
    EXPECT_FALSE(s.hasFired);
}

// The spit shows as it leaves: a spray of droplets at the muzzle, thrown the
// way the Slime faces, once per shot.
TEST_F(SlimeTest, EachShotLeavesTheMouthInASprayTheWayItFaces)
{
    for (bool facingRight : {true, false}) {
        SCOPED_TRACE(facingRight ? "facing right" : "facing left");
        core::ClearParticles();
        enemies::Slime& s = more::AddSlimeAt(facingRight ? 1000.f : 1400.f, facingRight);
        const sf::Vector2f muzzle = enemies::GetSlimeMuzzle(s);
        const sf::Vector2f target = muzzle + sf::Vector2f(facingRight ? 400.f : -400.f, 0.f);
        s.body.state = SlimeState::ATTACK;
        more::ShowFrame(s.clips[static_cast<int>(SlimeState::ATTACK)], 3);
        enemies::SlimeAttack(s, target);
        EXPECT_EQ(core::CountParticles(core::BurstKind::SPIT_SPRAY), 0) << "nothing before the shot";
        ReadyToSpit(s);
        enemies::SlimeAttack(s, target);
        const int spray = core::CountParticles(core::BurstKind::SPIT_SPRAY);
        ASSERT_GT(spray, 0);
        enemies::SlimeAttack(s, target);  // the damage frame still shows: no second spray
        EXPECT_EQ(core::CountParticles(core::BurstKind::SPIT_SPRAY), spray);
        float meanVx = 0.f;
        for (const core::Particle& p : core::GetParticleField().particles) {
            EXPECT_LT(std::hypot(p.position.x - muzzle.x, p.position.y - muzzle.y), 10.f) << "at the mouth";
            meanVx += p.velocity.x;
        }
        EXPECT_EQ(meanVx > 0.f, facingRight);
    }
    core::ClearParticles();
}

TEST_F(SlimeTest, AShotStopsAtASolidBoxSplashesAndIsRemovedAfterSixTenths)
{
    fixtures::AddSolid({1400.f, 400.f, 100.f, 600.f});
    enemies::Slime& s = more::AddSlimeAt(1000.f, true);
    ReadyToSpit(s);
    enemies::SlimeAttack(s, {1600.f, enemies::GetSlimeMuzzle(s).y});  // level, to the right
    ASSERT_EQ(s.projectiles.count(), 1);

    int frames = 0;
    while (!Shot(s).isSpent && frames < 120) {
        enemies::UpdateProjectiles(s.projectiles, s.projectileHitBox, kDt);
        ++frames;
    }
    ASSERT_TRUE(Shot(s).isSpent);
    // stopped as its 30 x 30 box met the wall face at x = 1400
    const float x = Shot(s).sprite.getPosition().x;
    EXPECT_GT(x + 15.f, 1400.f);
    EXPECT_LT(x + 15.f, 1400.f + 10.f + 0.01f);  // at most one 10 px step in
    EXPECT_EQ(enemies::GetEnemyAttackBox(0, 0, EnemyKind::SLIME), sf::FloatRect());

    // the splash: six frames at 10 per second, the shot standing still
    int splash = 0;
    while (s.projectiles.count() == 1 && splash < 120) {
        EXPECT_FLOAT_EQ(Shot(s).sprite.getPosition().x, x);
        enemies::UpdateProjectiles(s.projectiles, s.projectileHitBox, kDt);
        ++splash;
    }
    EXPECT_EQ(s.projectiles.count(), 0);
    EXPECT_NEAR(splash, 36, 1);
}

TEST_F(SlimeTest, EveryLookSpitsTheSameAndTheHeroTakesFiveOnceWithoutParry)
{
    // Forest Slimes pick one of the two green looks at random; the City's are blue.
    std::srand(7);
    std::map<SlimeLook, int> forestLooks;
    for (int i = 0; i < 24; ++i)
        forestLooks[more::AddSlimeAt(300.f, true, 0).look] += 1;
    EXPECT_GT(forestLooks[SlimeLook::SLIME], 0);
    EXPECT_GT(forestLooks[SlimeLook::NECRO_SLIME], 0);
    EXPECT_EQ(forestLooks.count(SlimeLook::BLUE_SLIME), 0u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(more::AddSlimeAt(300.f, true, 1).look, SlimeLook::BLUE_SLIME);

    std::map<SlimeLook, int> firstOfLook;
    for (int i = 0; i < enemies::EnemyCount<enemies::Slime>(); ++i)
        firstOfLook.emplace(enemies::EnemyAt<enemies::Slime>(i).look, i);
    ASSERT_EQ(firstOfLook.size(), 3u);

    // with the art built, each look wears its own sheet and each biome its spit
    if (std::filesystem::exists("Assets/Sprites/Enemies/Slime/Slime SpriteSheet.png")) {
        const enemies::Slime& green = enemies::EnemyAt<enemies::Slime>(firstOfLook[SlimeLook::SLIME]);
        const enemies::Slime& necro = enemies::EnemyAt<enemies::Slime>(firstOfLook[SlimeLook::NECRO_SLIME]);
        const enemies::Slime& blue = enemies::EnemyAt<enemies::Slime>(firstOfLook[SlimeLook::BLUE_SLIME]);
        ASSERT_NE(green.body.sprite.getTexture(), nullptr);
        EXPECT_NE(green.body.sprite.getTexture(), necro.body.sprite.getTexture());
        EXPECT_NE(green.body.sprite.getTexture(), blue.body.sprite.getTexture());
        EXPECT_EQ(green.projectiles.texture, necro.projectiles.texture);
        EXPECT_NE(green.projectiles.texture, blue.projectiles.texture);
    }

    for (const auto& [look, index] : firstOfLook) {
        SCOPED_TRACE(static_cast<int>(look));
        enemies::Slime& s = enemies::EnemyAt<enemies::Slime>(index);
        for (int parry = 0; parry < 2; ++parry) {
            SCOPED_TRACE(parry ? "hero parrying" : "hero standing");
            fixtures::PlaceHero(hero, {1000.f, kFloorY}, true);
            hero.body.state = parry ? player::PlayerState::PARRY : player::PlayerState::IDLE;
            s.projectiles.items.clear();
            ReadyToSpit(s);
            s.hasFired = false;
            enemies::SlimeAttack(s, {1000.f, kFloorY - 90.f});  // the hero's centre
            ASSERT_EQ(s.projectiles.count(), 1);

            int frames = 0;
            while (hero.life == 100 && frames < 120) {
                enemies::UpdateProjectiles(s.projectiles, s.projectileHitBox, kDt);
                enemies::ResolveEnemyAttacks(hero);
                ++frames;
            }
            EXPECT_EQ(hero.life, 95);
            EXPECT_FALSE(hero.body.parrySucceeded);
            EXPECT_EQ(hero.body.state, player::PlayerState::TAKE_DAMAGE);
            ASSERT_EQ(s.projectiles.count(), 1);
            EXPECT_TRUE(Shot(s).isSpent);  // stopped on the spot

            // the splash touches the hero for 0.6 s but hurts no more
            int splash = 0;
            while (s.projectiles.count() > 0 && splash < 120) {
                enemies::UpdateProjectiles(s.projectiles, s.projectileHitBox, kDt);
                enemies::ResolveEnemyAttacks(hero);
                ++splash;
            }
            EXPECT_EQ(hero.life, 95);
            EXPECT_NEAR(splash, 36, 1);
        }
    }
}

TEST_F(SlimeTest, TheSpitGoesThroughOneWayPlatformsAndDisabledBoxes)
{
    world::CollisionBox oneWay;
    oneWay.shape.setPosition(1200.f, 400.f);
    oneWay.shape.setSize({50.f, 600.f});
    oneWay.kind = world::kCollisionOneWay;
    world::room->collisions.push_back(oneWay);
    world::CollisionBox openDoor;
    openDoor.shape.setPosition(1300.f, 400.f);
    openDoor.shape.setSize({50.f, 600.f});
    openDoor.isActive = false;
    world::room->collisions.push_back(openDoor);

    enemies::Slime& s = more::AddSlimeAt(1000.f, true);
    ReadyToSpit(s);
    enemies::SlimeAttack(s, {1600.f, enemies::GetSlimeMuzzle(s).y});
    for (int i = 0; i < 60; ++i)
        enemies::UpdateProjectiles(s.projectiles, s.projectileHitBox, kDt);
    ASSERT_EQ(s.projectiles.count(), 1);
    EXPECT_FALSE(Shot(s).isSpent);
    EXPECT_NEAR(Shot(s).sprite.getPosition().x, enemies::GetSlimeMuzzle(s).x + 600.f, 0.5f);
}

TEST_F(SlimeTest, WithTheHeroLevelOrAboveItNeverWalks)
{
    for (float heroY : {kFloorY - 90.f, kFloorY - 600.f, 1042.f /* exactly at the limit */}) {
        SCOPED_TRACE(heroY);
        enemies::ClearEnemyList<enemies::Slime>();
        enemies::Slime& s = more::AddSlimeAt(1000.f, true);
        for (int i = 0; i < 600; ++i) {
            enemies::UpdateEnemy(s, kDt, {1400.f, heroY});
            ASSERT_NE(s.body.state, SlimeState::WALK) << "frame " << i;
        }
        EXPECT_FLOAT_EQ(s.body.sprite.getPosition().x, 1000.f);
    }
}

TEST_F(SlimeTest, WithTheHeroBelowItCreepsAt100UntilTheZoneEndsOrAWall)
{
    {
        enemies::Slime& s = more::AddSlimeAt(1000.f, false);
        s.attackTimer = 0.f;  // no shot for 2.5 s
        const sf::Vector2f below(1500.f, 1100.f);
        enemies::UpdateEnemy(s, kDt, below);  // turns right and starts walking
        EXPECT_EQ(s.body.state, SlimeState::WALK);
        EXPECT_LT(s.body.sprite.getScale().x, 0.f);
        for (int i = 0; i < 60; ++i)
            enemies::UpdateEnemy(s, kDt, below);
        EXPECT_NEAR(s.body.sprite.getPosition().x, 1100.f, 0.01f);

        // the hero comes up level with it: it stops at once
        enemies::UpdateEnemy(s, kDt, {1500.f, 910.f});
        EXPECT_EQ(s.body.state, SlimeState::IDLE);
    }
    struct Case {
        const char* name;
        float startX;
        bool addWall;
        float stopX;  // where the front strip first meets the obstacle
    };
    // The strip is 1 px wide just past the body's front edge (x + 42):
    // it leaves the zone (right edge 2000) once x + 43 > 2000, and meets a
    // wall face at 1300 once x + 43 > 1300. The walk step of the frame that
    // finds the way closed is still taken, so it stops up to two steps
    // (1.7 px each) past that point.
    const Case cases[] = {
        {"zone edge", 1900.f, false, 1957.f},
        {"wall", 1200.f, true, 1257.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemies::ClearEnemyList<enemies::Slime>();
        world::room->collisions.clear();
        if (c.addWall)
            fixtures::AddSolid({1300.f, 400.f, 50.f, 600.f});
        enemies::Slime& s = more::AddSlimeAt(c.startX, true);
        s.attackTimer = 0.f;
        for (int i = 0; i < 120; ++i)
            enemies::UpdateEnemy(s, kDt, {2500.f, 1100.f});
        EXPECT_EQ(s.body.state, SlimeState::IDLE);
        EXPECT_TRUE(s.wallAhead);
        EXPECT_GE(s.body.sprite.getPosition().x, c.stopX);
        EXPECT_LE(s.body.sprite.getPosition().x, c.stopX + 3.4f);
    }
}

TEST_F(SlimeTest, ShootsEvery2Point5SecondsWithin1536SidewaysWhateverTheHeight)
{
    struct Case {
        float dx;
        float dy;
        bool shoots;
    };
    const Case cases[] = {
        {1535.f, -1000.f, true},  // far above, nearly out of range sideways
        {-300.f, -90.f, true},
        {1536.f, -90.f, false},
        {-1600.f, -400.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        enemies::ClearEnemyList<enemies::Slime>();
        enemies::Slime& s = more::AddSlimeAt(1000.f, true);
        s.attackTimer = 0.f;
        const sf::Vector2f target(1000.f + c.dx, kFloorY + c.dy);
        int firstShot = -1;
        int secondShot = -1;
        for (int i = 0; i < 600 && secondShot < 0; ++i) {
            const SlimeState before = s.body.state;
            enemies::UpdateEnemy(s, kDt, target);
            if (s.body.state == SlimeState::ATTACK && before != SlimeState::ATTACK)
                (firstShot < 0 ? firstShot : secondShot) = i;
        }
        if (!c.shoots) {
            EXPECT_EQ(firstShot, -1);
            EXPECT_EQ(s.projectiles.count(), 0);
            continue;
        }
        EXPECT_NEAR(firstShot + 1, 150, 1);  // 2.5 s of frames
        // the clock stands still while the spit plays (6 frames at 10 fps)
        EXPECT_NEAR(secondShot - firstShot, 150 + 36, 2);
        EXPECT_GE(s.projectiles.count(), 1);
    }
}

TEST_F(SlimeTest, FirstShotComesWithinOneAndAQuarterSeconds)
{
    std::srand(3);
    for (int i = 0; i < 40; ++i) {
        const enemies::Slime& s = more::AddSlimeAt(500.f, true);
        EXPECT_GE(s.attackTimer, 1.25f - 1e-4f);
        EXPECT_LE(s.attackTimer, 2.475f + 1e-4f);
        const float steps = s.attackTimer / 0.025f;
        EXPECT_NEAR(steps, std::round(steps), 1e-3f);
    }
}

TEST_F(SlimeTest, ADeadSlimesShotsStillFlyAndItNeverActsAgain)
{
    enemies::Slime& s = more::AddSlimeAt(1000.f, true);
    ReadyToSpit(s);
    enemies::SlimeAttack(s, {1600.f, enemies::GetSlimeMuzzle(s).y});
    const float x0 = Shot(s).sprite.getPosition().x;

    s.body.life = 0;
    enemies::UpdateEnemy(s, kDt, {1500.f, 1100.f});
    EXPECT_EQ(s.body.state, SlimeState::DEAD);
    EXPECT_TRUE(enemies::IsEnemyDead(0, EnemyKind::SLIME));
    for (int i = 0; i < 299; ++i)
        enemies::UpdateEnemy(s, kDt, {1500.f, 1100.f});
    EXPECT_EQ(s.body.state, SlimeState::DEAD);
    EXPECT_FLOAT_EQ(s.body.sprite.getPosition().x, 1000.f);
    EXPECT_EQ(s.projectiles.count(), 1);  // no new shots
    EXPECT_NEAR(Shot(s).sprite.getPosition().x, x0 + 3000.f, 1.f);
    EXPECT_TRUE(enemies::IsEnemyAttackActive(0, EnemyKind::SLIME));
}

TEST_F(SlimeTest, OutOfTheActivityRangeItAndItsShotsStandStill)
{
    enemies::Slime& s = more::AddSlimeAt(1000.f, true);
    ReadyToSpit(s);
    enemies::SlimeAttack(s, {1600.f, enemies::GetSlimeMuzzle(s).y});
    const sf::Vector2f shot = Shot(s).sprite.getPosition();
    s.attackTimer = 2.f;
    // far away on both axes: nothing moves, the clock stands
    for (int i = 0; i < 120; ++i)
        enemies::UpdateEnemyKind(enemies::EnemyKind::SLIME, kDt, {1000.f + 3000.f, kFloorY - 1500.f});
    EXPECT_EQ(Shot(s).sprite.getPosition(), shot);
    EXPECT_FLOAT_EQ(s.attackTimer, 2.f);
    EXPECT_EQ(s.body.state, SlimeState::ATTACK);
    // far sideways but level with it: it acts again
    enemies::UpdateEnemyKind(enemies::EnemyKind::SLIME, kDt, {1000.f + 3000.f, kFloorY - 90.f});
    EXPECT_NEAR(Shot(s).sprite.getPosition().x, shot.x + 10.f, 1e-3f);
}

TEST_F(SlimeTest, DestroyProjectileRefusesABadIndex)
{
    enemies::ProjectileSet set;
    enemies::SpawnProjectile(set, {0.f, 0.f}, 0.f);
    enemies::SpawnProjectile(set, {10.f, 0.f}, 0.f);
    testing::internal::CaptureStdout();
    enemies::DestroyProjectile(set, 2);
    enemies::DestroyProjectile(set, -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nDestroyProjectile error : i not in range\n\nDestroyProjectile error : i not in range\n");
    EXPECT_EQ(set.count(), 2);
    enemies::DestroyProjectile(set, 0);
    ASSERT_EQ(set.count(), 1);
    EXPECT_FLOAT_EQ(set.items[0].sprite.getPosition().x, 10.f);  // the later one moved down
}

TEST_F(SlimeTest, ShippedAnimDataIsReadDespiteItsMissingLineBreak)
{
    if (!std::filesystem::exists("Assets/Sprites/Enemies/Slime/SlimeAnimData.txt"))
        GTEST_SKIP() << "the art has not been generated in this build";
    const enemies::SlimeAnimData data = enemies::ReadSlimeAnimData();
    EXPECT_GT(data.frameSize.x, 0);
    EXPECT_GT(data.frameSize.y, 0);
    // the muzzle lies inside the frame
    EXPECT_GT(data.muzzle.x, 0);
    EXPECT_LT(data.muzzle.x, data.frameSize.x);
    EXPECT_GT(data.muzzle.y, 0);
    EXPECT_LT(data.muzzle.y, data.frameSize.y);
    // every clip was read, so the labels all matched in order
    for (int s = 0; s < enemies::kSlimeStateCount; ++s) {
        EXPECT_GT(data.frameCounts[s], 0) << "clip " << s;
        EXPECT_GT(data.frameRates[s], 0) << "clip " << s;
    }
    EXPECT_GE(data.attackDamageFrame, 1);
    EXPECT_LE(data.attackDamageFrame, data.frameCounts[static_cast<int>(SlimeState::ATTACK)]);
}

}  // namespace
