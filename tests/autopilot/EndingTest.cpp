// The autopilot's last leg on made-up frames: it lets the ending's credits
// show a while, clicks their RETURN (again if the first click did not take),
// and calls the run over only once the main menu has been up after them;
// the main menu at the start of a run, or the menu's own credits (no
// statistics), end nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/autopilot/Ending.hpp"

namespace {

using nlohmann::json;

const sf::Vector2i kReturn{1766, 1026};

json Frame(int scene, int screen, bool statistics) {
    return {{"scene", scene},
            {"menuScreen", screen},
            {"creditsStats", statistics ? json{{"playTime", 600.f}, {"deaths", 0}, {"coinsCollected", 10}} : json()}};
}
const json kMainMenu = Frame(1, 0, false);
const json kGame = Frame(2, 0, false);
const json kEndingCredits = Frame(1, 3, true);
const json kMenuCredits = Frame(1, 3, false);

// Feeds `frames` copies of `trace`; returns the frames (from 1) that clicked and whether it ended.
struct Fed {
    std::vector<int> clicks;
    int doneAt = 0;
};
Fed Feed(autopilot::Ending& ending, const json& trace, int frames) {
    Fed fed;
    for (int i = 1; i <= frames && fed.doneAt == 0; ++i) {
        const autopilot::EndingStep step = ending.Step(trace, kReturn);
        if (step.click) {
            EXPECT_EQ(*step.click, kReturn);
            fed.clicks.push_back(i);
        }
        if (step.done) fed.doneAt = i;
    }
    return fed;
}

TEST(Ending, WatchesTheCreditsClicksReturnAndEndsOnTheMainMenu) {
    autopilot::Ending ending;
    EXPECT_EQ(Feed(ending, kMainMenu, 300).doneAt, 0) << "the menu before PLAY ends nothing";
    EXPECT_EQ(Feed(ending, kGame, 300).clicks.size(), 0u);
    const Fed credits = Feed(ending, kEndingCredits, 300);
    EXPECT_EQ(credits.clicks, (std::vector<int>{180, 240, 300})) << "3 s of credits, then RETURN each second";
    EXPECT_EQ(credits.doneAt, 0);
    const Fed menu = Feed(ending, kMainMenu, 300);
    EXPECT_TRUE(menu.clicks.empty());
    EXPECT_EQ(menu.doneAt, 60) << "a second of the main menu ends the run";
}

TEST(Ending, TheMenusOwnCreditsAreNotTheEnding) {
    autopilot::Ending ending;
    const Fed credits = Feed(ending, kMenuCredits, 300);
    EXPECT_TRUE(credits.clicks.empty());
    EXPECT_EQ(Feed(ending, kMainMenu, 300).doneAt, 0);
}

}  // namespace
