#include "app/App.hpp"

#include "app/Events.hpp"
#include "app/Game.hpp"
#include "core/Input.hpp"
#include "core/Letterbox.hpp"
#include "ui/MainMenu.hpp"
#include "ui/SettingsScreen.hpp"

#include <cstdio>

namespace app {

namespace {

struct AppState {
    SceneState sceneState = SceneState::NONE;
    AppWindow* app = nullptr;  // the entry point's record, for ChangeScene
};

AppState state;

void UpdateScene(AppWindow& app, float dt) {
    switch (state.sceneState) {
        case SceneState::MENU:
            // the main menu and the credits have no per-frame update
            if (menuScreen == MenuScreen::SETTINGS) ui::UpdateSettingsScreen();
            break;
        case SceneState::GAME: UpdateGame(*app.window, dt); break;
        case SceneState::NONE: break;
    }
}

void DrawScene(AppWindow& app) {
    switch (state.sceneState) {
        case SceneState::MENU: ui::DrawMenu(*app.window); break;
        case SceneState::GAME: DrawGame(*app.window); break;
        case SceneState::NONE: break;
    }
}

}  // namespace

SceneState GetSceneState() { return state.sceneState; }

sf::RenderWindow* GetRenderWindow() {
    if (!state.app || !state.app->window) return nullptr;
    return &*state.app->window;
}

sf::VideoMode ChooseVideoMode(int style) {
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    // fullscreen takes the screen as it is; the letterbox fits the picture in
    if (style == kFullscreenStyle) return sf::VideoMode(desktop.width, desktop.height, kWindowBitsPerPixel);
    const sf::Vector2u size = core::FitWindowSize({desktop.width, desktop.height});
    return sf::VideoMode(size.x, size.y, kWindowBitsPerPixel);
}

void RecreateWindow(AppWindow& app) {
    app.clock.emplace();
    app.window.emplace(ChooseVideoMode(app.style), kWindowTitle, static_cast<sf::Uint32>(app.style));
    core::SetWindowSize(app.window->getSize());
    app.window->setFramerateLimit(app.unthrottled ? 0 : kFrameRateLimit);
    app.window->setKeyRepeatEnabled(false);
    app.window->setVerticalSyncEnabled(!app.unthrottled);
    // a missing icon leaves the desktop's default one; nothing else depends on it
    sf::Image icon;
    if (icon.loadFromFile(kWindowIconPath)) {
        app.window->setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    }
    core::SetInputWindow(&*app.window);
}

void ChangeScene(SceneState next) {
    switch (state.sceneState) {
        case SceneState::MENU: ui::CleanupMenu(); break;
        case SceneState::GAME: CleanupGame(); break;
        case SceneState::NONE: break;
    }
    state.sceneState = next;
    switch (next) {
        case SceneState::MENU: ui::LoadMenu(); break;
        case SceneState::GAME:
            if (state.app && state.app->window) LoadGame(*state.app->window);
            break;
        case SceneState::NONE: break;
    }
}

void ClearWindow(sf::RenderWindow& window) {
    if (!core::IsLetterboxed()) {
        window.clear(kClearColor);
        return;
    }
    // black bars, the usual colour under the picture
    window.clear(sf::Color::Black);
    sf::RectangleShape picture({static_cast<float>(core::kDesignWidthPx), static_cast<float>(core::kDesignHeightPx)});
    picture.setFillColor(kClearColor);
    const sf::View previous = window.getView();
    window.setView(core::DesignView());
    window.draw(picture);
    window.setView(previous);
}

float ClampFrameTime(float dt) { return dt > kMaxFrameTime ? kStandInFrameTime : dt; }

void StartUp(AppWindow& app) {
    state.app = &app;
    app.style = kWindowedStyle;
    RecreateWindow(app);
    ChangeScene(SceneState::MENU);
    core::UpdatePadState();
    if (core::IsPadConnected())
        std::printf("gamepad %d connected type %s\n", 0, core::GetPadName().c_str());
    else
        std::printf("gamepad %d not connected\n", 0);
}

float RunFrame(AppWindow& app, std::optional<float> fixedDt,
               const std::function<void(sf::RenderWindow&)>& beforeDisplay) {
    HandleEvents(app);
    if (core::IsPadConnected()) core::UpdatePadState();
    const float measured = app.clock ? app.clock->restart().asSeconds() : 0.f;
    const float dt = ClampFrameTime(fixedDt ? *fixedDt : measured);
    // a window closed by this frame's events is not drawn again
    if (!app.window || !app.window->isOpen()) return dt;
    UpdateScene(app, dt);
    if (!app.window || !app.window->isOpen()) return dt;
    ClearWindow(*app.window);
    DrawScene(app);
    if (beforeDisplay) beforeDisplay(*app.window);
    app.window->display();
    return dt;
}

void ShutDown(AppWindow& app) {
    app.clock.reset();
    core::SetInputWindow(nullptr);
    app.window.reset();
    // the game scene's cleanup touches no window
    switch (state.sceneState) {
        case SceneState::MENU: ui::CleanupMenu(); break;
        case SceneState::GAME: CleanupGame(); break;
        case SceneState::NONE: break;
    }
    state.sceneState = SceneState::NONE;
    state.app = nullptr;
}

}  // namespace app
