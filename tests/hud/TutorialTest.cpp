// Room 1's lesson: which hint shows as the hero sets out and meets the first
// enemy, that hints never go back, and that the texts name the bound keys.

#include <gtest/gtest.h>

#include <SFML/Window/Keyboard.hpp>

#include "hud/Tutorial.hpp"

namespace {

using hud::TutorialHint;
// Checks the choice of hint and its wording as plain function calls, with no window or running
// game. ChooseTutorialHint gets the hero's place, the nearest enemy's distance, the start point
// and the hint already on screen, and returns the next one; that last input is what keeps hints
// from going back. TutorialHintText then turns a hint and the key bindings into text. This point
// is the start that the set-out distance is measured from.
const sf::Vector2f kStart{200.f, 900.f};

TEST(TutorialHints, FollowTheHeroThroughTheFirstRoom)
{
    // One call per row: shown is the hint on screen before it, expected the one after. An empty
    // enemyDistance means no enemy is left, which ends the lesson only once PARRY has been shown;
    // under ATTACK it changes nothing. Both distances include their limit: exactly setOut away
    // gives ATTACK, and an enemy at exactly parry gives PARRY.
    struct Case {
        const char* what;
        int room;
        float heroX;
        std::optional<float> enemyDistance;
        TutorialHint shown;
        TutorialHint expected;
    };
    const float setOut = hud::kTutorialSetOutDistance;
    const float parry = hud::kTutorialParryDistance;
    const Case cases[] = {
        {"at the start", 1, kStart.x, 3000.f, TutorialHint::NONE, TutorialHint::MOVE},
        {"just short of setting out", 1, kStart.x + setOut - 1.f, 3000.f, TutorialHint::MOVE, TutorialHint::MOVE},
        {"set out", 1, kStart.x + setOut, 3000.f, TutorialHint::MOVE, TutorialHint::ATTACK},
        {"walking back does not bring the walk hint back", 1, kStart.x, 3000.f, TutorialHint::ATTACK,
         TutorialHint::ATTACK},
        {"an enemy comes near", 1, kStart.x + setOut, parry, TutorialHint::ATTACK, TutorialHint::PARRY},
        {"an enemy near at once skips ahead", 1, kStart.x, parry - 1.f, TutorialHint::NONE, TutorialHint::PARRY},
        {"the parry stays when the enemy backs off", 1, kStart.x, parry + 500.f, TutorialHint::PARRY,
         TutorialHint::PARRY},
        {"the last enemy fell", 1, kStart.x, std::nullopt, TutorialHint::PARRY, TutorialHint::DONE},
        {"over for good", 1, kStart.x, parry - 1.f, TutorialHint::DONE, TutorialHint::DONE},
        {"another room", 2, kStart.x, parry - 1.f, TutorialHint::MOVE, TutorialHint::DONE},
        {"a room 1 with no enemy keeps the blows", 1, kStart.x + 2.f * setOut, std::nullopt, TutorialHint::ATTACK,
         TutorialHint::ATTACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only x varies between rows; the height stays that of the start.
        const hud::TutorialView view{c.room, {c.heroX, kStart.y}, c.enemyDistance};
        EXPECT_EQ(hud::ChooseTutorialHint(view, kStart, c.shown), c.expected);
    }
}

TEST(TutorialHints, NameTheKeysAsBound)
{
    const hud::TutorialKeys shipped{sf::Keyboard::A, sf::Keyboard::D, sf::Keyboard::Space, sf::Keyboard::Q};
    const std::string move = hud::TutorialHintText(TutorialHint::MOVE, shipped);
    EXPECT_NE(move.find("A / D"), std::string::npos) << move;
    EXPECT_NE(move.find("Space"), std::string::npos) << move;
    // rfind from position 0 can match only at the very beginning, so a result of 0 means the text
    // starts with the key's name.
    EXPECT_EQ(hud::TutorialHintText(TutorialHint::PARRY, shipped).rfind("Q ", 0), 0u);

    // a player who moved the parry to F and jump to W sees those
    hud::TutorialKeys rebound = shipped;
    rebound.parry = sf::Keyboard::F;
    rebound.jump = sf::Keyboard::W;
    EXPECT_EQ(hud::TutorialHintText(TutorialHint::PARRY, rebound).rfind("F ", 0), 0u);
    const std::string reboundMove = hud::TutorialHintText(TutorialHint::MOVE, rebound);
    // The old key must be gone as well, which a text with a fixed "Space" in it would fail.
    EXPECT_EQ(reboundMove.find("Space"), std::string::npos) << reboundMove;
    EXPECT_NE(reboundMove.find("W  jump"), std::string::npos) << reboundMove;

    // Before the first hint and after the last there is nothing to say, so the text is empty
    // whatever the keys are.
    for (TutorialHint none : {TutorialHint::NONE, TutorialHint::DONE}) {
        EXPECT_TRUE(hud::TutorialHintText(none, shipped).empty());
    }
}

}  // namespace
