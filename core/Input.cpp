/*
 * Answers input queries and event polling from SFML or from the in-memory scripted state, chosen
 * by one source flag that is read again on each call. PollEvent stores the window size, takes one
 * event, then rewrites mouse coordinates into design pixels. In scripted mode, taking an event
 * also updates the state the queries read, so polling drives both. Stored mouse positions stay in
 * window pixels and are converted only when read.
 */
#include "core/Input.hpp"

#include "core/Letterbox.hpp"

namespace core {

InputState scriptedInput;

namespace {


struct InputLayer {
    InputSource source = InputSource::REAL;
    // Not owned. GetMousePosition dereferences it in REAL mode, so it must be set to null or
    // replaced before the window is destroyed.
    const sf::Window* window = nullptr;
};

InputLayer layer;

// Guards array indexing as well as the SFML call: sf::Keyboard::Unknown is -1 and would otherwise
// read before the first key.
bool IsKeyCode(int keyCode) {
    return keyCode >= 0 && keyCode < sf::Keyboard::KeyCount;
}

// A scripted event changes the held state at the moment it is handed out, as
// a real device would have changed it just before its event arrived.
void ApplyScriptedEvent(const sf::Event& event) {
    InputState& s = scriptedInput;
    switch (event.type) {
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased:
            if (IsKeyCode(event.key.code)) s.keys[event.key.code] = event.type == sf::Event::KeyPressed;
            break;
        case sf::Event::MouseButtonPressed:
        case sf::Event::MouseButtonReleased:
            if (event.mouseButton.button >= 0 && event.mouseButton.button < sf::Mouse::ButtonCount)
                s.mouseButtons[event.mouseButton.button] = event.type == sf::Event::MouseButtonPressed;
            // Kept in window pixels, because this runs before MapMouseToDesign changes the event
            // and GetMousePosition converts on reading. Storing design pixels here would map the
            // position twice.
            s.mousePosition = {event.mouseButton.x, event.mouseButton.y};
            break;
        case sf::Event::MouseMoved: s.mousePosition = {event.mouseMove.x, event.mouseMove.y}; break;
        case sf::Event::JoystickConnected:
        case sf::Event::JoystickDisconnected:
            if (event.joystickConnect.joystickId == kGamePad) {
                s.padConnected = event.type == sf::Event::JoystickConnected;
                // Buttons and axes held at the moment of unplugging are released, so they do not
                // reappear as held when the pad connects again.
                if (!s.padConnected) {
                    s.padButtons = {};
                    s.padAxes = {};
                }
            }
            break;
        case sf::Event::JoystickButtonPressed:
        case sf::Event::JoystickButtonReleased:
            if (event.joystickButton.joystickId == kGamePad && event.joystickButton.button < sf::Joystick::ButtonCount)
                s.padButtons[event.joystickButton.button] = event.type == sf::Event::JoystickButtonPressed;
            break;
        case sf::Event::JoystickMoved:
            // The cast turns a negative axis into a huge unsigned number, so one comparison
            // rejects both ends of the range.
            if (event.joystickMove.joystickId == kGamePad && static_cast<unsigned>(event.joystickMove.axis) < sf::Joystick::AxisCount)
                s.padAxes[event.joystickMove.axis] = event.joystickMove.position;
            break;
        default: break;
    }
}

}  // namespace

void SetInputSource(InputSource source) { layer.source = source; }

InputSource GetInputSource() { return layer.source; }

// Also restores the default pad name and sets dropWindowEvents back to true. The chosen source and
// the window pointer live in the layer and stay as they are.
void ResetScriptedInput() { scriptedInput = InputState{}; }

void SetInputWindow(const sf::Window* window) { layer.window = window; }

bool IsKeyHeld(int keyCode) {
    if (!IsKeyCode(keyCode)) return false;
    if (layer.source == InputSource::SCRIPTED) return scriptedInput.keys[keyCode];
    return sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(keyCode));
}

bool IsMouseButtonHeld(int button) {
    if (button < 0 || button >= sf::Mouse::ButtonCount) return false;
    if (layer.source == InputSource::SCRIPTED) return scriptedInput.mouseButtons[button];
    return sf::Mouse::isButtonPressed(static_cast<sf::Mouse::Button>(button));
}

sf::Vector2i GetMousePosition() {
    if (layer.source == InputSource::SCRIPTED) return WindowPixelToDesign(scriptedInput.mousePosition, GetWindowSize());
    if (layer.window) return WindowPixelToDesign(sf::Mouse::getPosition(*layer.window), GetWindowSize());
    // Without a window the result is in desktop coordinates and is not mapped through the
    // letterbox.
    return sf::Mouse::getPosition();
}

bool IsPadConnected() {
    if (layer.source == InputSource::SCRIPTED) return scriptedInput.padConnected;
    return sf::Joystick::isConnected(kGamePad);
}

bool IsPadButtonHeld(int button) {
    if (button < 0 || button >= static_cast<int>(sf::Joystick::ButtonCount)) return false;
    // A script that fills padButtons directly must set padConnected too, or the button reads as
    // released.
    if (layer.source == InputSource::SCRIPTED)
        return scriptedInput.padConnected && scriptedInput.padButtons[button];
    return sf::Joystick::isButtonPressed(kGamePad, static_cast<unsigned>(button));
}

float GetPadAxis(int axis) {
    if (axis < 0 || axis >= static_cast<int>(sf::Joystick::AxisCount)) return 0.f;
    if (layer.source == InputSource::SCRIPTED)
        return scriptedInput.padConnected ? scriptedInput.padAxes[axis] : 0.f;
    return sf::Joystick::getAxisPosition(kGamePad, static_cast<sf::Joystick::Axis>(axis));
}

std::string GetPadName() {
    if (layer.source == InputSource::SCRIPTED) return scriptedInput.padName;
    return sf::Joystick::getIdentification(kGamePad).name.toAnsiString();
}

void UpdatePadState() {
    if (layer.source == InputSource::REAL) sf::Joystick::update();
}

namespace {

// Mouse events leave the input layer in design pixels, whatever the window's
// size (see Letterbox.hpp).
void MapMouseToDesign(sf::Event& event) {
    const sf::Vector2u size = GetWindowSize();
    // sf::Event is a union, so only the member matching the type may be read or written.
    if (event.type == sf::Event::MouseMoved) {
        const sf::Vector2i p = WindowPixelToDesign({event.mouseMove.x, event.mouseMove.y}, size);
        event.mouseMove.x = p.x;
        event.mouseMove.y = p.y;
    } else if (event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased) {
        const sf::Vector2i p = WindowPixelToDesign({event.mouseButton.x, event.mouseButton.y}, size);
        event.mouseButton.x = p.x;
        event.mouseButton.y = p.y;
    }
}

bool PollWindowOrScript(sf::Window& window, sf::Event& event) {
    if (layer.source == InputSource::REAL) return window.pollEvent(event);
    // keep the real window responsive, but let only the script speak
    sf::Event dropped;
    // The flag is tested before pollEvent, so when it is false the window's queue is left
    // untouched for another reader.
    while (scriptedInput.dropWindowEvents && window.pollEvent(dropped)) {
    }
    if (scriptedInput.pendingEvents.empty()) return false;
    event = scriptedInput.pendingEvents.front();
    scriptedInput.pendingEvents.pop_front();
    // Applied on hand-out, not on push: with A down and A up both queued, IsKeyHeld(A) is true
    // after the first poll and false after the second.
    ApplyScriptedEvent(event);
    return true;
}

}  // namespace

bool PollEvent(sf::Window& window, sf::Event& event) {
    // a resized window (by the player, or a fullscreen switch) moves the bars
    SetWindowSize(window.getSize());
    if (!PollWindowOrScript(window, event)) return false;
    MapMouseToDesign(event);
    return true;
}

// Mouse coordinates must be given in window pixels, since PollEvent maps them: in a 960 x 540
// window, (480, 270) comes out as (961, 541).
void PushScriptedEvent(const sf::Event& event) { scriptedInput.pendingEvents.push_back(event); }

}  // namespace core
