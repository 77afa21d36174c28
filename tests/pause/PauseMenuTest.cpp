// The pause menu driven through the real game: events go through the event
// dispatch, frames through the real update and draw, inside a scratch Assets
// folder (the settings screen may write the settings files).
#include "ui/PauseMenu.hpp"

#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"
#include "app/Events.hpp"
#include "core/Input.hpp"
#include "objects/Coins.hpp"
#include "player/Player.hpp"
#include "ui/MainMenu.hpp"
#include "ui/SettingsScreen.hpp"
#include "world/Camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using vktest::GameSession;
using vktest::ScratchAssets;

// The enum values are turned into plain numbers because they serve both as indices into the
// buttons and as values to compare with the selection.
constexpr int kResume = static_cast<int>(ui::PauseButton::RESUME);
constexpr int kSettings = static_cast<int>(ui::PauseButton::SETTINGS);
constexpr int kMainMenu = static_cast<int>(ui::PauseButton::MAIN_MENU);

// Starts each test inside a running game with the pause loaded but closed. scratch is declared
// ahead of game, so the folder outlives the session that writes into it.
class Pause : public ::testing::Test {
protected:
    void SetUp() override {
        game.emplace();
        EnterGame();
    }
    void TearDown() override { game.reset(); }

    // Goes through the main menu's PLAY button, so it works from the menu scene only. Besides
    // SetUp, a test calls it again after it has left the game.
    void EnterGame() {
        game->Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
        game->Press();
        game->Release();
        game->Frame();
        ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
        ASSERT_TRUE(ui::IsPauseMenuLoaded());
        game->Frames(2);
    }
    // Dereferences without a check, so it may be used only while the game scene has the pause
    // loaded. The object is asked for on each call, because leaving the game destroys it.
    const ui::PauseMenu& Menu() { return *ui::GetPauseMenu(); }
    // The result is handed to the pointer as it is: the pause is laid out in the same 1920 x 1080
    // pixels as the window, whatever the camera shows.
    sf::Vector2f ButtonCentre(int i) { return Menu().buttons[static_cast<std::size_t>(i)].shape.getPosition(); }
    // Opens the pause with Escape and runs one frame.
    void OpenPause() {
        game->Tap(sf::Keyboard::Escape);
        ASSERT_TRUE(core::overlayFlags.isPauseOpen);
    }
    // The hero placed in mid-air, where gravity acts at once.
    float LiftHero() {
        // The velocity is cleared so that no earlier jump or fall carries on, and any later change
        // of height comes from the world running. The returned height is the value to compare
        // with.
        player::Player& hero = player::GetPlayer();
        hero.sprite.move(0.f, -400.f);
        hero.body.velocity = {0.f, 0.f};
        return hero.sprite.getPosition().y;
    }

    ScratchAssets scratch;
    std::optional<GameSession> game;
};

TEST_F(Pause, LayoutOfTitleButtonsAndArrows) {
    const ui::PauseMenu& menu = Menu();
    EXPECT_EQ(menu.title.getString().toAnsiString(), "PAUSE");
    EXPECT_EQ(menu.title.getCharacterSize(), 198u);
    // The canvas is 1920 x 1080, so this is the middle across and a quarter of the way down.
    EXPECT_EQ(menu.title.getPosition(), sf::Vector2f(960.f, 270.f));
    const sf::FloatRect titleBounds = menu.title.getLocalBounds();
    // The origin is worked out from the measured text and not from fixed numbers, because the
    // bounds depend on the font. The tolerance absorbs rounding.
    EXPECT_NEAR(menu.title.getOrigin().x, titleBounds.width * 0.5f, 0.01f);
    EXPECT_NEAR(menu.title.getOrigin().y, titleBounds.height * 0.8f, 0.01f);

    EXPECT_EQ(menu.backdrop.getSize(), sf::Vector2f(960.f, 486.f));
    // Half of 960 x 486, so the position below is the centre of the panel.
    EXPECT_EQ(menu.backdrop.getOrigin(), sf::Vector2f(480.f, 243.f));
    EXPECT_EQ(menu.backdrop.getPosition(), sf::Vector2f(960.f, 648.f));
    EXPECT_EQ(menu.backdrop.getFillColor(), sf::Color::Transparent);

    struct Row {
        const char* label;
        float y;
    };
    // The rows are 129.6 px apart around the panel's centre at 648: 648 - 129.6 = 518.4 and 648 +
    // 129.6 = 777.6.
    const Row rows[] = {{"RESUME", 518.4f}, {"SETTINGS", 648.f}, {"MAIN MENU", 777.6f}};
    for (int i = 0; i < ui::kPauseButtonCount; ++i) {
        const core::Button& button = menu.buttons[static_cast<std::size_t>(i)];
        EXPECT_EQ(button.text.getString().toAnsiString(), rows[i].label);
        EXPECT_EQ(button.shape.getPosition(), sf::Vector2f(960.f, rows[i].y)) << rows[i].label;
        EXPECT_EQ(button.shape.getSize(), sf::Vector2f(864.f, 81.f));
        EXPECT_EQ(button.text.getCharacterSize(), 45u);
        EXPECT_EQ(button.text.getFillColor(), sf::Color::White);
        EXPECT_EQ(button.shape.getFillColor(), sf::Color::Transparent);
    }
    // the arrows frame RESUME's label, at scale 1.5
    const sf::FloatRect label = menu.buttons[kResume].text.getGlobalBounds();
    EXPECT_EQ(menu.selector.leftArrow.getScale(), sf::Vector2f(1.5f, 1.5f));
    // Each arrow stands 50 px outside the label's edge, so the pair moves apart for a longer
    // label.
    EXPECT_NEAR(menu.selector.leftArrow.getPosition().x, label.left - 50.f, 0.01f);
    EXPECT_NEAR(menu.selector.rightArrow.getPosition().x, label.left + label.width + 50.f, 0.01f);
    EXPECT_NEAR(menu.selector.leftArrow.getPosition().y, label.top + label.height / 2.f, 0.01f);
    EXPECT_NE(menu.selector.leftArrow.getTexture(), nullptr) << "the arrow pictures are missing";
    EXPECT_EQ(menu.selected, kResume);
}

TEST_F(Pause, EscapeOpensAndClosesAndTheWorldStandsStill) {
    const float startY = LiftHero();
    objects::GetMoney().money += 500;  // the counter counts up while the world runs
    // The shown amount trails behind the real one and catches up over several frames, which makes
    // it a handy sign that the world is being updated.
    const int shown = objects::GetMoney().displayedMoney;
    OpenPause();
    EXPECT_TRUE(core::overlayFlags.isGameFrozen);
    game->Frames(20);
    // Compared exactly: not even the frame that opens the pause may move the hero, who hangs in
    // the air and would fall at once.
    EXPECT_EQ(player::GetPlayer().sprite.getPosition().y, startY) << "the hero fell while paused";
    EXPECT_EQ(objects::GetMoney().displayedMoney, shown) << "the money counter ran while paused";
    EXPECT_FALSE(player::GetPlayer().body.controlEnabled);

    game->Tap(sf::Keyboard::Escape);
    EXPECT_FALSE(core::overlayFlags.isPauseOpen);
    game->Frames(5);
    EXPECT_FALSE(core::overlayFlags.isGameFrozen);
    // y grows downwards, so a hero who falls again has a larger value.
    EXPECT_GT(player::GetPlayer().sprite.getPosition().y, startY) << "the world did not resume";
    EXPECT_GT(objects::GetMoney().displayedMoney, shown);
}

TEST_F(Pause, ResumeNeedsTheButtonHeldOverIt) {
    OpenPause();
    // The pointer moves onto the button with nothing pressed, and several frames pass to show that
    // hovering does not add up to a click.
    game->Move(ButtonCentre(kResume));
    game->Frames(3);
    EXPECT_TRUE(core::overlayFlags.isPauseOpen) << "hovering alone must not resume";
    EXPECT_TRUE(ui::IsPauseButtonHovered(kResume));
    // a press elsewhere does not resume either
    game->Move(ButtonCentre(kResume) + sf::Vector2f(0.f, -200.f));
    // 200 px above RESUME's centre is well clear of it, as the button reaches 40.5 px up from
    // there. The press is held through a frame, so the position alone makes the difference.
    game->Press();
    game->Frame();
    EXPECT_TRUE(core::overlayFlags.isPauseOpen);
    game->Release();
    game->Move(ButtonCentre(kResume));
    game->Press();
    // The button is still down when this frame runs. The update looks at the held state, so
    // releasing it before the frame would not test the same thing.
    game->Frame();
    EXPECT_FALSE(core::overlayFlags.isPauseOpen);
    game->Release();
    game->Frame();
    EXPECT_FALSE(core::overlayFlags.isGameFrozen);
}

TEST_F(Pause, PadOpensNavigatesAndResumes) {
    game->PadConnect();
    // Press and release both come before the frame, so the opening has to be taken from the event
    // and cannot rest on the button being held.
    game->PadButton(7);
    game->PadButton(7, false);
    game->Frame();
    ASSERT_TRUE(core::overlayFlags.isPauseOpen);
    const int potions = player::GetPlayer().potions;
    // Set well below full life, so that a potion drunk by mistake would change the number; the
    // assignment also hands back the 10 to compare with.
    const int life = player::GetPlayer().life = 10;

    struct Step {
        float hat;
        int selected;
    };
    // down, down, down again (already last), up
    const Step steps[] = {{-100.f, kSettings}, {-100.f, kMainMenu}, {-100.f, kMainMenu}, {100.f, kSettings},
                          {100.f, kResume},    {100.f, kResume},    {-100.f, kSettings}, {100.f, kResume}};
    for (const Step& s : steps) {
        game->PadAxis(sf::Joystick::PovY, s.hat);
        // The hat goes back to the middle after each push, so the next value counts as a new push
        // even in the same direction.
        game->PadAxis(sf::Joystick::PovY, 0.f);
        game->Frame();
        EXPECT_EQ(ui::GetPauseSelected(), s.selected) << s.hat;
        const sf::FloatRect label = Menu().buttons[static_cast<std::size_t>(s.selected)].text.getGlobalBounds();
        // The arrows must follow in the same frame, and they are measured against the label of the
        // newly selected row.
        EXPECT_NEAR(Menu().selector.leftArrow.getPosition().y, label.top + label.height / 2.f, 0.01f);
        EXPECT_NEAR(Menu().selector.rightArrow.getPosition().x, label.left + label.width + 50.f, 0.01f);
    }
    // The same hat direction uses potions during play, so the pause has to keep the event to
    // itself.
    EXPECT_EQ(player::GetPlayer().potions, potions) << "the hat drank a potion while paused";
    EXPECT_EQ(player::GetPlayer().life, life);
    // button 0 on RESUME: taken by the update while the button is held
    game->PadButton(0);
    game->Frame();
    EXPECT_FALSE(core::overlayFlags.isPauseOpen);
    game->PadButton(0, false);
    game->Frame();
}

TEST_F(Pause, SettingsAndBackKeepThePauseOpen) {
    OpenPause();
    game->Click(ButtonCentre(kSettings));
    ASSERT_EQ(ui::menuScreen, ui::MenuScreen::SETTINGS);
    ASSERT_NE(ui::GetSettingsScreen(), nullptr);
    EXPECT_EQ(ui::GetSettingsPage(), ui::SettingsPage::SETTINGS_PAGE_SOUND);
    // a click on where RESUME was does not resume while the settings show
    game->Move(ButtonCentre(kResume));
    game->Press();
    game->Frame();
    game->Release();
    EXPECT_TRUE(core::overlayFlags.isPauseOpen);
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::SETTINGS);

    // Escape leaves the settings, a second Escape the pause
    game->Tap(sf::Keyboard::Escape);
    // Escape steps back one level at a time, and the settings screen is destroyed on the way out,
    // so pointers to it end here.
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN);
    EXPECT_EQ(ui::GetSettingsScreen(), nullptr);
    EXPECT_TRUE(core::overlayFlags.isPauseOpen);
    game->Tap(sf::Keyboard::Escape);
    EXPECT_FALSE(core::overlayFlags.isPauseOpen);

    // the settings screen's own RETURN also brings the pause's buttons back
    OpenPause();
    // The earlier click on SETTINGS left the selection there, and closing the pause did not reset
    // it.
    ASSERT_EQ(ui::GetPauseSelected(), kSettings) << "the pointer chose SETTINGS before";
    game->PadConnect();
    // Going up and down again makes the pad choose SETTINGS itself, so the confirm does not rest
    // on the selection left by the pointer.
    game->PadAxis(sf::Joystick::PovY, 100.f);  // up to RESUME
    game->PadAxis(sf::Joystick::PovY, 0.f);
    game->PadAxis(sf::Joystick::PovY, -100.f);  // and down again
    game->PadButton(0);
    game->Frame();
    game->PadButton(0, false);
    ASSERT_EQ(ui::menuScreen, ui::MenuScreen::SETTINGS) << "pad button 0 on SETTINGS";
    const ui::SettingsScreen* screen = ui::GetSettingsScreen();
    ASSERT_NE(screen, nullptr);
    // RETURN takes a different route out than Escape and has to end in the same state, with the
    // pause still open.
    game->Click(screen->buttons[static_cast<int>(ui::SettingsButton::RETURN)].shape.getPosition());
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN);
    EXPECT_TRUE(core::overlayFlags.isPauseOpen);
}

TEST_F(Pause, PlacementEndsKeyCaptureAndReturnsToTheButtons) {
    OpenPause();
    game->Click(ButtonCentre(kSettings));
    const ui::SettingsScreen* screen = ui::GetSettingsScreen();
    ASSERT_NE(screen, nullptr);
    game->Click(screen->buttons[static_cast<int>(ui::SettingsButton::BINDING_TAB)].shape.getPosition());
    // The first binding row is clicked to start waiting for a key; the tab with the rows has to be
    // opened before that.
    game->Click(ui::GetSettingsScreen()->bindingRows[0].button.shape.getPosition());
    ASSERT_TRUE(ui::IsWaitingForKey());
    // Called directly, with the pause still open, to show that placing the menu alone ends the
    // capture and brings the buttons back.
    ui::PlacePauseMenu();
    EXPECT_FALSE(ui::IsWaitingForKey());
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN);

    // with the pause closed and the sub-screen left on SETTINGS, Escape does
    // not open the pause but its placement still resets the page; the next
    // Escape opens on the buttons
    game->Tap(sf::Keyboard::Escape);
    ASSERT_FALSE(core::overlayFlags.isPauseOpen);
    // Set by hand to create a state the normal route does not leave behind, since closing the
    // settings returns to MAIN.
    ui::menuScreen = ui::MenuScreen::SETTINGS;
    game->Tap(sf::Keyboard::Escape);
    EXPECT_FALSE(core::overlayFlags.isPauseOpen);
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN);
    game->Tap(sf::Keyboard::Escape);
    EXPECT_TRUE(core::overlayFlags.isPauseOpen);
}

TEST_F(Pause, CanvasCoversTheViewAtAnyZoom) {
    struct Case {
        sf::Vector2f size;
        float k;
    };
    // k is the view's width over the canvas width: 1440 / 1920 = 0.75 and 2880 / 1920 = 1.5. The
    // heights have the same ratio, so one factor covers both axes.
    const Case cases[] = {{{1440.f, 810.f}, 0.75f}, {{1920.f, 1080.f}, 1.f}, {{2880.f, 1620.f}, 1.5f}};
    for (const Case& c : cases) {
        sf::View& view = world::camera.view;
        view.setSize(c.size);
        view.setCenter(5000.f, 2000.f);
        ui::PlacePauseMenu();
        const sf::Sprite& sprite = Menu().canvas.sprite;
        // The minus sign turns the picture over vertically, and the size of the scale matches the
        // zoom.
        EXPECT_EQ(sprite.getScale(), sf::Vector2f(c.k, -c.k));
        EXPECT_EQ(sprite.getPosition(), view.getCenter());
        const sf::FloatRect bounds = sprite.getGlobalBounds();
        EXPECT_NEAR(bounds.left, 5000.f - c.size.x / 2.f, 0.01f);
        // The bounds are normalised in spite of the negative scale: at 1440 x 810 the top is 2000
        // - 405 = 1595 and the height is a positive 810.
        EXPECT_NEAR(bounds.top, 2000.f - c.size.y / 2.f, 0.01f);
        EXPECT_NEAR(bounds.width, c.size.x, 0.01f);
        EXPECT_NEAR(bounds.height, c.size.y, 0.01f);
    }
}

TEST_F(Pause, SelectionAndHoverSurviveReopeningButNotAReload) {
    OpenPause();
    game->Move(ButtonCentre(kSettings));
    game->Frame();
    EXPECT_EQ(ui::GetPauseSelected(), kSettings);
    // Closed and opened again with no pointer movement between, so what is seen below was carried
    // over and not worked out anew.
    game->Tap(sf::Keyboard::Escape);
    game->Tap(sf::Keyboard::Escape);
    ASSERT_TRUE(core::overlayFlags.isPauseOpen);
    EXPECT_EQ(ui::GetPauseSelected(), kSettings);
    EXPECT_TRUE(ui::IsPauseButtonHovered(kSettings)) << "hovered until the pointer moves again";
    const sf::FloatRect label = Menu().buttons[kSettings].text.getGlobalBounds();
    EXPECT_NEAR(Menu().selector.leftArrow.getPosition().x, label.left - 50.f, 0.01f);
    // A corner of the window away from the buttons. This clears the hover but not the selection,
    // so the pad still has a row to start from.
    game->Move(10, 10);
    game->Frame();
    EXPECT_FALSE(ui::IsPauseButtonHovered(kSettings));
    EXPECT_EQ(ui::GetPauseSelected(), kSettings) << "leaving a button keeps the selection";

    // MAIN MENU by the pad, then PLAY again: RESUME is selected
    game->PadConnect();
    // One push down from SETTINGS lands on MAIN MENU, which works only because the selection was
    // kept.
    game->PadAxis(sf::Joystick::PovY, -100.f);
    game->PadButton(0);
    game->Frame();
    game->PadButton(0, false);
    ASSERT_EQ(app::GetSceneState(), app::SceneState::MENU);
    EXPECT_FALSE(ui::IsPauseMenuLoaded());
    EXPECT_FALSE(core::overlayFlags.isGameFrozen);
    game->Frame();
    EnterGame();
    // Leaving the game destroyed the pause, so the new one starts from its default row.
    EXPECT_EQ(ui::GetPauseSelected(), kResume);
    EXPECT_FALSE(core::overlayFlags.isPauseOpen);
}

TEST_F(Pause, MainMenuClickLeavesTheGame) {
    OpenPause();
    game->Click(ButtonCentre(kMainMenu));
    EXPECT_EQ(app::GetSceneState(), app::SceneState::MENU);
    EXPECT_FALSE(core::overlayFlags.isGameFrozen);
    EXPECT_FALSE(ui::IsPauseMenuLoaded());
    // The hero and the pause belong to the game scene and go with it.
    EXPECT_FALSE(player::IsPlayerLoaded());
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN);
    // A few frames of updating and drawing show that the menu scene does not depend on the objects
    // just destroyed.
    game->Frames(2);  // the menu scene runs on
    EXPECT_TRUE(ui::IsMenuLoaded());
}

TEST_F(Pause, RightClickAndHoverDoNotActOnTheButtons) {
    OpenPause();
    game->Move(ButtonCentre(kMainMenu));
    // MAIN MENU is the telling target, since acting on it would change the scene at once. This
    // press is released before the frame; the one on SETTINGS below is still down during it, so
    // both a click event and a held button are covered.
    game->Press(sf::Mouse::Right);
    game->Release(sf::Mouse::Right);
    game->Frame();
    EXPECT_EQ(app::GetSceneState(), app::SceneState::GAME);
    game->Move(ButtonCentre(kSettings));
    game->Press(sf::Mouse::Right);
    game->Frame();
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN);
}

TEST_F(Pause, FullscreenToggleWhileOpenKeepsThePause) {
    OpenPause();
    // The pointer and the selection rest on SETTINGS, so a key that leaked through to the buttons
    // would open the settings page and be noticed.
    game->Move(ButtonCentre(kSettings));
    game->Frame();
    const int style = game->App().style;
    game->Tap(sf::Keyboard::F11);
    // The toggle is read from the style value; a second F11 must bring back exactly the first one.
    EXPECT_NE(game->App().style, style);
    EXPECT_TRUE(core::overlayFlags.isPauseOpen);
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN) << "F11 reached the pause's buttons";
    EXPECT_EQ(ui::GetPauseSelected(), kSettings);
    // Drawing after the change shows that the pause's pictures can still be used once the window
    // has been recreated.
    game->Frames(2);  // the pause draws on the new window
    game->Tap(sf::Keyboard::F11);
    EXPECT_EQ(game->App().style, style);
    EXPECT_TRUE(core::overlayFlags.isPauseOpen);
}

// Mean brightness of a window region, from the picture just drawn.
double MeanBrightness(const sf::Image& image, sf::IntRect area) {
    // The area must not be empty and must lie within the image, because getPixel does not check
    // its arguments and the size is divided by at the end.
    double sum = 0.0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x) {
            const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            sum += c.r + c.g + c.b;
        }
    // Three channels per pixel, so the result runs from 0 to 255: one white and one black pixel
    // give 765 / (3 x 2) = 127.5.
    return sum / (3.0 * area.width * area.height);
}

// Runs one frame and returns its finished picture, taken just before display.
sf::Image CaptureFrame(GameSession& game) {
    sf::Image image;
    app::RunFrame(game.App(), 1.f / 60.f, [&](sf::RenderWindow& window) {
        sf::Texture texture;
        // The texture has to be at least as large as the window for the copy below.
        texture.create(window.getSize().x, window.getSize().y);
        texture.update(window);
        // An sf::Image keeps its pixels in ordinary memory, so the picture outlives the texture,
        // which goes at the end of the callback.
        image = texture.copyToImage();
    });
    return image;
}

TEST_F(Pause, DrawnDimmedOverTheFrozenGame) {
    game->Frames(60);  // the room's first fade is over
    // It starts at x 1500, while the buttons end at 960 + 432 = 1392 and the panel at 1440.
    const sf::IntRect side{1500, 420, 300, 250};  // right of the buttons, nothing of the pause there
    const double before = MeanBrightness(CaptureFrame(*game), side);
    // The ratio below divides by this value, and a nearly black picture could not show any
    // dimming.
    ASSERT_GT(before, 10.0) << "the game picture is black already";
    game->Tap(sf::Keyboard::Escape);
    ASSERT_TRUE(core::overlayFlags.isPauseOpen);
    const sf::Image paused = CaptureFrame(*game);
    // black at alpha 200 over the game leaves 55 / 255 of it
    EXPECT_NEAR(MeanBrightness(paused, side) / before, 55.0 / 255.0, 0.06);
    // the title and the labels are drawn white in the middle
    const sf::FloatRect label = Menu().buttons[kResume].text.getGlobalBounds();
    const sf::IntRect labelArea{static_cast<int>(label.left), static_cast<int>(label.top),
                                static_cast<int>(label.width), static_cast<int>(label.height)};
    // The label's area includes the dark gaps between the letters, so its mean stays well below
    // white and a margin of 30 is asked for instead.
    EXPECT_GT(MeanBrightness(paused, labelArea), MeanBrightness(paused, side) + 30.0);

    // the settings page is drawn in the same canvas
    game->Click(ButtonCentre(kSettings));
    const ui::SettingsScreen* screen = ui::GetSettingsScreen();
    ASSERT_NE(screen, nullptr);
    const sf::FloatRect ok = screen->buttons[static_cast<int>(ui::SettingsButton::OK)].shape.getGlobalBounds();
    const sf::Image settings = CaptureFrame(*game);
    // Three pixels in from the corner lies inside the rectangle but away from the label in its
    // middle.
    const sf::Color okFill = settings.getPixel(static_cast<unsigned>(ok.left + 3.f),
                                               static_cast<unsigned>(ok.top + 3.f));
    // Pure white adds up to 765, so more than 600 means an average above 200 per channel.
    EXPECT_GT(okFill.r + okFill.g + okFill.b, 600) << "OK's white rectangle is not on screen";
}

}  // namespace
