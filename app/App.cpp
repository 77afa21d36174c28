#include "app/App.hpp"

#include "app/Events.hpp"
#include "app/Game.hpp"
#include "core/Input.hpp"
#include "core/Letterbox.hpp"
#include "core/Memory.hpp"
#include "core/Present.hpp"
#include "core/Sound.hpp"
#include "core/SoundBank.hpp"
#include "hud/Hud.hpp"
#include "world/Room.hpp"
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
            // the main menu and the credits have no per-frame update but their music
            if (ui::menuScreen == ui::MenuScreen::SETTINGS) ui::UpdateSettingsScreen();
            ui::UpdateMenuMusic();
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

// What DrawScene leaves on the window besides the picture: its view.
void KeepViewOfSkippedDraw(AppWindow& app) {
    switch (state.sceneState) {
        case SceneState::MENU:
            // the design view DrawMenu sets first
            if (ui::IsMenuLoaded()) app.window->setView(core::DesignView());
            break;
        case SceneState::GAME: KeepViewWithoutDrawing(*app.window); break;
        case SceneState::NONE: break;
    }
}

}  // namespace

SceneState GetSceneState() { return state.sceneState; }

sf::RenderWindow* GetRenderWindow() {
    if (!state.app || !state.app->window) return nullptr;
    return &*state.app->window;
}

sf::VideoMode ChooseVideoMode(int style, const std::optional<sf::Vector2u>& windowedSize) {
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    // fullscreen takes the screen as it is; the letterbox fits the picture in
    if (style == kFullscreenStyle) return sf::VideoMode(desktop.width, desktop.height, kWindowBitsPerPixel);
    if (windowedSize) return sf::VideoMode(windowedSize->x, windowedSize->y, kWindowBitsPerPixel);
    const sf::Vector2u size = core::FitWindowSize({desktop.width, desktop.height});
    return sf::VideoMode(size.x, size.y, kWindowBitsPerPixel);
}

void RecreateWindow(AppWindow& app) {
    app.clock.emplace();
    app.window.emplace(ChooseVideoMode(app.style, app.windowedSize), kWindowTitle, static_cast<sf::Uint32>(app.style));
    core::SetWindowSize(app.window->getSize());
    app.window->setFramerateLimit(app.unthrottled ? 0 : kFrameRateLimit);
    app.window->setKeyRepeatEnabled(false);
    app.window->setVerticalSyncEnabled(!app.unthrottled);
    if (app.headless) app.window->setVisible(false);
    // a missing icon leaves the desktop's default one; nothing else depends on it
    sf::Image icon;
    if (icon.loadFromFile(kWindowIconPath)) {
        app.window->setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    }
    core::SetInputWindow(&*app.window);
    // what a canvas kept from the last window is not trusted with the new one
    hud::InvalidateHudCanvas();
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
    // the scene left behind is free now; do not keep its pages
    core::ReturnFreeMemory();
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
    core::KeepLargeBlocksApart();
    app.style = kWindowedStyle;
    core::SetPresenting(!app.headless);
    RecreateWindow(app);
    core::LoadSoundBank(world::assetRoot);
    ChangeScene(SceneState::MENU);
    core::UpdatePadState();
    if (core::IsPadConnected())
        std::printf("gamepad %d connected type %s\n", 0, core::GetPadName().c_str());
    else
        std::printf("gamepad %d not connected\n", 0);
}

float RunFrame(AppWindow& app, std::optional<float> fixedDt,
               const std::function<void(sf::RenderWindow&)>& beforeDisplay) {
    core::ClearStartedSounds();  // the log then holds this frame's sounds
    HandleEvents(app);
    if (core::IsPadConnected()) core::UpdatePadState();
    const float measured = app.clock ? app.clock->restart().asSeconds() : 0.f;
    const float dt = ClampFrameTime(fixedDt ? *fixedDt : measured);
    // a window closed by this frame's events is not drawn again
    if (!app.window || !app.window->isOpen()) return dt;
    UpdateScene(app, dt);
    // every playing sound follows the volume settings as they stand now
    core::ApplySoundVolumes();
    core::UpdateSoundBank();
    if (!app.window || !app.window->isOpen()) return dt;
    // drawing changes nothing the update reads, so a headless frame without a
    // screenshot stops here, leaving the window's view as a drawn one would
    if (app.headless && !beforeDisplay) {
        KeepViewOfSkippedDraw(app);
        return dt;
    }
    DrawCurrentFrame(app);
    if (beforeDisplay) beforeDisplay(*app.window);
    app.window->display();
    return dt;
}

void DrawCurrentFrame(AppWindow& app) {
    if (!app.window || !app.window->isOpen()) return;
    ClearWindow(*app.window);
    DrawScene(app);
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
    core::CleanupSoundBank();
    state.app = nullptr;
    core::SetPresenting(true);
}

}  // namespace app
