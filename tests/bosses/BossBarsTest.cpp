// The boss life bars: where they wait and settle, the slide's timing and
// curve, the fill and its ghost, stacking and titles, the slide out once every
// boss is down, and the bars a boss room gets from its enemies.
// The bar pictures are the shipped ones (the tests run in the build folder);
// sizes are read from them, never assumed.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../enemies/EnemyFixtures.hpp"
#include "KingFixture.hpp"
#include "enemies/Enemies.hpp"
#include "hud/BossBars.hpp"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kEps = 1e-3f;
const char* const kTitle = "Zevazodez : The City's Guardian";

class BossBarsTest : public testing::Test {
protected:
    void SetUp() override
    {
        hud::LoadBossBarAssets();
        fullWidth = hud::GetBossBarFullWidth();
        ASSERT_GT(fullWidth, 0) << "the boss bar pictures did not load";
        home = hud::GetBossBarHome();
    }
    void TearDown() override { hud::CleanupBossBars(); }

    static void Run(float seconds)
    {
        for (float t = 0.f; t < seconds - 1e-4f; t += kDt)
            hud::UpdateBossBars(kDt);
    }
    static const hud::BossBar& Bar(int i = 0) { return hud::GetBossBar(i); }
    static int FillWidth(int i = 0) { return Bar(i).fillBar.getTextureRect().width; }
    static int GhostWidth(int i = 0) { return Bar(i).lostBar.getTextureRect().width; }

    int fullWidth = 0;
    sf::Vector2f home;
};

TEST_F(BossBarsTest, TheBarSitsCentredAtTheBottomOfTheCanvasWithItsTitleAboveTheLeftEdge)
{
    int life = 30;
    hud::AddBossBar(kTitle, &life);
    Run(5.f);  // waited and slid in
    const hud::BossBar& bar = Bar();
    const sf::FloatRect c = bar.container.getGlobalBounds();
    EXPECT_NEAR(c.left + c.width / 2.f, 960.f, kEps);
    EXPECT_NEAR(c.top + c.height, 1080.f, kEps);  // touching the bottom edge
    for (const sf::Sprite* s : {&bar.lostBar, &bar.fillBar, &bar.ornaments})
        EXPECT_EQ(s->getPosition(), bar.container.getPosition());
    EXPECT_EQ(bar.title.getString().toAnsiString(), kTitle);
    EXPECT_EQ(bar.title.getCharacterSize(), 50u);
    EXPECT_EQ(bar.title.getFillColor(), sf::Color(149, 46, 54, 255));
    EXPECT_EQ(bar.title.getOutlineColor(), sf::Color::Black);
    EXPECT_FLOAT_EQ(bar.title.getOutlineThickness(), 2.f);
    EXPECT_EQ(bar.title.getPosition(), sf::Vector2f(c.left, c.top));
    // the origin was measured on the placeholder "text": its ink starts half
    // its width right of the container's edge
    sf::Text placeholder = bar.title;
    placeholder.setString("text");
    const sf::FloatRect p = placeholder.getGlobalBounds();
    EXPECT_NEAR(p.left, c.left + 0.5f * p.width, kEps);
    EXPECT_GT(bar.title.getGlobalBounds().left, c.left);
}

// The title is read above the bar: no letter, descenders and outline
// included, comes down onto the gold frame, and none floats far above it.
TEST_F(BossBarsTest, EveryTitleStandsClearAboveTheFrame)
{
    int life = 30;
    hud::AddBossBar(kTitle, &life);
    Run(5.f);
    const hud::BossBar& bar = Bar();
    const sf::FloatRect c = bar.container.getGlobalBounds();
    std::vector<std::string> titles = {kTitle, "The Frog", "gjpqy, King Gorpyj;", "ABC"};
    for (int kind = 0; kind < enemies::kEnemyKindCount; ++kind) titles.emplace_back(enemies::EnemyBossTitle(kind));
    for (const std::string& title : titles) {
        sf::Text text = bar.title;
        text.setString(title);
        const sf::FloatRect ink = text.getGlobalBounds();
        EXPECT_LE(ink.top + ink.height, c.top - 4.f) << title << ": drawn onto the frame";
        EXPECT_GE(ink.top + ink.height, c.top - 0.5f * static_cast<float>(hud::kBossTitleSize))
            << title << ": floats far above the bar";
    }
}

TEST_F(BossBarsTest, TheTitleOriginIsTheSameWhateverTheTitle)
{
    int a = 10, b = 10;
    hud::AddBossBar("The Frog", &a);
    hud::AddBossBar(kTitle, &b);
    EXPECT_EQ(Bar(0).title.getOrigin(), Bar(1).title.getOrigin());
}

TEST_F(BossBarsTest, WaitsTwoAndAHalfSecondsThenSlidesUpInTwoFastFirst)
{
    int life = 30;
    hud::AddBossBar(kTitle, &life);
    const sf::Vector2f start = Bar().container.getPosition();
    EXPECT_EQ(start, home + sf::Vector2f(0.f, hud::kBossBarStartDrop));
    const sf::Vector2f titleOffset = Bar().title.getPosition() - start;

    Run(2.45f);
    EXPECT_EQ(Bar().container.getPosition(), start);  // still waiting below its place
    Run(0.05f + 0.5f);                                // a quarter of the slide
    const float quarter = (start.y - Bar().container.getPosition().y) / hud::kBossBarStartDrop;
    EXPECT_GT(quarter, 0.5f);   // cubic out: well past a quarter of the way
    EXPECT_LT(quarter, 0.75f);  // 1 - 0.75^3 = 0.58
    EXPECT_EQ(Bar().title.getPosition() - Bar().container.getPosition(), titleOffset);
    EXPECT_EQ(Bar().fillBar.getPosition(), Bar().container.getPosition());
    Run(1.6f);
    EXPECT_NEAR(Bar().container.getPosition().y, home.y, kEps);
    EXPECT_NEAR(Bar().container.getPosition().x, home.x, kEps);
}

TEST_F(BossBarsTest, ABlowShortensTheFillAtOnceAndTheGhostDrainsAfterHalfASecond)
{
    int life = 30;
    hud::AddBossBar(kTitle, &life);
    EXPECT_EQ(FillWidth(), fullWidth);
    EXPECT_EQ(GhostWidth(), fullWidth);

    life = 25;
    hud::UpdateBossBars(kDt);
    const int fill = static_cast<int>(25.f / 30.f * static_cast<float>(fullWidth));
    EXPECT_EQ(FillWidth(), fill);
    EXPECT_EQ(GhostWidth(), fullWidth);

    int waiting = 1;
    while (GhostWidth() == fullWidth && waiting < 100) {
        hud::UpdateBossBars(kDt);
        ++waiting;
    }
    EXPECT_NEAR(waiting, 30, 1);  // about 0.5 s at 60 frames per second
    EXPECT_EQ(GhostWidth(), fullWidth - 1);
    // then one texture pixel per frame until it meets the fill
    for (int w = fullWidth - 2; w > fill; --w) {
        hud::UpdateBossBars(kDt);
        ASSERT_EQ(GhostWidth(), w);
        EXPECT_NEAR(Bar().ghostLife, 30.f * static_cast<float>(w) / static_cast<float>(fullWidth), 1e-3f);
    }
    hud::UpdateBossBars(kDt);
    EXPECT_EQ(GhostWidth(), fill);
    EXPECT_FLOAT_EQ(Bar().drainTimer.elapsed, 0.f);
    hud::UpdateBossBars(kDt);
    EXPECT_EQ(GhostWidth(), fill);  // settled
    EXPECT_EQ(hud::GetBossBarCount(), 1);
}

TEST_F(BossBarsTest, AHealedBossSnapsItsGhostToTheFillAfterTheDelay)
{
    int life = 10;
    hud::AddBossBar(kTitle, &life);
    life = 5;
    Run(10.f);  // the ghost has met the fill
    ASSERT_EQ(GhostWidth(), FillWidth());
    life = 9;
    hud::UpdateBossBars(kDt);
    EXPECT_EQ(FillWidth(), static_cast<int>(0.9f * static_cast<float>(fullWidth)));
    EXPECT_LT(GhostWidth(), FillWidth());
    Run(0.55f);
    EXPECT_EQ(GhostWidth(), FillWidth());
}

TEST_F(BossBarsTest, LifeAboveTheStartOrBelowZeroKeepsTheFillInsideItsPicture)
{
    int life = 20;
    hud::AddBossBar(kTitle, &life);
    life = 35;
    hud::UpdateBossBars(kDt);
    EXPECT_EQ(FillWidth(), fullWidth);
    life = -4;
    hud::UpdateBossBars(kDt);
    EXPECT_EQ(FillWidth(), 0);
}

TEST_F(BossBarsTest, ASecondBarStacksSevenTenthsOfABarHigherWithItsOwnTitle)
{
    int a = 30, b = 12;
    hud::AddBossBar(kTitle, &a);
    const float h = Bar(0).container.getGlobalBounds().height;
    testing::internal::CaptureStdout();
    hud::AddBossBar("The Empty Armor", &b);
    const std::string printed = testing::internal::GetCapturedStdout();
    char expected[64];
    std::snprintf(expected, sizeof expected, "\n%f %f %f\n", 0.0, 0.0, static_cast<double>(-(1.f * h * 0.7f)));
    EXPECT_EQ(printed, expected);

    ASSERT_EQ(hud::GetBossBarCount(), 2);
    EXPECT_EQ(Bar(0).slideTarget, home);
    EXPECT_NEAR(Bar(1).slideTarget.y, home.y - 0.7f * h, kEps);
    EXPECT_EQ(Bar(1).maxLife, 12);
    EXPECT_EQ(Bar(1).title.getString().toAnsiString(), "The Empty Armor");
    Run(5.f);
    EXPECT_NEAR(Bar(0).container.getPosition().y - Bar(1).container.getPosition().y, 0.7f * h, kEps);
}

TEST_F(BossBarsTest, BarsStayWhileAnyGhostRemainsThenAllSlideDownAndGo)
{
    int king = 30, knight = 12;
    hud::AddBossBar(kTitle, &king);
    hud::AddBossBar("The Empty Armor", &knight);
    Run(5.f);
    knight = 0;
    Run(10.f);  // its ghost has drained to nothing, the King still lives
    EXPECT_FLOAT_EQ(Bar(1).ghostLife, 0.f);
    ASSERT_EQ(hud::GetBossBarCount(), 2);
    const float settledY = Bar(0).container.getPosition().y;
    EXPECT_NEAR(settledY, home.y, kEps);

    king = -3;  // an overkill still empties the bar
    int frames = 0;
    float lastY = settledY;
    bool fell = true;
    while (hud::GetBossBarCount() > 0 && frames < 60 * 20) {
        hud::UpdateBossBars(kDt);
        ++frames;
        if (hud::GetBossBarCount() == 2) {
            fell = fell && Bar(0).container.getPosition().y >= lastY;
            lastY = Bar(0).container.getPosition().y;
        }
    }
    EXPECT_EQ(hud::GetBossBarCount(), 0);
    EXPECT_TRUE(fell);
    EXPECT_GT(lastY, 1080.f + settledY - home.y);  // off the canvas before it went
    // the ghost's 0.5 s and its drain, then 2 s of sliding
    const float seconds = static_cast<float>(frames) * kDt;
    EXPECT_GT(seconds, 2.5f);
    EXPECT_LT(seconds, 0.5f + static_cast<float>(fullWidth) * kDt + 2.2f);
}

TEST_F(BossBarsTest, NoLifeMeansNoBarAndAZeroStartShowsAnEmptyFill)
{
    hud::AddBossBar(kTitle, nullptr);
    EXPECT_EQ(hud::GetBossBarCount(), 0);
    int life = 0;
    hud::AddBossBar(kTitle, &life);
    hud::UpdateBossBars(kDt);
    EXPECT_EQ(FillWidth(), 0);
    hud::ClearBossBars();
    EXPECT_EQ(hud::GetBossBarCount(), 0);
}

TEST_F(BossBarsTest, DestroyingOneBarMovesTheLaterOnesDown)
{
    int a = 1, b = 2, c = 3;
    hud::AddBossBar("A", &a);
    hud::AddBossBar("B", &b);
    hud::AddBossBar("C", &c);
    hud::DestroyBossBar(1);
    ASSERT_EQ(hud::GetBossBarCount(), 2);
    EXPECT_EQ(Bar(1).title.getString().toAnsiString(), "C");
    EXPECT_EQ(Bar(1).lifeSource, &c);
    hud::DestroyBossBar(5);  // no such bar
    EXPECT_EQ(hud::GetBossBarCount(), 2);
}

class BossRoomBarsTest : public BossBarsTest {
protected:
    void SetUp() override
    {
        BossBarsTest::SetUp();
        fixtures::MakeRoom();
        enemies::LoadEnemyAssets();
    }
    void TearDown() override
    {
        enemies::DestroyEnemies();
        world::room.reset();
        BossBarsTest::TearDown();
    }
};

TEST_F(BossRoomBarsTest, EveryEnemyGetsABarInKindOrderBoundToItsLife)
{
    enemies::Trash& trash = fixtures::AddTrashAt(500.f, false);  // kind 3, added first
    enemies::King& king = enemies::AddKingFromData({1500.f, fixtures::kFloorY}, fixtures::kFloorContainer,
                                                   kingfix::KingData(), /*loadSounds=*/false);
    hud::AddBossBarsForEnemies();
    ASSERT_EQ(hud::GetBossBarCount(), 2);
    EXPECT_EQ(Bar(0).title.getString().toAnsiString(), kTitle);  // the King, kind 1, first
    EXPECT_EQ(Bar(0).lifeSource, &king.body.life);
    EXPECT_EQ(Bar(0).maxLife, 30);
    EXPECT_EQ(Bar(1).title.getString().toAnsiString(), "The Forgotten Warrior");
    EXPECT_EQ(Bar(1).lifeSource, &trash.body.life);

    king.body.life -= 5;
    hud::UpdateBossBars(kDt);
    EXPECT_EQ(FillWidth(0), static_cast<int>(25.f / 30.f * static_cast<float>(fullWidth)));
    EXPECT_EQ(FillWidth(1), fullWidth);
}

}  // namespace
