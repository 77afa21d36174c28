/*
 * Operates the settings screen with clicks, drags and key presses, and compares three places: the
 * widgets on the screen, the values in core, and the files on disk. A drag or a captured key
 * changes the widget and the core value at once, but the file stays as it was until APPLY or OK
 * writes it. CANCEL, RETURN and a change of tab bring back the values of the file. The fixture
 * opens the screen from the main menu before each test, and its helpers look up widget positions
 * at the moment of use, because knobs move and the screen disappears when it is closed.
 */
#include "ui/SettingsScreen.hpp"

#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"
#include "core/Sound.hpp"
#include "ui/MainMenu.hpp"
#include "ui/SettingsFiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using ui::SettingsButton;
using vktest::GameSession;
using vktest::ScratchAssets;

// Index into both sliders and percentTexts; the order is master, music, sounds.
constexpr int kSoundsSlider = 2;
// Binding rows follow the order of the lines in the binding file, so LEFT is row 0 and RIGHT is
// row 1.
constexpr int kLeftRow = 0;
constexpr int kRightRow = 1;

// Opens the settings screen from the main menu.
class SettingsScreen : public ::testing::Test {
protected:
    // Runs after the members are built. If the ASSERT fails, googletest skips the test body, so
    // the tests may use Screen() without checking it first.
    void SetUp() override {
        game.Click(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::SETTINGS)));
        ASSERT_NE(Screen(), nullptr);
    }
    // Asks for the pointer on every call instead of keeping it, since it becomes null once OK or
    // RETURN closes the screen.
    static const ui::SettingsScreen* Screen() { return ui::GetSettingsScreen(); }
    // Returns a copy of the position, so the point stays valid even when the click made with it
    // closes the screen and its buttons go away.
    static sf::Vector2f ButtonCentre(SettingsButton b) {
        return Screen()->buttons[static_cast<std::size_t>(b)].shape.getPosition();
    }
    static sf::Vector2f RowCentre(int row) {
        return Screen()->bindingRows[static_cast<std::size_t>(row)].button.shape.getPosition();
    }
    static sf::Vector2f KnobCentre(int slider) {
        return Screen()->sliders[static_cast<std::size_t>(slider)].knob.getPosition();
    }
    // The pending state is read from the colour of the square, so this tests what the player sees.
    static bool Pending() { return Screen()->changesIndicator.getFillColor() == sf::Color::Red; }
    static std::string RowLabel(int row) {
        return Screen()->bindingRows[static_cast<std::size_t>(row)].button.text.getString().toAnsiString();
    }
    // Performs a whole drag: press on the knob, move to x, release, and move away. Targets beyond
    // the ends of the bar are allowed and give 0 or 100. The fraction of x is cut off when it
    // becomes a pixel, so a value in the middle can be off by one.
    void DragSoundsSliderTo(float x) {
        // Copied before the drag starts, because the knob itself follows the pointer.
        const sf::Vector2f knob = KnobCentre(kSoundsSlider);
        game.Move(knob);
        game.Press();
        game.Move(knob.x + 1.f, knob.y);  // the grab happens on a move over the knob with the button held
        game.Move(static_cast<int>(x), 540);
        game.Frame();
        game.Release();
        // Leaves the slider after the release, so that a following click or drag starts with
        // nothing grabbed or hovered here.
        game.Move(static_cast<int>(x), 700);
        game.Frame();
    }
    void OpenBindingPage() {
        game.Click(ButtonCentre(SettingsButton::BINDING_TAB));
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_EQ(ui::GetSettingsPage(), ui::SettingsPage::SETTINGS_PAGE_BINDING);
    }

    // Declared before the session, because members are built in this order and destroyed in
    // reverse: the files are there when the game loads and remain until it has shut down.
    ScratchAssets scratch;
    GameSession game;
};

TEST_F(SettingsScreen, ShowsTheFileValues) {
    EXPECT_EQ(ui::GetSettingsPage(), ui::SettingsPage::SETTINGS_PAGE_SOUND);
    EXPECT_EQ(Screen()->sliders[0].value, 100);
    EXPECT_EQ(Screen()->sliders[1].value, 70);
    EXPECT_EQ(Screen()->sliders[2].value, 80);
    EXPECT_EQ(Screen()->percentTexts[1].getString().toAnsiString(), "70%");
    EXPECT_FALSE(Pending());
    // The captions are compared character by character, including letter case, padding blanks and
    // the tab, so a change to the spacing has to be made here too.
    EXPECT_EQ(Screen()->bindingLabels[7].getString().toAnsiString(), "HEAl               :");
    EXPECT_EQ(Screen()->bindingLabels[5].getString().toAnsiString(), "DASH / RUN\t :");
    // Row 3 is JUMP, whose shipped code must be the one for Space.
    EXPECT_EQ(RowLabel(3), "Space");
}

TEST_F(SettingsScreen, DraggingTheSliderChangesTheVolumeNewSoundsGet) {
    DragSoundsSliderTo(0.f);  // left of the bar: clamped to 0
    EXPECT_EQ(Screen()->sliders[kSoundsSlider].value, 0);
    EXPECT_EQ(core::soundSettings.soundsVolume, 0);
    EXPECT_EQ(Screen()->percentTexts[kSoundsSlider].getString().toAnsiString(), "0%");
    EXPECT_TRUE(Pending()) << "a grabbed slider turns the square red";

    DragSoundsSliderTo(1900.f);
    EXPECT_EQ(core::soundSettings.soundsVolume, 100);
    EXPECT_EQ(Screen()->percentTexts[kSoundsSlider].getString().toAnsiString(), "100%");

    // The target is worked out from the bar as drawn, not from fixed pixels: 0.4 of its width from
    // the left edge stands for 40 percent.
    const float barLeft = Screen()->sliders[kSoundsSlider].bar.getPosition().x;
    const float barWidth = Screen()->sliders[kSoundsSlider].bar.getGlobalBounds().width;
    ASSERT_GT(barWidth, 0.f) << "the slider bar picture is missing";
    DragSoundsSliderTo(barLeft + barWidth * 0.4f);
    const int value = core::soundSettings.soundsVolume;
    EXPECT_NEAR(value, 40, 1);
    EXPECT_EQ(core::soundSettings.musicVolume, 70) << "the other sliders were not touched";

    ::testing::internal::CaptureStdout();
    // A sound created after the drag must start with the new volume. Output from its creation is
    // captured and dropped, as it does not matter here.
    core::SoundArray effect;
    effect.buffer = std::make_unique<sf::SoundBuffer>();
    // Silence is enough, because the sound is never played and only its volume is read.
    const sf::Int16 samples[64] = {};
    ASSERT_TRUE(effect.buffer->loadFromSamples(samples, 64, 1, 44100));
    core::CreateSoundArray(effect, false);
    ::testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(effect.sounds[0]->getVolume(), static_cast<float>(value));

    EXPECT_EQ(ScratchAssets::ReadFile(ui::kSoundSettingsPath), "MASTER VOLUME 100\nMUSIC 70\nSOUNDS 80\n")
        << "nothing is written before APPLY";
}

TEST_F(SettingsScreen, CancelRevertsTheSlider) {
    DragSoundsSliderTo(0.f);
    // The file still says 80 because the drag wrote nothing, and CANCEL has to bring the core
    // value, the knob value and the percent text back to it together.
    game.Click(ButtonCentre(SettingsButton::CANCEL));
    EXPECT_EQ(core::soundSettings.soundsVolume, 80);
    EXPECT_EQ(Screen()->sliders[kSoundsSlider].value, 80);
    EXPECT_EQ(Screen()->percentTexts[kSoundsSlider].getString().toAnsiString(), "80%");
    EXPECT_FALSE(Pending());
}

TEST_F(SettingsScreen, SwitchingTabsRebuildsThePageFromTheFile) {
    DragSoundsSliderTo(0.f);
    // Leaving the sound page throws the drag away: coming back shows 80 from the file and not the
    // 0 that was set.
    OpenBindingPage();
    game.Click(ButtonCentre(SettingsButton::SOUND_TAB));
    EXPECT_EQ(ui::GetSettingsPage(), ui::SettingsPage::SETTINGS_PAGE_SOUND);
    EXPECT_EQ(Screen()->sliders[kSoundsSlider].value, 80);
    EXPECT_EQ(core::soundSettings.soundsVolume, 80);
    // The red square records that something was touched, not that values differ from the file, so
    // a change of tab does not clear it.
    EXPECT_TRUE(Pending()) << "the square stays red";
    EXPECT_EQ(Screen()->tabMarker.getPosition(), sf::Vector2f(960.f, 158.f));
}

TEST_F(SettingsScreen, ApplyWritesACapturedKey) {
    OpenBindingPage();
    EXPECT_EQ(Screen()->tabMarker.getPosition(), sf::Vector2f(1488.f, 158.f));
    // Clicking a row only arms it. The cyan fill marks the wait, and the next key pressed becomes
    // the binding.
    game.Click(RowCentre(kLeftRow));
    EXPECT_TRUE(Screen()->bindingRows[kLeftRow].isWaitingForKey);
    EXPECT_EQ(Screen()->bindingRows[kLeftRow].button.shape.getFillColor(), sf::Color::Cyan);
    game.Tap(sf::Keyboard::K);
    EXPECT_FALSE(ui::IsWaitingForKey());
    EXPECT_EQ(core::keyBindings.left, sf::Keyboard::K);
    EXPECT_EQ(RowLabel(kLeftRow), "K");
    EXPECT_TRUE(Pending());
    // rfind with start 0 can match only at the very beginning, so a result of 0 means that the
    // file starts with this text.
    EXPECT_EQ(ScratchAssets::ReadFile(ui::kBindingSettingsPath).rfind("LEFT : 0\n", 0), 0u);

    game.Click(ButtonCentre(SettingsButton::APPLY));
    EXPECT_FALSE(Pending());
    // K is code 10 in SFML's key list and D is 3, so LEFT has changed and RIGHT has not.
    EXPECT_EQ(ScratchAssets::ReadFile(ui::kBindingSettingsPath).rfind("LEFT : 10\nRIGHT : 3\n", 0), 0u);
    EXPECT_EQ(ui::GetSettingsScreen() != nullptr, true) << "APPLY keeps the screen open";
}

// A write that fails (here the temporary's name is taken by a folder, as a
// full disk or a read-only folder would refuse it) is shown on the screen;
// the change stays pending, OK does not close the screen on it, the old file
// stays, and a later successful APPLY clears the message.
TEST_F(SettingsScreen, AFailedWriteIsShownAndKeepsTheOldFile) {
    OpenBindingPage();
    game.Click(RowCentre(kLeftRow));
    game.Tap(sf::Keyboard::K);
    const std::string before = ScratchAssets::ReadFile(ui::kBindingSettingsPath);
    // Saving goes through this name next to the real file, so a folder of the same name makes the
    // write fail without touching the old file.
    const std::string squatter = std::string(ui::kBindingSettingsPath) + ".tmp";
    std::filesystem::create_directory(squatter);

    EXPECT_FALSE(Screen()->showWriteError);
    game.Click(ButtonCentre(SettingsButton::APPLY));
    EXPECT_TRUE(Screen()->showWriteError);
    EXPECT_TRUE(Pending()) << "nothing was kept";
    EXPECT_EQ(ScratchAssets::ReadFile(ui::kBindingSettingsPath), before);
    // OK tries the write again, fails for the same reason, and must leave the screen open so that
    // the message can be seen.
    game.Click(ButtonCentre(SettingsButton::OK));
    ASSERT_NE(Screen(), nullptr) << "OK stays on a failed write";
    EXPECT_TRUE(Screen()->showWriteError);

    // Once the name is free, the same pending change can be applied without capturing the key
    // again.
    std::filesystem::remove(squatter);
    game.Click(ButtonCentre(SettingsButton::APPLY));
    EXPECT_FALSE(Screen()->showWriteError);
    EXPECT_FALSE(Pending());
    EXPECT_EQ(ScratchAssets::ReadFile(ui::kBindingSettingsPath).rfind("LEFT : 10\n", 0), 0u);
}

TEST_F(SettingsScreen, CancelRevertsACapturedKey) {
    OpenBindingPage();
    game.Click(RowCentre(kLeftRow));
    game.Tap(sf::Keyboard::K);
    // Makes sure that the capture worked; otherwise the check for A after CANCEL would pass
    // without anything having been reverted.
    ASSERT_EQ(core::keyBindings.left, sf::Keyboard::K);
    game.Click(ButtonCentre(SettingsButton::CANCEL));
    EXPECT_EQ(core::keyBindings.left, sf::Keyboard::A);
    EXPECT_EQ(RowLabel(kLeftRow), "A");
    EXPECT_FALSE(Pending());
    EXPECT_EQ(ScratchAssets::ReadFile(ui::kBindingSettingsPath).rfind("LEFT : 0\n", 0), 0u);
}

// CANCEL reverts every row and must leave each key name readable at once:
// no pointer move follows the click here.
TEST_F(SettingsScreen, CancelLeavesEveryKeyNameReadableWithoutAPointerMove) {
    OpenBindingPage();
    game.Click(RowCentre(kLeftRow));
    game.Tap(sf::Keyboard::K);
    game.Click(ButtonCentre(SettingsButton::CANCEL));
    for (std::size_t i = 0; i < Screen()->bindingRows.size(); ++i) {
        const core::Button& button = Screen()->bindingRows[i].button;
        // The shape must be back at the button's own resting colour, with no cyan or highlight
        // left over from the capture.
        EXPECT_EQ(button.shape.getFillColor(), button.fillColor) << "row " << i;
        EXPECT_NE(button.shape.getFillColor(), button.text.getFillColor()) << "row " << i << ": name drawn on its own colour";
        EXPECT_FALSE(button.text.getString().isEmpty()) << "row " << i;
    }
}

TEST_F(SettingsScreen, RefusedCaptures) {
    OpenBindingPage();
    struct Case {
        const char* why;
        sf::Keyboard::Key key;
    };
    // the key of another action, and Escape, end the capture without a change
    for (const Case& c : {Case{"key of RIGHT", sf::Keyboard::D}, Case{"Escape", sf::Keyboard::Escape}}) {
        // The row can be armed again in the second round because a refused capture ends the wait.
        game.Click(RowCentre(kLeftRow));
        ASSERT_TRUE(ui::IsWaitingForKey());
        game.Tap(c.key);
        EXPECT_FALSE(ui::IsWaitingForKey()) << c.why;
        EXPECT_EQ(core::keyBindings.left, sf::Keyboard::A) << c.why;
        EXPECT_EQ(core::keyBindings.right, sf::Keyboard::D) << c.why;
        // The row loses its cyan fill at once, without needing another click or a key that is
        // accepted.
        EXPECT_EQ(Screen()->bindingRows[kLeftRow].button.shape.getFillColor(), sf::Color::Transparent) << c.why;
        EXPECT_FALSE(Pending()) << c.why;
    }
    // its own key is accepted like a new one
    game.Click(RowCentre(kLeftRow));
    // The binding is A before and after, yet the square turns red: an accepted capture counts as a
    // change even when the value is the same.
    game.Tap(sf::Keyboard::A);
    EXPECT_EQ(core::keyBindings.left, sf::Keyboard::A);
    EXPECT_TRUE(Pending());
}

TEST_F(SettingsScreen, WhileWaitingOtherKeyButtonsDoNotHighlight) {
    OpenBindingPage();
    game.Click(RowCentre(kLeftRow));
    // The LEFT row is still waiting for its key, so the pointer passing over RIGHT must not
    // suggest that RIGHT would receive it.
    game.Move(RowCentre(kRightRow));
    game.Frame();
    EXPECT_FALSE(Screen()->bindingRows[kRightRow].button.isHovered);
    EXPECT_EQ(Screen()->bindingRows[kRightRow].button.text.getFillColor(), sf::Color::White);
}

TEST_F(SettingsScreen, OutOfRangeCodesInTheFileShowTheirNames) {
    // The file is replaced while the screen is already open, and opening the binding page reads it
    // again. 150 lies beyond the last key and -7 below Unknown, so both show a blank, while -1 is
    // Unknown itself and has a name. 27 is the 1 key of the top row, shown as &. The text ends
    // after PARRY, so DASH in row 5 keeps the value loaded earlier.
    ScratchAssets::WriteFile(ui::kBindingSettingsPath,
                             "LEFT : 150\r\nRIGHT : -1\r\nDOWN : -7\r\nJUMP : 57\r\nPARRY : 27\r\n");
    OpenBindingPage();  // the page is rebuilt from the file
    EXPECT_EQ(RowLabel(0), " ");
    EXPECT_EQ(RowLabel(1), "Unknown");
    EXPECT_EQ(RowLabel(2), " ");
    EXPECT_EQ(RowLabel(3), "Space");
    EXPECT_EQ(RowLabel(4), "&");
    EXPECT_EQ(RowLabel(5), "L Shift") << "the truncated file leaves the later bindings as they were";
}

TEST_F(SettingsScreen, OkWritesAndCloses) {
    DragSoundsSliderTo(0.f);
    game.Click(ButtonCentre(SettingsButton::OK));
    EXPECT_EQ(ui::GetSettingsScreen(), nullptr);
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN);
    // The whole file is written again, but only the dragged value differs from the shipped ones.
    EXPECT_EQ(ScratchAssets::ReadFile(ui::kSoundSettingsPath), "MASTER VOLUME 100\nMUSIC 70\nSOUNDS 0\n");
}

TEST_F(SettingsScreen, ReturnRevertsAndCloses) {
    OpenBindingPage();
    game.Click(RowCentre(kLeftRow));
    game.Tap(sf::Keyboard::K);
    game.Click(ButtonCentre(SettingsButton::RETURN));
    EXPECT_EQ(ui::GetSettingsScreen(), nullptr);
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN);
    // Read from core, because the row label went away with the screen; RETURN must undo the
    // captured K before it closes.
    EXPECT_EQ(core::keyBindings.left, sf::Keyboard::A);
    ui::CleanupSettingsScreen();  // safe when the screen is gone
}

}  // namespace
