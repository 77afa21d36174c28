// The impact particles: which way each burst flies, that every particle dies
// within its burst's life, that a cleared field replays the same particles,
// and that a flood of bursts stays bounded.
#include "core/Particles.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kFrame = 1.f / 60.f;  // s
// At kFrame per step this gives the decay loop about 45 updates.
constexpr float kLongestLife = 0.75f; // s, longer than any burst lives

// One row of the burst table. The name becomes part of the test's name, so it must be unique and
// hold no spaces.
struct BurstCase {
    const char* name;
    core::BurstKind kind;
    // 1 is right and -1 is left. Rows that expect both sides still pass a value.
    int facing;
    int expectedSide;  // sign of the mean horizontal speed; 0: both sides
    // False leaves the vertical direction unchecked; it does not ask for a fall.
    bool rises;        // the mean vertical speed points up
};

// The particle field is global, so it is emptied on both sides of each case; the counts below rely
// on starting from zero.
class ParticleBurst : public ::testing::TestWithParam<BurstCase> {
protected:
    void SetUp() override { core::ClearParticles(); }
    void TearDown() override { core::ClearParticles(); }
};

TEST_P(ParticleBurst, FliesItsOwnWayAndFadesOut)
{
    const BurstCase& c = GetParam();
    const sf::Vector2f origin{500.f, 300.f};
    core::SpawnBurst(c.kind, origin, c.facing);
    const int spawned = core::CountParticles(c.kind);
    ASSERT_GT(spawned, 0);
    // The field was empty before the burst, so its whole size must be this burst, and the loop
    // below needs no filter by kind.
    EXPECT_EQ(static_cast<int>(core::GetParticleField().particles.size()), spawned);

    float meanVx = 0.f;
    float meanVy = 0.f;
    int left = 0;
    int right = 0;
    for (const core::Particle& p : core::GetParticleField().particles) {
        // Counted, a still particle would land on the right-hand side, because the split only asks
        // whether the speed is negative.
        if (p.velocity.x == 0.f && p.velocity.y == 0.f)
            continue;  // the spark burst's white flash stands still
        meanVx += p.velocity.x;
        meanVy += p.velocity.y;
        (p.velocity.x < 0.f ? left : right) += 1;
        EXPECT_LT(std::hypot(p.position.x - origin.x, p.position.y - origin.y), 40.f) << "starts at the point";
        EXPECT_GT(p.lifetime, 0.f);
    }
    // For a burst to both sides the sum may cancel to nearly nothing, so its sign says little; one
    // particle or more each way is asked for instead.
    if (c.expectedSide == 0) {
        EXPECT_GT(left, 0);
        EXPECT_GT(right, 0);
    } else {
        // Only the sign matters, so the sum is not divided by the count. Dash dust with facing 1
        // must give -1, against the dash.
        EXPECT_EQ(meanVx > 0.f ? 1 : -1, c.expectedSide);
    }
    if (c.rises) {
        // Screen y grows downwards, so a negative speed is a rise.
        EXPECT_LT(meanVy, 0.f);
    }

    for (float t = 0.f; t < kLongestLife; t += kFrame)
        core::UpdateParticles(kFrame);
    EXPECT_EQ(core::CountParticles(c.kind), 0) << "every particle is gone after its life";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ParticleBurst,
    ::testing::Values(BurstCase{"SparksFlyWithABlowToTheRight", core::BurstKind::HIT_SPARK, 1, 1, false},
                      BurstCase{"SparksFlyWithABlowToTheLeft", core::BurstKind::HIT_SPARK, -1, -1, false},
                      BurstCase{"DashDustIsThrownBehind", core::BurstKind::DASH_DUST, 1, -1, false},
                      BurstCase{"DashDustLeftIsThrownRight", core::BurstKind::DASH_DUST, -1, 1, false},
                      BurstCase{"LandingDustRollsBothWays", core::BurstKind::LANDING_DUST, 1, 0, true},
                      BurstCase{"CoinGlintsRise", core::BurstKind::COIN_SPARKLE, 1, 0, true},
                      BurstCase{"DeathPuffSpreadsAllRound", core::BurstKind::DEATH_PUFF, 1, 0, false},
                      BurstCase{"SpitSprayFliesWithTheShotRight", core::BurstKind::SPIT_SPRAY, 1, 1, true},
                      BurstCase{"SpitSprayFliesWithTheShotLeft", core::BurstKind::SPIT_SPRAY, -1, -1, true},
                      BurstCase{"PounceBlastSweepsBothWays", core::BurstKind::POUNCE_BLAST, 1, 0, true}),
    [](const ::testing::TestParamInfo<BurstCase>& info) { return info.param.name; });

TEST(Particles, AClearedFieldReplaysTheSameParticles)
{
    // Returns a copy of the particles, so the first result survives when the second run clears the
    // field.
    auto run = [] {
        core::ClearParticles();
        core::SpawnBurst(core::BurstKind::HIT_SPARK, {10.f, 20.f}, 1);
        core::SpawnBurst(core::BurstKind::DEATH_PUFF, {30.f, 40.f}, -1);
        for (int i = 0; i < 5; ++i)
            core::UpdateParticles(kFrame);
        return core::GetParticleField().particles;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Exact comparison is meant: the same calls and the same five steps must give identical
        // values, which holds only if clearing also restarts whatever varies the particles.
        EXPECT_EQ(first[i].position, second[i].position);
        EXPECT_EQ(first[i].velocity, second[i].velocity);
    }
    core::ClearParticles();
    EXPECT_TRUE(core::GetParticleField().particles.empty());
}

TEST(Particles, AFloodOfBurstsStaysBounded)
{
    core::ClearParticles();
    constexpr int kBursts = 1000;  // a far cry from any real fight
    // No update runs in between, so no particle ages out and only a cap can hold the number down.
    // At three particles a burst, 1000 bursts would already pass 2048.
    for (int i = 0; i < kBursts; ++i)
        core::SpawnBurst(core::BurstKind::DEATH_PUFF, {0.f, 0.f}, 1);
    const std::size_t count = core::GetParticleField().particles.size();
    EXPECT_GT(count, 0u);
    EXPECT_LE(count, 2048u);
    core::ClearParticles();
}

TEST(Particles, DrawingPutsColourWhereTheBurstIs)
{
    core::ClearParticles();
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(200, 200));
    canvas.clear(sf::Color::Black);
    core::DrawParticles(canvas);  // an empty field draws nothing
    // A render texture must be displayed before its texture is read, or the drawing may not have
    // reached it.
    canvas.display();
    EXPECT_EQ(canvas.getTexture().copyToImage().getPixel(100, 100), sf::Color::Black);

    core::SpawnBurst(core::BurstKind::HIT_SPARK, {100.f, 100.f}, 1);
    // Drawn without an update first, so the burst is at age zero and its flash is still on the
    // point.
    canvas.clear(sf::Color::Black);
    core::DrawParticles(canvas);
    canvas.display();
    const sf::Color centre = canvas.getTexture().copyToImage().getPixel(100, 100);
    EXPECT_GT(centre.r, 200) << "the white flash of the blow";
    // The corner is about 134 px from the burst, well beyond the 40 px within which moving
    // particles start.
    EXPECT_EQ(canvas.getTexture().copyToImage().getPixel(5, 5), sf::Color::Black);
    // These tests have no fixture, so each empties the shared field itself.
    core::ClearParticles();
}

}  // namespace
