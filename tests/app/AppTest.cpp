/*
 * Runs the game through scripted input and checks the shell around its scenes: start-up output,
 * fullscreen toggling, closing, pad messages, overlays and the settings screen. The first two
 * tests call plain functions for frame time and console editing, while the Shell tests each build
 * a GameSession. Those tests queue keys, text or raw events, let Events, Frame or a helper such as
 * Tap handle them, then read the result from globals like core::overlayFlags, ui::menuScreen and
 * ui::consoleLine. Order matters, because a queued event has to be handled before its effect is
 * checked.
 */
#include "app/App.hpp"

#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"
#include "app/Events.hpp"
#include "ui/MainMenu.hpp"
#include "ui/SettingsFiles.hpp"
#include "ui/SettingsScreen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using vktest::GameSession;
using vktest::ScratchAssets;

// The limit is strict and the replacement is not the limit itself: 0.02 passes unchanged, while
// 0.021 becomes 1/60, about 0.0167. Zero and very small steps pass through, so there is no lower
// bound.
TEST(FrameTime, ClampOnlyAbove20Milliseconds) {
    struct Case {
        float dt, expected;
    };
    const Case cases[] = {{0.02f, 0.02f},         {0.021f, 1.f / 60.f}, {0.5f, 1.f / 60.f}, {0.016f, 0.016f},
                          {0.0001f, 0.0001f},     {0.f, 0.f},           {30.f, 1.f / 60.f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(app::ClampFrameTime(c.dt), c.expected) << c.dt;
    // Pins the replacement as a literal too, so the check does not rest solely on the 1/60
    // expression used in the table.
    EXPECT_FLOAT_EQ(app::ClampFrameTime(0.5f), 0.016666668f);
}

TEST(ConsoleLine, TypingEditingAndEnter) {
    ui::ConsoleLine line;
    bool open = true;
    // The loop runs 45 characters past the 255 that fit. Each call must still return false,
    // including those whose character is dropped, since true is what Enter gives.
    for (int i = 0; i < 300; ++i) EXPECT_FALSE(ui::ApplyConsoleCharacter(line, 'a' + i % 26, open));
    EXPECT_EQ(line.length, 255) << "a full line ignores further characters";
    EXPECT_EQ(line.buffer[255], '\0');
    // 254 % 26 is 20, so the last kept character is 'u'. If overflow overwrote the last slot, it
    // would hold the character of i = 299, which is 'n'.
    EXPECT_EQ(line.buffer[254], static_cast<char>('a' + 254 % 26));
    // Code 8 is backspace. It must write the terminator at the new end, or the buffer would still
    // read as the old, longer text.
    ui::ApplyConsoleCharacter(line, 8, open);
    EXPECT_EQ(line.length, 254);
    EXPECT_EQ(line.buffer[254], '\0');

    ui::ConsoleLine small;
    // Probes both edges of printable ASCII: space (32) and '~' (126) are kept, 31 and 127 are
    // dropped, as are tab and the non-ASCII 0xE9. The casts give the braced list a single element
    // type.
    for (sf::Uint32 c : {sf::Uint32('m'), sf::Uint32(31), sf::Uint32(127), sf::Uint32(0xE9), sf::Uint32('~'),
                         sf::Uint32(' '), sf::Uint32('\t')})
        ui::ApplyConsoleCharacter(small, c, open);
    EXPECT_STREQ(small.buffer.data(), "m~ ");
    // The line holds three characters, so the last two of these five calls find it empty and must
    // leave the length at 0 instead of going negative.
    for (int i = 0; i < 5; ++i) ui::ApplyConsoleCharacter(small, 8, open);  // backspace on an empty line
    EXPECT_EQ(small.length, 0);
    EXPECT_TRUE(open);
    ui::ApplyConsoleCharacter(small, 'x', open);
    // Code 13 is Enter: it returns true, closes the console through the open reference and clears
    // the line, so the next opening starts empty.
    EXPECT_TRUE(ui::ApplyConsoleCharacter(small, 13, open));
    EXPECT_FALSE(open);
    EXPECT_EQ(small.length, 0);
    EXPECT_STREQ(small.buffer.data(), "");
}

class Shell : public ::testing::Test {
protected:
    // As a fixture member this is built before the test body creates its GameSession and destroyed
    // after it, so the session lives entirely within its lifetime.
    ScratchAssets scratch;
};

TEST_F(Shell, StartUpOpensTheWindowAndTheMenu) {
    ::testing::internal::CaptureStdout();
    // Capturing has to start before this constructor, because the start-up messages are printed
    // while it runs.
    GameSession game;
    const std::string out = ::testing::internal::GetCapturedStdout();
    // the menu's theme starts with the menu: the sound pool's "type : 1" (music)
    EXPECT_EQ(out, "Load Menu\ntype : 1gamepad 0 not connected\n");
    ASSERT_TRUE(game.IsOpen());
    const sf::RenderWindow& window = *game.App().window;
    EXPECT_EQ(window.getSize(), sf::Vector2u(1920, 1080));
    EXPECT_EQ(game.App().style, app::kWindowedStyle);
    EXPECT_EQ(app::GetSceneState(), app::SceneState::MENU);
    EXPECT_EQ(app::GetRenderWindow(), &*game.App().window);
}

TEST_F(Shell, F11TogglesTheWindowAndKeepsTheScene) {
    GameSession game;
    // The enum value doubles as the button's index, so the click position follows the layout and
    // needs no coordinates here.
    game.Click(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::SETTINGS)));
    ASSERT_EQ(ui::menuScreen, ui::MenuScreen::SETTINGS);
    const sf::RenderWindow* before = &*game.App().window;
    game.Tap(sf::Keyboard::F11);
    EXPECT_EQ(game.App().style, app::kFullscreenStyle);
    EXPECT_TRUE(game.IsOpen());
    EXPECT_EQ(app::GetSceneState(), app::SceneState::MENU);
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::SETTINGS);
    EXPECT_NE(ui::GetSettingsScreen(), nullptr);
    // The toggle recreates the window, so the global accessor must agree with the session's
    // current window. A pointer left from before the toggle would break code that draws through
    // it.
    EXPECT_EQ(app::GetRenderWindow(), &*game.App().window);
    EXPECT_EQ(game.App().window->getSize(), sf::Vector2u(1920, 1080));
    (void)before;
    game.Tap(sf::Keyboard::F11);
    EXPECT_EQ(game.App().style, app::kWindowedStyle);
    EXPECT_TRUE(game.IsOpen());
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::SETTINGS);
    game.Frames(2);  // the recreated window keeps drawing
    EXPECT_TRUE(game.IsOpen());
}

TEST_F(Shell, F11DuringAKeyCaptureIsAlsoTheCapturedKey) {
    // the settings key handling sees the key before the fullscreen toggle
    GameSession game;
    game.Click(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::SETTINGS)));
    const ui::SettingsScreen* screen = ui::GetSettingsScreen();
    ASSERT_NE(screen, nullptr);
    game.Click(screen->buttons[static_cast<int>(ui::SettingsButton::BINDING_TAB)].shape.getPosition());
    // The rows are reached through a new GetSettingsScreen call after the tab click. Row 8 is the
    // cloudCreation binding, as the check below shows.
    game.Click(ui::GetSettingsScreen()->bindingRows[8].button.shape.getPosition());
    game.Tap(sf::Keyboard::F11);
    EXPECT_EQ(core::keyBindings.cloudCreation, sf::Keyboard::F11);
    EXPECT_EQ(game.App().style, app::kFullscreenStyle);
}

TEST_F(Shell, CloseButtonEndsTheLoop) {
    GameSession game;
    game.Close();
    game.Frame();
    EXPECT_FALSE(game.IsOpen());
}

TEST_F(Shell, PadConnectionMessages) {
    GameSession game;
    ::testing::internal::CaptureStdout();
    game.PadConnect();
    game.Frame();
    sf::Event other{};
    other.type = sf::Event::JoystickConnected;
    other.joystickConnect.joystickId = 1;  // only pad 0 is reported
    core::PushScriptedEvent(other);
    game.Frame();
    sf::Event gone{};
    gone.type = sf::Event::JoystickDisconnected;
    gone.joystickConnect.joystickId = 0;
    core::PushScriptedEvent(gone);
    game.Frame();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "gamepad 0 connected type Scripted Pad\ngamepad 0 disconnected\n");
}

TEST_F(Shell, GameSceneKeysSetTheOverlayFlags) {
    GameSession game;
    game.Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
    // The press alone starts the game scene; no release is sent before the scene is checked.
    game.Press();
    game.Events();
    ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
    // Each row gives the flags expected after its key, on top of the state left by the rows
    // before, so rows cannot be reordered freely. The frozen flag stays true after Escape closes
    // the pause: handling that key does not clear it.
    struct Step {
        sf::Keyboard::Key key;
        bool pause, console, frozen, hitboxes;
    };
    // free play: Home toggles the hit boxes; Escape opens the pause; with the
    // pause open F1 does nothing, Escape closes it; then F1 opens the console,
    // which swallows every key after it but its own closing keys (Escape, F1)
    const Step steps[] = {
        {sf::Keyboard::Home, false, false, false, true},  {sf::Keyboard::Escape, true, false, true, true},
        {sf::Keyboard::F1, true, false, true, true},      {sf::Keyboard::Home, true, false, true, true},
        {sf::Keyboard::Escape, false, false, true, true}, {sf::Keyboard::F1, false, true, true, true},
        {sf::Keyboard::M, false, true, true, true},       {sf::Keyboard::Home, false, true, true, true},
    };
    for (const Step& s : steps) {
        game.Key(s.key);
        // The release is queued with the press, so no key is still held when the next row begins.
        game.Key(s.key, false);
        game.Events();
        EXPECT_EQ(core::overlayFlags.isPauseOpen, s.pause) << s.key;
        EXPECT_EQ(core::overlayFlags.isConsoleOpen, s.console) << s.key;
        EXPECT_EQ(core::overlayFlags.isGameFrozen, s.frozen) << s.key;
        EXPECT_EQ(core::showHitboxes, s.hitboxes) << s.key;
    }
    // The flag is a global that the last row leaves on, so it is reset here to keep it from
    // reaching later tests.
    core::showHitboxes = false;
    // The console is still open at this point, which is enough to rule out free play.
    EXPECT_FALSE(app::IsFreePlay());
}

TEST_F(Shell, ConsoleTextGoesToTheLineOnlyWhileTheConsoleIsOpen) {
    GameSession game;
    // Queues the character without handling it, so text and key events keep the order in which the
    // test sends them.
    auto text = [&](sf::Uint32 c) {
        sf::Event e{};
        e.type = sf::Event::TextEntered;
        e.text.unicode = c;
        core::PushScriptedEvent(e);
    };
    text('z');  // menu scene: ignored
    game.Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
    game.Press();
    game.Events();
    ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
    text('q');  // console closed: ignored
    game.Key(sf::Keyboard::F1);
    // 'q', F1, 'k' and 'i' are all handled by one Events call. The result "ki" shows that the
    // console's state is tested per event, not once per batch.
    text('k');
    text('i');
    game.Events();
    EXPECT_TRUE(core::overlayFlags.isConsoleOpen);
    EXPECT_STREQ(ui::consoleLine.buffer.data(), "ki");
    game.Key(sf::Keyboard::Enter);  // the key event reaches the console before its text
    text(13);
    game.Events();
    EXPECT_FALSE(core::overlayFlags.isConsoleOpen);
    EXPECT_EQ(ui::consoleLine.length, 0);
}

TEST_F(Shell, PausedSettingsEscapeReturnsToThePausePage) {
    GameSession game;
    game.Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
    game.Press();
    game.Events();
    ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
    // Sets the paused settings page up directly through the globals. The screen must really be
    // loaded, or the later check that Escape frees it would pass without proving anything.
    core::overlayFlags.isPauseOpen = true;
    ui::menuScreen = ui::MenuScreen::SETTINGS;
    ui::LoadSettingsScreen();
    game.Key(sf::Keyboard::Escape);
    game.Events();
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN);
    EXPECT_EQ(ui::GetSettingsScreen(), nullptr);
    EXPECT_TRUE(core::overlayFlags.isPauseOpen) << "the first Escape only leaves the settings";
    // With the page back at MAIN, the same key now closes the pause.
    game.Key(sf::Keyboard::Escape);
    game.Events();
    EXPECT_FALSE(core::overlayFlags.isPauseOpen);
}

}  // namespace
