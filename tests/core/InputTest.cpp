/*
 * Feeds scripted events through the input layer and checks what its reads report about keys, mouse
 * and pad. Each test pushes events into a queue, takes them out with PollEvent and then asks for
 * the held state, which moves on only as events are handed out. The input source and the scripted
 * state are globals of core, so the fixture switches and resets them around each test.
 */
#include "core/Input.hpp"
#include "core/Letterbox.hpp"

#include <gtest/gtest.h>

namespace {

class ScriptedInput : public ::testing::Test {
protected:
    void SetUp() override {
        core::SetInputSource(core::InputSource::SCRIPTED);
        core::ResetScriptedInput();
    }
    void TearDown() override {
        // One test below writes straight into the global state; without this reset its values
        // would still stand when the next test starts.
        core::ResetScriptedInput();
        core::SetInputSource(core::InputSource::REAL);
    }
};

sf::Event Key(sf::Event::EventType type, sf::Keyboard::Key code) {
    sf::Event e{};
    e.type = type;
    e.key.code = code;
    return e;
}

TEST_F(ScriptedInput, HeldStateFollowsEventsAsTheyAreHandedOut) {
    sf::Window window(sf::VideoMode(64, 64), "input");
    core::PushScriptedEvent(Key(sf::Event::KeyPressed, sf::Keyboard::A));
    core::PushScriptedEvent(Key(sf::Event::KeyPressed, sf::Keyboard::Space));
    core::PushScriptedEvent(Key(sf::Event::KeyReleased, sf::Keyboard::A));
    sf::Event e;
    ASSERT_TRUE(core::PollEvent(window, e));
    EXPECT_TRUE(core::IsKeyHeld(sf::Keyboard::A));
    EXPECT_FALSE(core::IsKeyHeld(sf::Keyboard::Space)) << "a later event must not be seen early";
    ASSERT_TRUE(core::PollEvent(window, e));
    EXPECT_TRUE(core::IsKeyHeld(sf::Keyboard::Space));
    ASSERT_TRUE(core::PollEvent(window, e));
    EXPECT_FALSE(core::IsKeyHeld(sf::Keyboard::A));
    EXPECT_TRUE(core::IsKeyHeld(sf::Keyboard::Space)) << "held until its own release";
    // Three events went in and three came out, so a fourth poll finds the queue empty.
    EXPECT_FALSE(core::PollEvent(window, e));
}

TEST_F(ScriptedInput, MouseAndPad) {
    sf::Window window(sf::VideoMode(64, 64), "input");
    sf::Event e{};
    e.type = sf::Event::MouseMoved;
    e.mouseMove = {30, 40};
    core::PushScriptedEvent(e);
    e.type = sf::Event::MouseButtonPressed;
    e.mouseButton = {sf::Mouse::Right, 31, 41};
    core::PushScriptedEvent(e);
    e.type = sf::Event::JoystickMoved;  // before the pad is connected: ignored by reads
    e.joystickMove = {0, sf::Joystick::PovY, 100.f};
    core::PushScriptedEvent(e);
    // mouse positions leave the input layer in design pixels: this 64 x 64
    // window shows the 1920 x 1080 picture letterboxed
    ASSERT_TRUE(core::PollEvent(window, e));
    // 1920 design pixels over 64 window pixels is a factor of 30, so the picture is 36 px high
    // between bars of 14 px, and both test points lie inside it.
    EXPECT_EQ(sf::Vector2i(e.mouseMove.x, e.mouseMove.y), core::WindowPixelToDesign({30, 40}, {64, 64}));
    ASSERT_TRUE(core::PollEvent(window, e));
    EXPECT_EQ(sf::Vector2i(e.mouseButton.x, e.mouseButton.y), core::WindowPixelToDesign({31, 41}, {64, 64}));
    // The pad event is still queued; it has to be taken before the reads below can show that it
    // had no effect.
    while (core::PollEvent(window, e)) {
    }
    // A button press carries a position too, so the last one known is 31,41 and not the 30,40 of
    // the move.
    EXPECT_EQ(core::GetMousePosition(), core::WindowPixelToDesign({31, 41}, {64, 64}));
    EXPECT_TRUE(core::IsMouseButtonHeld(sf::Mouse::Right));
    EXPECT_FALSE(core::IsMouseButtonHeld(sf::Mouse::Left));
    EXPECT_FALSE(core::IsPadConnected());
    EXPECT_EQ(core::GetPadAxis(sf::Joystick::PovY), 0.f);

    // The connection goes in first: button and axis events count only for a connected pad.
    e.type = sf::Event::JoystickConnected;
    e.joystickConnect.joystickId = 0;
    core::PushScriptedEvent(e);
    e.type = sf::Event::JoystickButtonPressed;
    e.joystickButton = {0, 3};
    core::PushScriptedEvent(e);
    e.type = sf::Event::JoystickMoved;
    e.joystickMove = {0, sf::Joystick::Z, -55.f};
    core::PushScriptedEvent(e);
    while (core::PollEvent(window, e)) {
    }
    EXPECT_TRUE(core::IsPadConnected());
    EXPECT_TRUE(core::IsPadButtonHeld(3));
    EXPECT_FLOAT_EQ(core::GetPadAxis(sf::Joystick::Z), -55.f);

    e.type = sf::Event::JoystickDisconnected;
    e.joystickConnect.joystickId = 0;
    core::PushScriptedEvent(e);
    while (core::PollEvent(window, e)) {
    }
    EXPECT_FALSE(core::IsPadButtonHeld(3)) << "a pad that left holds nothing";
    // No event moved the axis back from -55; the disconnect alone does it.
    EXPECT_EQ(core::GetPadAxis(sf::Joystick::Z), 0.f);
}

TEST_F(ScriptedInput, OutOfRangeCodesAreNeverHeld) {
    // With every key and pad button set, a false for a bad code can only come from the range
    // check, not from an entry that happens to be clear.
    core::scriptedInput.keys.fill(true);
    core::scriptedInput.padConnected = true;
    core::scriptedInput.padButtons.fill(true);
    EXPECT_FALSE(core::IsKeyHeld(-1));
    EXPECT_FALSE(core::IsKeyHeld(sf::Keyboard::KeyCount));
    EXPECT_FALSE(core::IsMouseButtonHeld(-1));
    EXPECT_FALSE(core::IsPadButtonHeld(static_cast<int>(sf::Joystick::ButtonCount)));
    EXPECT_EQ(core::GetPadAxis(99), 0.f);
}

}  // namespace
