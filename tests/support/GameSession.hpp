#pragma once
// Drives the real game in-process the way vaelor-sim does: the real window,
// scenes and frame loop, with scripted input and a fixed frame time. Between
// frames a test can look at any module's state. Use inside a ScratchAssets
// directory when the run may write settings or saves.
//
// Headless by default, like vaelor-sim --headless: frames are updated but
// not drawn (the same state, many times faster). A test that looks at pixels
// takes them from a frame drawn on purpose: app::RunFrame with a
// beforeDisplay, or Picture() between frames; Drawing::EVERY_FRAME draws
// them all, as the game does.
#include "app/App.hpp"
#include "app/Events.hpp"
#include "core/Input.hpp"

#include <SFML/Window/Event.hpp>

namespace vktest {

class GameSession {
public:
    enum class Drawing { ON_REQUEST, EVERY_FRAME };

    explicit GameSession(Drawing drawing = Drawing::ON_REQUEST) {
        core::SetInputSource(core::InputSource::SCRIPTED);
        core::ResetScriptedInput();
        ui::menuScreen = ui::MenuScreen::MAIN;
        app::ClearOverlayFlags();
        app_.unthrottled = true;
        app_.headless = drawing == Drawing::ON_REQUEST;
        app::StartUp(app_);
    }
    ~GameSession() {
        app::ShutDown(app_);
        ui::menuScreen = ui::MenuScreen::MAIN;
        app::ClearOverlayFlags();
        core::ResetScriptedInput();
        core::SetInputSource(core::InputSource::REAL);
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Runs one frame; the queued events are handled first.
    void Frame() { app::RunFrame(app_, 1.f / 60.f); }
    // Only the event dispatch of a frame (no update, no draw).
    void Events() { app::HandleEvents(app_); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    void Move(sf::Vector2f at) { Move(static_cast<int>(at.x), static_cast<int>(at.y)); }
    void Move(int x, int y) {
        sf::Event e{};
        e.type = sf::Event::MouseMoved;
        e.mouseMove = {x, y};
        pointer_ = {x, y};
        core::PushScriptedEvent(e);
    }
    void Press(sf::Mouse::Button button = sf::Mouse::Left) { MouseButton(sf::Event::MouseButtonPressed, button); }
    void Release(sf::Mouse::Button button = sf::Mouse::Left) { MouseButton(sf::Event::MouseButtonReleased, button); }
    void Click(sf::Vector2f at) {
        Move(at);
        Press();
        Release();
        Frame();
    }
    void Key(sf::Keyboard::Key code, bool down = true) {
        sf::Event e{};
        e.type = down ? sf::Event::KeyPressed : sf::Event::KeyReleased;
        e.key.code = code;
        core::PushScriptedEvent(e);
    }
    void Tap(sf::Keyboard::Key code) {
        Key(code, true);
        Key(code, false);
        Frame();
    }
    void PadConnect() {
        sf::Event e{};
        e.type = sf::Event::JoystickConnected;
        e.joystickConnect.joystickId = 0;
        core::PushScriptedEvent(e);
    }
    void PadButton(unsigned button, bool down = true) {
        sf::Event e{};
        e.type = down ? sf::Event::JoystickButtonPressed : sf::Event::JoystickButtonReleased;
        e.joystickButton = {0, button};
        core::PushScriptedEvent(e);
    }
    void PadAxis(sf::Joystick::Axis axis, float position) {
        sf::Event e{};
        e.type = sf::Event::JoystickMoved;
        e.joystickMove = {0, axis, position};
        core::PushScriptedEvent(e);
    }
    void Close() {
        sf::Event e{};
        e.type = sf::Event::Closed;
        core::PushScriptedEvent(e);
    }

    // What the window would show of the current state (drawn now, not shown).
    sf::Image Picture() {
        app::DrawCurrentFrame(app_);
        sf::Image image;
        if (!app_.window) return image;
        sf::Texture texture;
        if (!texture.create(app_.window->getSize().x, app_.window->getSize().y)) return image;
        texture.update(*app_.window);
        return texture.copyToImage();
    }

    bool IsOpen() const { return app_.window && app_.window->isOpen(); }
    app::AppWindow& App() { return app_; }

private:
    void MouseButton(sf::Event::EventType type, sf::Mouse::Button button) {
        sf::Event e{};
        e.type = type;
        e.mouseButton = {button, pointer_.x, pointer_.y};
        core::PushScriptedEvent(e);
    }

    app::AppWindow app_;
    sf::Vector2i pointer_{};
};

}  // namespace vktest
