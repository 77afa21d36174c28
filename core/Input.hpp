#pragma once
// The one input layer of the game. Every read of keyboard, mouse-button,
// mouse-position and game-pad state goes through the functions below, and so
// does the polling of window events, so that the scripted runner (vaelor-sim)
// and the tests can drive the game without a real keyboard.
//
// Two sources:
//  - REAL (the game): the Is*/Get* functions ask SFML's real-time state
//    directly, and PollEvent forwards the window's own event queue.
//  - SCRIPTED (runner, tests): the functions read `scriptedInput`, which the
//    runner or a test fills, and PollEvent hands out the events queued with
//    PushScriptedEvent (the window's own events are drained and dropped, so
//    a stray focus or resize event of the test window never reaches a scene).
//    Handing out a scripted event also updates the held state it implies
//    (key down/up, mouse buttons and position, pad connection, buttons, axes),
//    so a handler sees the state as it was when its event happened.
//
// Pad numbering: only game pad 0 is used by the game; buttons 0..31, axes are
// sf::Joystick::Axis values (1 Y, 2 Z, 7 the vertical hat), positions -100..100
// as SFML reports them.
//
// Usage (hero code):  core::IsKeyHeld(core::keyBindings.left)
//                     core::GetPadAxis(sf::Joystick::Y) / 100.f
// Usage (tests):      core::SetInputSource(core::InputSource::SCRIPTED);
//                     core::scriptedInput.keys[sf::Keyboard::A] = true;
//                     core::ResetScriptedInput();  // between tests
#include <SFML/Graphics.hpp>

#include <array>
#include <deque>
#include <string>

namespace core {

// The one game pad the game reads, and its buttons as the game uses them.
inline constexpr unsigned kGamePad = 0;
inline constexpr int kPadButtonJump = 0;  // also confirms in the menus and panels
inline constexpr int kPadButtonInteract = 1;
inline constexpr int kPadButtonAttack = 2;
inline constexpr int kPadButtonHeavy = 3;
inline constexpr int kPadButtonParry = 4;
inline constexpr int kPadButtonMinimap = 6;  // opens and closes the minimap
inline constexpr int kPadButtonPause = 7;

enum class InputSource : int { REAL = 0, SCRIPTED = 1 };

// The state the SCRIPTED source reports. Fields are held until changed.
struct InputState {
    std::array<bool, sf::Keyboard::KeyCount> keys{};
    std::array<bool, sf::Mouse::ButtonCount> mouseButtons{};
    sf::Vector2i mousePosition{};  // window pixels
    bool padConnected = false;     // pad 0
    std::array<bool, sf::Joystick::ButtonCount> padButtons{};
    std::array<float, sf::Joystick::AxisCount> padAxes{};  // -100..100
    std::string padName = "Scripted Pad";
    std::deque<sf::Event> pendingEvents;  // handed out by PollEvent in order
    // The runner and the tests: the window's own events are drained and
    // dropped. The recorder (vaelor-keth --record) takes them itself at the
    // start of each frame, so one that arrives during a long frame (a room
    // load) waits for the next frame instead of being lost.
    bool dropWindowEvents = true;
};

extern InputState scriptedInput;

void SetInputSource(InputSource source);
InputSource GetInputSource();
// Clears every held key, button, axis and queued event of the scripted state.
void ResetScriptedInput();

// The window that mouse positions are relative to in REAL mode (may be null).
void SetInputWindow(const sf::Window* window);

// Key codes are sf::Keyboard::Key values (A = 0 .. Pause = 100); codes outside
// that range are never held.
bool IsKeyHeld(int keyCode);
// Buttons: 0 left, 1 right (sf::Mouse::Button).
bool IsMouseButtonHeld(int button);
// Design pixels (1920 x 1080), mapped through the letterbox.
sf::Vector2i GetMousePosition();

// Game pad 0.
bool IsPadConnected();
bool IsPadButtonHeld(int button);
float GetPadAxis(int axis);  // -100..100, 0 when not connected
std::string GetPadName();
// Refreshes SFML's joystick state (REAL); nothing to do in SCRIPTED mode.
void UpdatePadState();

// The event source of HandleEvents: the window's queue (REAL) or the queued
// scripted events (SCRIPTED). Returns false when none is left. Mouse events
// come out in design pixels (core/Letterbox.hpp); the window's size is taken
// on every call, so a resize moves the bars at once.
bool PollEvent(sf::Window& window, sf::Event& event);
void PushScriptedEvent(const sf::Event& event);

}  // namespace core
