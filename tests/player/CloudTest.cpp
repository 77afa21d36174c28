// Cloud platforms: creation rules, the life cycle CREATION -> STATIC (3 s) ->
// DESTRUCTION -> removed, and the ways a cloud dissolves early.

#include "HeroFixture.hpp"

namespace herotest {
namespace {

using player::CloudState;
using player::PlayerInput;
using player::PlayerState;

class CloudTest : public HeroTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the hero and resets the save data; an
        // ability granted earlier would be wiped.
        HeroTest::SetUp();
        player::GetSaveData().CanCreatePlatform = 1;
        // a known cloud sheet: 64 x 32 frames; creation 4 frames, static 2,
        // destruction 5, all at 10 fps
        auto& c = hero->cloud;
        // At 60 updates a second these clips give the timings used below: creation 24 updates,
        // destruction 30.
        c.frameSize = {64, 32};
        c.firstFrame = {0, 0};
        c.frameCounts = {4, 2, 5};
        c.frameRates = {10, 10, 10};
        c.hitBox.setSize({0.7f * 64.f, 0.7f * 32.f});
        // The origin is half the unscaled width of 44.8, so the box is positioned by the middle of
        // its top edge. Scaled by 3 it is 134.4 px wide.
        c.hitBox.setOrigin(0.35f * 64.f, 0.f);
        c.hitBox.setScale(3.f, 3.f);
        Settle();
    }

    // Jumps with JUMP held and stops after `frames` frames.
    void JumpFor(int frames)
    {
        // The key event makes the jump request, while the held input keeps JUMP down during the
        // rise.
        Press(kJumpKey);
        PlayerInput hold;
        hold.jump = true;
        Steps(frames, hold);
    }

    std::vector<player::Cloud>& Clouds() { return hero->cloud.clouds; }
};

TEST_F(CloudTest, ACloudMadeInMidAirCarriesTheHeroForItsCreationPlusThreeSeconds)
{
    JumpFor(20);
    ASSERT_FALSE(Standing());
    // Taken before the cloud key, because the cloud's height is measured from where the feet were
    // at that moment.
    const sf::Vector2f feet = Pos();
    Press(kCloudKey);
    ASSERT_EQ(Clouds().size(), 1u);
    EXPECT_FLOAT_EQ(Clouds()[0].sprite.getPosition().y, feet.y - 15.f);
    EXPECT_FLOAT_EQ(hero->body.velocity.y, 0.f);
    EXPECT_TRUE(hero->body.cloudBlocked);

    Step();
    EXPECT_TRUE(Standing()) << "lands on the cloud in the same update";
    const float restY = Pos().y;
    EXPECT_NEAR(restY, feet.y, 1.f);

    int framesOnCloud = 0;
    // The expected stay is (0.4 + 3) * 60 = 204 updates. The cap of 1000 ends the loop should the
    // cloud never dissolve.
    while (Standing() && framesOnCloud < 1000) {
        Step();
        ++framesOnCloud;
        EXPECT_FLOAT_EQ(Pos().y, restY);
    }
    // creation clip 0.4 s + 3 s static, then dissolving leaves no top
    EXPECT_NEAR(framesOnCloud, 204, 3);
    ASSERT_FALSE(Clouds().empty());
    EXPECT_EQ(Clouds()[0].state, CloudState::DESTRUCTION);
    // Longer than the 30 updates of the destruction clip.
    Steps(40);
    EXPECT_TRUE(Clouds().empty()) << "removed once its destruction clip has played";
}

TEST_F(CloudTest, JumpingFromACloudDissolvesIt)
{
    JumpFor(20);
    Press(kCloudKey);
    // Past the 24 updates of creation but far from the 204 at which the cloud would dissolve by
    // itself, so the jump is what ends it.
    Steps(30);
    ASSERT_TRUE(Standing());
    ASSERT_EQ(Clouds()[0].state, CloudState::STATIC);
    Press(kJumpKey);
    PlayerInput hold;
    hold.jump = true;
    Steps(2, hold);
    EXPECT_LT(hero->body.velocity.y, 0.f) << "jumped from the cloud";
    Step(hold);
    EXPECT_EQ(Clouds()[0].state, CloudState::DESTRUCTION);
}

TEST_F(CloudTest, OneCloudPerTripThroughTheAir)
{
    JumpFor(20);
    Press(kCloudKey);
    // Refused because the first cloud set cloudBlocked.
    Press(kCloudKey);
    EXPECT_EQ(Clouds().size(), 1u);
    // step off the cloud by dropping through it
    PlayerInput drop;
    drop.down = true;
    drop.jump = true;
    Steps(3, drop);
    EXPECT_EQ(Clouds()[0].state, CloudState::DESTRUCTION);
    // The hero is in the air again, yet having stood on a cloud does not clear the block.
    Press(kCloudKey);
    EXPECT_EQ(Clouds().size(), 1u) << "blocked until real ground is touched, even after the first dissolved";

    // land on the floor, jump again: armed again
    for (int i = 0; i < 200 && !(Standing() && hero->onSolidGround); ++i) {
        Step();
    }
    // Gives the dissolved cloud time to be removed, so the size of 1 checked below can only mean
    // the new one.
    Steps(40);
    EXPECT_FALSE(hero->body.cloudBlocked);
    JumpFor(20);
    Press(kCloudKey);
    EXPECT_EQ(Clouds().size(), 1u) << "the old cloud has gone, a new one stands";
    EXPECT_EQ(Clouds().back().state, CloudState::CREATION);
}

TEST_F(CloudTest, NoCloudOnTheGroundOrWithoutTheAbility)
{
    Press(kCloudKey);
    EXPECT_TRUE(Clouds().empty()) << "standing";
    player::GetSaveData().CanCreatePlatform = 0;
    JumpFor(20);
    Press(kCloudKey);
    EXPECT_TRUE(Clouds().empty()) << "no ability";
    player::OnPlayerPadMoved(*hero, sf::Joystick::Z, 50.f);
    EXPECT_TRUE(Clouds().empty());
    // No update runs between the two pad calls, so the ability is the one thing that differs.
    player::GetSaveData().CanCreatePlatform = 1;
    player::OnPlayerPadMoved(*hero, sf::Joystick::Z, 50.f);
    EXPECT_EQ(Clouds().size(), 1u) << "the pad's trigger makes one too";
}

TEST_F(CloudTest, DownAndJumpOnACloudDissolvesItAndTheHeroFalls)
{
    JumpFor(20);
    Press(kCloudKey);
    Steps(30);
    ASSERT_TRUE(Standing());
    const float y = Pos().y;
    PlayerInput drop;
    drop.down = true;
    drop.jump = true;
    // A single update with both keys is enough to start the destruction.
    Step(drop);
    EXPECT_EQ(Clouds()[0].state, CloudState::DESTRUCTION);
    Steps(5);
    // y grows downwards, so a larger value means the hero has fallen.
    EXPECT_GT(Pos().y, y);
}

TEST_F(CloudTest, CloudKeyWorksWhileTheControlsAreTaken)
{
    JumpFor(20);
    // Control is taken after the take-off, so the test does not depend on whether a hero without
    // controls can jump.
    player::SetPlayerControl(*hero, false);
    Press(kCloudKey);
    EXPECT_EQ(Clouds().size(), 1u);
}

}  // namespace
}  // namespace herotest
