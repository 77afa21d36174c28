// Coins and money: the split of a reward into coins, the coin's burst and
// flight into the hero, the counting display, the popup, and the counter's
// place beside the coin icon.

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "../support/LiningFigures.hpp"

#include "hud/Hud.hpp"
#include "objects/Coins.hpp"

namespace {

// Drives the reward and money code by hand with a fixed frame step, so times turn into frame
// counts. The first tests work on MoneyState and Coin objects of their own and touch no shared
// state. The CoinModuleTest ones go through the coin module: PayKillReward adds money and coins,
// then UpdateCoins moves the coins and steps the counter and popup timer. The HUD tests call
// CreateMoneyHud before reading the icon and texts, and DestroyMoneyHud when done.
constexpr float kDt = 1.f / 60.f;

TEST(Money, RewardSplitsIntoCoins)
{
    // A big coin is taken only while more than 50 is left, then small ones until nothing is left.
    // So 80 gives one big coin and 30 in three small ones, and 51 leaves 1, which still gets a
    // whole small coin.
    struct Case {
        int reward, big, small;
    };
    const Case cases[] = {
        {30, 0, 3},   // Trash
        {60, 1, 1},   // Nomad
        {80, 1, 3},   // Flying Knight
        {250, 4, 5},  // King: the big-coin loop stops at 50, which is not greater than 50
        {10, 0, 1},   // Frog
        {20, 0, 2},   // Slime
        {50, 0, 5},
        {51, 1, 1},
        {0, 0, 0},    // Plant, Goddess
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        const objects::CoinSplit split = objects::SplitReward(c.reward, objects::kBigCoinValue, objects::kSmallCoinValue);
        EXPECT_EQ(split.bigCoins, c.big);
        EXPECT_EQ(split.smallCoins, c.small);
    }
}

TEST(Money, CounterCountsUpByTensThenOnes)
{
    // One frame is longer than the counter's delay, so each call makes one step. The step size
    // follows the remaining gap: from 250 down to 110 it is 10, and at 100, reached when 150 is
    // shown, it drops to 1.
    objects::MoneyState m;
    m.money = 250;
    std::vector<int> shown;
    // The cap of 200 frames ends the loop if the counter stalls; the size check below then fails
    // instead of the test hanging.
    for (int frame = 0; frame < 200 && m.displayedMoney < m.money; ++frame) {
        objects::StepMoneyCounter(m, kDt);
        shown.push_back(m.displayedMoney);
    }
    ASSERT_EQ(shown.size(), 115u);  // 15 steps of 10, then 100 steps of 1
    EXPECT_EQ(shown[0], 10);
    EXPECT_EQ(shown[14], 150);
    EXPECT_EQ(shown[15], 151);
    EXPECT_EQ(shown.back(), 250);

    // big gaps go by hundreds
    objects::MoneyState rich;
    rich.money = 5000;
    objects::StepMoneyCounter(rich, kDt);
    EXPECT_EQ(rich.displayedMoney, 100);
}

TEST(Money, SpendingShowsAtOnce)
{
    objects::MoneyState m;
    m.money = 180;
    m.displayedMoney = 180;
    // The display is now above the money, 180 against 80. It must drop in one call, not count
    // down.
    m.money -= 100;
    objects::StepMoneyCounter(m, kDt);
    EXPECT_EQ(m.displayedMoney, 80);
}

TEST(Money, CounterStepsAtMostOncePerDelay)
{
    objects::MoneyState m;
    m.money = 50;
    // Two calls add up to 0.008 s, still short of the delay, so nothing may move yet.
    objects::StepMoneyCounter(m, 0.004f);
    EXPECT_EQ(m.displayedMoney, 0);
    objects::StepMoneyCounter(m, 0.004f);
    EXPECT_EQ(m.displayedMoney, 0);
    objects::StepMoneyCounter(m, 0.004f);  // 0.012 s: one step, and the wait starts over
    EXPECT_EQ(m.displayedMoney, 1);
    // The timer goes back to zero and the part beyond the delay is dropped, so a long frame can't
    // save up time for extra steps.
    EXPECT_FLOAT_EQ(m.moneyTickTimer, 0.f);
}

TEST(Coins, BurstThenFlyIntoAMovingHero)
{
    // A bare coin needs only its sprite position and scatter target; the first update starts the
    // burst from there.
    objects::Coin coin;
    coin.sprite.setPosition(1000.f, 900.f);
    coin.scatterTarget = {1150.f, 850.f};

    sf::Vector2f hero(1000.f, 880.f);
    int frames = 0;
    bool arrived = false;
    bool reachedScatter = false;
    while (!arrived && frames < 200) {
        hero.x += 5.f;  // the hero runs away
        // The hero's position is passed anew each frame. A flight aimed at where the hero stood
        // when it began would miss the final position checks.
        arrived = objects::UpdateCoinMotion(coin, kDt, hero);
        ++frames;
        if (coin.flyTween.isStarted && !reachedScatter) {
            reachedScatter = true;
            // the flight begins where the burst ended
            EXPECT_NEAR(coin.flyTween.startPosition.x, 1150.f, 0.01f);
            EXPECT_NEAR(coin.flyTween.startPosition.y, 850.f, 0.01f);
        }
    }
    ASSERT_TRUE(arrived);
    EXPECT_NEAR(coin.sprite.getPosition().x, hero.x, 0.01f);
    EXPECT_NEAR(coin.sprite.getPosition().y, hero.y, 0.01f);
    // 0.7 s out, 0.7 s in
    EXPECT_GE(frames, 83);
    // Two legs of 0.7 s are 42 frames each, 84 in all; the margin absorbs float rounding and the
    // change from burst to flight.
    EXPECT_LE(frames, 86);
}

TEST(Coins, BurstSlowsDownAndFlightSpeedsUp)
{
    objects::Coin coin;
    coin.sprite.setPosition(0.f, 0.f);
    coin.scatterTarget = {300.f, 0.f};
    const sf::Vector2f hero(-300.f, 0.f);
    // Holds the start position first, so xs[i] is the place after i updates and a difference of
    // neighbours is one frame's travel.
    std::vector<float> xs{0.f};
    for (int i = 0; i < 84; ++i) {
        objects::UpdateCoinMotion(coin, kDt, hero);
        xs.push_back(coin.sprite.getPosition().x);
    }
    const float firstStep = xs[1] - xs[0];
    const float lateBurstStep = xs[40] - xs[39];
    // On an ideal cubic over 42 frames the first step covers about 21 of the 300 px, the fortieth
    // under 0.1 px.
    EXPECT_GT(firstStep, 5.f * lateBurstStep);  // cubic out
    // The flight runs from 300 to -300, so its steps are negative and only their size is compared.
    const float earlyFlightStep = std::fabs(xs[45] - xs[44]);
    const float lateFlightStep = std::fabs(xs[83] - xs[82]);
    EXPECT_GT(lateFlightStep, 5.f * earlyFlightStep);  // cubic in
}

// The coins and the money live in the module and outlast a test, so each test starts from a fresh
// MoneyState and clears its coins afterwards.
class CoinModuleTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects::LoadCoins();
        objects::GetMoney() = objects::MoneyState{};
    }
    void TearDown() override { objects::CleanupCoins(); }
};

TEST_F(CoinModuleTest, KillPaysAtOnceAndTheCoinsReachTheHeroInAboutOneAndAHalfSeconds)
{
    // A fixed seed makes rand give the same sequence on every run.
    std::srand(7);
    objects::PayKillReward(60, {500.f, 500.f});
    EXPECT_EQ(objects::GetMoney().money, 60);
    ASSERT_EQ(objects::GetCoinCount(), 2);
    // Big coins are added before small ones, so index 0 is the big coin of the 60.
    EXPECT_TRUE(objects::GetCoin(0).isBig);
    EXPECT_FALSE(objects::GetCoin(1).isBig);
    for (int i = 0; i < 2; ++i) {
        const sf::Vector2f s = objects::GetCoin(i).scatterTarget;
        EXPECT_LE(std::fabs(s.x - 500.f), 200.f);
        EXPECT_LE(std::fabs(s.y - 500.f), 100.f);
    }
    int frames = 0;
    while (objects::GetCoinCount() > 0 && frames < 200) {
        objects::UpdateCoins(kDt, {900.f, 400.f});
        ++frames;
    }
    EXPECT_EQ(objects::GetCoinCount(), 0);
    EXPECT_LE(frames, 86);
    // A gap of 60 counts by ones, one per frame, so it is done after 60 frames, well before the
    // coins land at about 84.
    EXPECT_EQ(objects::GetMoney().displayedMoney, 60);  // counted up meanwhile
}

TEST_F(CoinModuleTest, PopupShowsTwoSecondsAfterTheLastKill)
{
    // The timer counts up, so setting it to the full duration means the popup has run out.
    objects::GetMoney().popupTimer = objects::kPopupDuration;
    EXPECT_FALSE(objects::IsRewardPopupShown());
    objects::PayKillReward(30, {0.f, 0.f});
    EXPECT_TRUE(objects::IsRewardPopupShown());
    for (int i = 0; i < 90; ++i)
        objects::UpdateCoins(kDt, {0.f, 0.f});
    objects::PayKillReward(10, {0.f, 0.f});  // a kill 1.5 s later restarts the 2 s
    EXPECT_EQ(objects::GetMoney().lastReward, 10);
    for (int i = 0; i < 90; ++i)
        objects::UpdateCoins(kDt, {0.f, 0.f});
    // 90 frames are 1.5 s since the second kill but 3 s since the first, so this holds only if
    // that kill restarted the timer.
    EXPECT_TRUE(objects::IsRewardPopupShown());
    for (int i = 0; i < 40; ++i)
        objects::UpdateCoins(kDt, {0.f, 0.f});
    // 130 frames after the second kill is about 2.17 s, just past the limit.
    EXPECT_FALSE(objects::IsRewardPopupShown());
}

TEST_F(CoinModuleTest, CounterNeverCoversTheCoinIcon)
{
    if (!std::filesystem::exists(objects::kFiguresFontPath) ||
        !std::filesystem::exists("Assets/Sprites/HUD/Score/hud piece.png"))
        GTEST_SKIP() << "the HUD font or coin icon has not been generated in this build";
    objects::CreateMoneyHud();
    const sf::FloatRect icon = objects::GetMoneyIcon()->getGlobalBounds();
    // One to eight digits: the right edge must stay clear of the icon however wide the number
    // grows.
    for (int amount : {0, 7, 30, 999, 123456, 99999999}) {
        SCOPED_TRACE(amount);
        objects::SetMoneyText(amount);
        const sf::FloatRect text = objects::GetMoneyText()->getGlobalBounds();
        EXPECT_GT(text.width, 0.f);
        EXPECT_LT(text.left + text.width, icon.left);  // the number ends left of the coin
        // and stands beside it, at its height
        EXPECT_LT(text.top, icon.top + icon.height);
        EXPECT_GT(text.top + text.height, icon.top);
    }
    objects::ShowRewardPopup(250);
    const sf::FloatRect popup = objects::GetPopupText()->getGlobalBounds();
    EXPECT_LT(popup.left + popup.width, icon.left);
    EXPECT_GT(popup.top, objects::GetMoneyText()->getGlobalBounds().top);
    EXPECT_EQ(objects::GetPopupText()->getString(), "+ 250");
    objects::DestroyMoneyHud();
}

// The counter and its popup are read at a glance: "0" must not read as a
// ring nor "30" as "3o".
TEST_F(CoinModuleTest, CounterAndPopupUseLiningFigures)
{
    // Missing content fails here, where the test above skips.
    ASSERT_TRUE(std::filesystem::exists(objects::kFiguresFontPath)) << "content not generated";
    objects::CreateMoneyHud();
    for (const sf::Text* text : {objects::GetMoneyText(), objects::GetPopupText()}) {
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->getFont(), nullptr);
        vktest::ExpectLiningFigures(*text->getFont(), text == objects::GetMoneyText() ? "counter" : "popup");
    }
    objects::DestroyMoneyHud();
}

}  // namespace
