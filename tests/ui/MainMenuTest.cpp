/*
 * Plays the main menu from the outside: a test builds a GameSession, feeds it pointer, keyboard or
 * pad input, and reads the outcome through the ui and app query functions. Input queued with Move,
 * Press, PadAxis or PadButton is followed by Frame or Events before it is checked, while Click and
 * Tap are checked straight away. The scratch assets must exist before the session loads its files
 * and must outlive it, so they are a fixture member or are declared first. The last two tests look
 * at what is drawn, and at how the menu behaves when its pictures and font are gone.
 */
#include "ui/MainMenu.hpp"

#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"
#include "ui/Credits.hpp"
#include "ui/SettingsFiles.hpp"
#include "ui/SettingsScreen.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using vktest::GameSession;
using vktest::ScratchAssets;

// Button indices as the ui functions take them, which are also the selection values. The pad test
// writes them as plain 0 to 3, so a new order has to be carried over there too.
constexpr int kPlay = 0, kSettings = 1, kCredits = 2, kQuit = 3;

sf::Vector2f Centre(int button) { return ui::GetMenuButtonCentre(button); }

// The arrows frame the label of `button`: 50 px beside its bounds, at half height.
void ExpectArrowsOn(int button) {
    // The bounds are read again on each call, so the check compares the arrows with the label as
    // it is laid out at that moment.
    const sf::FloatRect label = ui::GetMenuButtonLabelBounds(button);
    EXPECT_FLOAT_EQ(ui::GetMenuLeftArrowPosition().x, label.left - 50.f) << "button " << button;
    EXPECT_FLOAT_EQ(ui::GetMenuRightArrowPosition().x, label.left + label.width + 50.f) << "button " << button;
    EXPECT_FLOAT_EQ(ui::GetMenuLeftArrowPosition().y, label.top + label.height * 0.5f) << "button " << button;
}

class MainMenu : public ::testing::Test {
protected:
    // Built before the test body and destroyed after it, so a GameSession local to the body finds
    // these files for its whole life.
    ScratchAssets scratch;
};

TEST_F(MainMenu, StartsOnPlayWithTheButtonsOfTheLayout) {
    GameSession game;
    EXPECT_EQ(app::GetSceneState(), app::SceneState::MENU);
    // Stops here when loading failed, because the checks below read the layout of a loaded menu.
    ASSERT_TRUE(ui::IsMenuLoaded());
    EXPECT_EQ(ui::GetMenuSelected(), kPlay);
    ExpectArrowsOn(kPlay);
    EXPECT_EQ(Centre(kPlay), sf::Vector2f(240.f, 594.f));
    EXPECT_EQ(Centre(kQuit), sf::Vector2f(240.f, 864.f));
    // labels start 85 px left of the rectangles' centres
    EXPECT_NEAR(ui::GetMenuButtonLabelBounds(kSettings).left, 155.f, 10.f);
    EXPECT_EQ(core::keyBindings.left, sf::Keyboard::A) << "loading the menu reads the binding file";
}

TEST_F(MainMenu, HoverMovesTheSelectorAndLeavingKeepsIt) {
    GameSession game;
    game.Move(Centre(kQuit));
    game.Frame();
    EXPECT_EQ(ui::GetMenuSelected(), kQuit);
    EXPECT_TRUE(ui::IsMenuButtonHovered(kQuit));
    ExpectArrowsOn(kQuit);
    // A point away from the buttons. Hovering ends there, but the selection is separate state and
    // stays on the last button the pointer touched.
    game.Move(1500, 100);
    game.Frame();
    EXPECT_FALSE(ui::IsMenuButtonHovered(kQuit));
    EXPECT_EQ(ui::GetMenuSelected(), kQuit);
    ExpectArrowsOn(kQuit);
    game.Tap(sf::Keyboard::Up);  // the menu has no keyboard navigation
    EXPECT_EQ(ui::GetMenuSelected(), kQuit);
    game.PadConnect();
    // The pointer is over no button now, so the window can close only because the pad acts on the
    // selection and not on the hovered button.
    game.PadButton(0);  // the pad's button 0 acts on the selected QUIT
    game.Frame();
    EXPECT_FALSE(game.IsOpen());
}

TEST_F(MainMenu, PadHatMovesTheSelectionWithinTheFourButtons) {
    GameSession game;
    game.PadConnect();
    struct Step {
        float position;
        int expected;
    };
    // Traced from PLAY at 0: -100 moves down to 1, the centred 0 changes nothing, and the next two
    // -100 lead to 2 and 3. A repeated -100 counts as a new step without a return to 0, but the
    // selection stops at 3 instead of wrapping. The +100 steps then go back through 2 and 1 to 0,
    // where the last one stops as well.
    const Step steps[] = {{-100.f, 1}, {0.f, 1}, {-100.f, 2}, {-100.f, 3}, {-100.f, 3}, {100.f, 2},
                          {100.f, 1},  {100.f, 0}, {100.f, 0}};
    for (const Step& s : steps) {
        game.PadAxis(sf::Joystick::PovY, s.position);
        game.Frame();
        EXPECT_EQ(ui::GetMenuSelected(), s.expected) << "hat " << s.position;
        ExpectArrowsOn(s.expected);
    }
    // The selection is 0 here, and a step down would make it 1, so an axis wrongly taken for the
    // hat would show.
    game.PadAxis(sf::Joystick::Y, -100.f);  // only the hat navigates
    game.Frame();
    EXPECT_EQ(ui::GetMenuSelected(), 0);
    // Moves the selection from 0 to SETTINGS, so that the two button presses below differ only in
    // the button number.
    game.PadAxis(sf::Joystick::PovY, -100.f);
    game.PadButton(1);  // other buttons do nothing
    game.Frame();
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN);
    game.PadButton(0);  // SETTINGS
    game.Frame();
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::SETTINGS);
    EXPECT_NE(ui::GetSettingsScreen(), nullptr);
}

TEST_F(MainMenu, SettingsOpenAndReturnCloses) {
    GameSession game;
    game.Click(Centre(kSettings));
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::SETTINGS);
    ASSERT_NE(ui::GetSettingsScreen(), nullptr);
    EXPECT_EQ(ui::GetSettingsPage(), ui::SettingsPage::SETTINGS_PAGE_SOUND);
    game.Click(ui::GetSettingsScreen()->buttons[static_cast<int>(ui::SettingsButton::RETURN)].shape.getPosition());
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN);
    EXPECT_EQ(ui::GetSettingsScreen(), nullptr);
}

TEST_F(MainMenu, CreditsOpenAndReturnClosesThemAgainAndAgain) {
    GameSession game;
    // The second round shows that the credits can be loaded again after RETURN has unloaded them.
    for (int round = 0; round < 2; ++round) {
        game.Click(Centre(kCredits));
        EXPECT_EQ(ui::menuScreen, ui::MenuScreen::CREDITS);
        EXPECT_TRUE(ui::IsCreditsLoaded());
        game.Click({700.f, 500.f});  // a click elsewhere keeps them open
        EXPECT_EQ(ui::menuScreen, ui::MenuScreen::CREDITS);
        game.Move(ui::GetCreditsReturnCentre());
        game.Press(sf::Mouse::Right);  // RETURN takes any mouse button
        game.Frame();
        EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN) << "round " << round;
        EXPECT_FALSE(ui::IsCreditsLoaded());
    }
}

TEST_F(MainMenu, OnlyTheLeftButtonActsOnTheMainPage) {
    GameSession game;
    // A left click at this same point opens the credits, so the unchanged screen below is due to
    // the button used and not to the position.
    game.Move(Centre(kCredits));
    game.Press(sf::Mouse::Right);
    game.Frame();
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN);
}

TEST_F(MainMenu, PlayEntersTheGameScene) {
    GameSession game;
    ::testing::internal::CaptureStdout();
    // Capturing began after the session was built, so the text holds what is printed while the
    // menu is left, not the loading messages.
    game.Move(Centre(kPlay));
    game.Press();
    game.Events();  // the game scene's own update may leave again when it has no room to show
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(app::GetSceneState(), app::SceneState::GAME);
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN);
    EXPECT_FALSE(ui::IsMenuLoaded());
    EXPECT_NE(out.find("Cleanup Menu\n"), std::string::npos);
    EXPECT_TRUE(game.IsOpen());
}

TEST_F(MainMenu, QuitClosesTheWindow) {
    GameSession game;
    game.Click(Centre(kQuit));
    EXPECT_FALSE(game.IsOpen());
}

TEST_F(MainMenu, DrawsTheTitleOverTheBackground) {
    GameSession game;
    sf::Image shot;
    // The pixels are read inside the callback, where the window is at hand, and copied into an
    // image that outlives the local texture. A failed ASSERT in the lambda leaves only the lambda;
    // the image is then empty and the size check after the call ends the test.
    app::RunFrame(game.App(), 1.f / 60.f, [&](sf::RenderWindow& window) {
        sf::Texture capture;
        ASSERT_TRUE(capture.create(window.getSize().x, window.getSize().y));
        capture.update(window);
        shot = capture.copyToImage();
    });
    ASSERT_EQ(shot.getSize(), sf::Vector2u(1920, 1080));
    // the title word "Vaelor" is white, size 198, from x 72 around y 135
    int white = 0;
    // Steps of 2 in both directions give 80 rows of 264 points, 21120 samples in all, of which
    // more than 200 must be pure white.
    for (unsigned y = 40; y < 200; y += 2)
        for (unsigned x = 72; x < 600; x += 2)
            if (shot.getPixel(x, y) == sf::Color::White) ++white;
    EXPECT_GT(white, 200) << "no white title drawn (or drawn upside down)";
    int lowWhite = 0;  // and nothing of it at the mirrored place
    for (unsigned y = 930; y < 1040; y += 2)
        for (unsigned x = 72; x < 600; x += 2)
            if (shot.getPixel(x, y) == sf::Color::White) ++lowWhite;
    // Integer division: with 201 white samples above, the limit is 50 and at most 49 may be white
    // below. The comparison is relative, so a few bright background pixels do not fail it.
    EXPECT_LT(lowWhite, white / 4);
}

TEST(MainMenuWithoutArt, MissingPicturesAndFontAreReportedAndTheMenuGoesOn) {
    ScratchAssets scratch;
    std::filesystem::remove("Assets/Sprites");  // links into the built tree: only the links go
    std::filesystem::remove("Assets/Fonts");
    ::testing::internal::CaptureStdout();
    {
        // The inner scope destroys the session before the captured text is fetched, so messages
        // from loading, playing and closing are all counted.
        GameSession game;
        game.Frame();
        game.Click(ui::GetMenuButtonCentre(kCredits));  // the rectangles still take the pointer
        game.Frame();
        EXPECT_TRUE(game.IsOpen());
        EXPECT_EQ(ui::menuScreen, ui::MenuScreen::CREDITS);
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string message = "\nerror function CreateSprite : no texture\n";
    int count = 0;
    // Moving on by one character, not by the message length, still finds a message that shares its
    // leading line break with the end of the one before.
    for (std::size_t at = out.find(message); at != std::string::npos; at = out.find(message, at + 1)) ++count;
    EXPECT_EQ(count, 5) << "background, both arrows and the credits' two logos: " << out;
}

}  // namespace
