// The run's statistics: play time without the pause menu, deaths counted once
// per respawn, the money the slain enemies paid; and how the credits after the
// ending show them.
#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"

#include "app/App.hpp"
#include "app/Game.hpp"
#include "objects/Coins.hpp"
#include "player/Player.hpp"
#include "ui/Credits.hpp"
#include "ui/MainMenu.hpp"
#include "world/Room.hpp"
#include "world/RoomSwitch.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using vktest::GameSession;
using vktest::ScratchAssets;

// The step one session frame adds to the play time; expected times below are frame counts
// multiplied by it.
constexpr float kFrameTime = 1.f / 60.f;

// The values are play time in seconds, deaths and coins. 36125 seconds is 10 hours (36000) and 125
// seconds more, which gives 10:02:05. Minutes get a leading zero only once hours are shown, and a
// negative time reads as 0:00.
TEST(PlayStatisticsText, FormatsTimeDeathsAndCoins) {
    struct Case {
        ui::PlayStatistics statistics;
        const char* text;
    };
    const Case cases[] = {
        {{0.f, 0, 0}, "Play time 0:00   Deaths 0   Coins 0"},
        {{59.99f, 1, 30}, "Play time 0:59   Deaths 1   Coins 30"},  // never rounded up
        {{61.f, 12, 4875}, "Play time 1:01   Deaths 12   Coins 4875"},
        {{3599.5f, 0, 0}, "Play time 59:59   Deaths 0   Coins 0"},
        {{3600.f, 0, 0}, "Play time 1:00:00   Deaths 0   Coins 0"},
        {{36125.f, 3, 7}, "Play time 10:02:05   Deaths 3   Coins 7"},
        {{-2.f, 0, 0}, "Play time 0:00   Deaths 0   Coins 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::FormatPlayStatistics(c.statistics), c.text) << c.statistics.playTime;
}

// Loads the credits without figures, with them, and without again. The last round would catch
// figures that outlived their screen.
TEST(PlayStatisticsCredits, OnlyTheEndingsCreditsCarryThem) {
    ScratchAssets scratch;
    ui::LoadCreditsScreen();
    EXPECT_FALSE(ui::GetCreditsStatistics().has_value()) << "the main menu's CREDITS button";
    ui::CleanupCreditsScreen();
    ui::LoadCreditsScreen({125.f, 2, 480});
    ASSERT_TRUE(ui::GetCreditsStatistics().has_value());
    EXPECT_EQ(ui::GetCreditsStatistics()->deaths, 2);
    EXPECT_EQ(ui::GetCreditsStatistics()->coinsCollected, 480);
    ui::CleanupCreditsScreen();
    EXPECT_FALSE(ui::GetCreditsStatistics().has_value());
    ui::LoadCreditsScreen();
    EXPECT_FALSE(ui::GetCreditsStatistics().has_value()) << "nothing left over from the last ending";
    ui::CleanupCreditsScreen();
}

// Starts a new game from the menu's PLAY button before each test, then reads the counters through
// the game's trace, the same data a recording's digests are about.
class PlayStatisticsInGame : public ::testing::Test {
protected:
    void SetUp() override {
        game.emplace();
        game->Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
        game->Press();
        game->Release();
        game->Frame();
        ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
    }
    void TearDown() override { game.reset(); }

    // Returns a snapshot by value, so it has to be called again after more frames.
    static nlohmann::json Stats() { return app::GameTrace()["playStats"]; }

    ScratchAssets scratch;
    std::optional<GameSession> game;
};

TEST_F(PlayStatisticsInGame, TimeStopsWhileThePauseMenuIsOpen) {
    // The start is read, not taken as zero, because SetUp has already run a frame that may count.
    const float start = Stats()["playTime"];
    game->Frames(60);
    const float played = Stats()["playTime"];
    EXPECT_NEAR(played - start, 60 * kFrameTime, 1e-3);
    game->Tap(sf::Keyboard::Escape);
    ASSERT_TRUE(core::overlayFlags.isPauseOpen);
    game->Frames(120);
    // the Escape is handled before its frame's update: not even that frame counts
    EXPECT_NEAR(static_cast<float>(Stats()["playTime"]) - played, 0.f, 1e-6);
    game->Tap(sf::Keyboard::Escape);
    ASSERT_FALSE(core::overlayFlags.isPauseOpen);
    game->Frames(30);
    // 31 frames, not 30: the Escape that closes the pause is handled before its own frame's
    // update, so that frame counts too.
    EXPECT_NEAR(static_cast<float>(Stats()["playTime"]) - played, 31 * kFrameTime, 1e-3);
}

// Kills the hero twice, then pays two rewards without any enemy involved.
TEST_F(PlayStatisticsInGame, OneDeathPerRespawnAndTheKillRewards) {
    EXPECT_EQ(Stats()["deaths"], 0);
    EXPECT_EQ(Stats()["coinsCollected"], 0);
    player::Player& hero = player::GetPlayer();
    for (int death = 1; death <= 2; ++death) {
        hero.life = 0;
        // Life and state are set together to put the hero straight into death, with no need for an
        // attacker.
        hero.body.state = player::PlayerState::DEAD;
        // the whole respawn sequence, which takes a few seconds
        int frames = 0;
        // This first frame lets the game notice the death and leave IDLE; without it the loop
        // below would end at once. The cap of 1200 frames, 20 seconds, keeps a stuck respawn from
        // hanging the test.
        game->Frame();
        while (world::roomSwitch.respawnPhase != world::RespawnPhase::IDLE && frames++ < 1200) game->Frame();
        ASSERT_EQ(world::roomSwitch.respawnPhase, world::RespawnPhase::IDLE) << "the respawn finished";
        EXPECT_EQ(Stats()["deaths"], death);
        game->Frames(10);
        EXPECT_EQ(Stats()["deaths"], death) << "counted once";
    }
    // Money is compared with what the hero already holds, while the statistic starts at 0; both
    // must rise by 30 + 45 = 75.
    const int moneyBefore = objects::GetMoney().money;
    objects::PayKillReward(30, hero.sprite.getPosition());
    objects::PayKillReward(45, hero.sprite.getPosition());
    game->Frame();
    EXPECT_EQ(Stats()["coinsCollected"], 75);
    EXPECT_EQ(objects::GetMoney().money, moneyBefore + 75);
}

TEST_F(PlayStatisticsInGame, ANewGameStartsFromNothing) {
    game->Frames(30);
    // Gives the old game a coin count above zero, so a counter that survived the change of scene
    // would show.
    objects::PayKillReward(30, player::GetPlayer().sprite.getPosition());
    app::ChangeScene(app::SceneState::MENU);
    app::ChangeScene(app::SceneState::GAME);
    game->Frame();
    EXPECT_EQ(Stats()["coinsCollected"], 0);
    // One frame has run since the new game began, so its time is expected and not zero; the 30
    // frames from before would add half a second.
    EXPECT_NEAR(static_cast<float>(Stats()["playTime"]), kFrameTime, 1e-3);
    EXPECT_EQ(Stats()["deaths"], 0);
}

}  // namespace
