#include "app/Events.hpp"

#include "core/Input.hpp"
#include "core/SoundBank.hpp"
#include "objects/Chests.hpp"
#include "objects/Shop.hpp"
#include "objects/Statues.hpp"
#include "player/Player.hpp"
#include "ui/Console.hpp"
#include "ui/Credits.hpp"
#include "ui/MainMenu.hpp"
#include "ui/Minimap.hpp"
#include "ui/PauseMenu.hpp"
#include "ui/SettingsFiles.hpp"
#include "ui/SettingsScreen.hpp"
#include "world/Camera.hpp"

#include <cstdio>

namespace app {

namespace {

constexpr int kPadButtonConfirm = core::kPadButtonJump;
constexpr int kLastMainMenuIndex = 3;

// ---------------------------------------------------------------------------
// Routes into the game scene's modules. Each is the one call point for its
// module: the pause menu, console, minimap, checkpoint menu, explanation
// panel, blacksmith menu and shop, and the hero's mouse and pad controls.
// Until a module exists its route does nothing.
// ---------------------------------------------------------------------------

// Debug console: the typed command line on each key (with &isConsoleOpen).
void RouteConsoleKey(const sf::Event& event) { ui::RunConsoleCommand(event, core::overlayFlags.isConsoleOpen); }
// Debug console: its text shows `consoleLine` after every typed character.
void RouteConsoleShowLine() { ui::ShowConsoleLine(); }
// Pause menu: hover of its buttons at the pixel position.
void RoutePauseMouseMoved(sf::Vector2i pixel) {
    ui::OnPauseMouseMoved({static_cast<float>(pixel.x), static_cast<float>(pixel.y)});
}
// Pause menu: placement (menuScreen = MAIN, picture at the view's centre).
void RoutePlacePauseMenu() { ui::PlacePauseMenu(); }
// Pause menu: SETTINGS shows the settings screen in the pause's canvas.
void OpenPauseSettings() {
    ui::menuScreen = ui::MenuScreen::SETTINGS;
    ui::ResetSettingsPage();
    ui::LoadSettingsScreen();
}
// Pause menu: MAIN MENU leaves the game scene (the pause goes with it).
void LeaveToMainMenu() {
    core::overlayFlags.isGameFrozen = false;
    ChangeScene(SceneState::MENU);
}
// Pause menu, main page, left click: hovered SETTINGS / MAIN MENU act.
// RESUME is taken by the game update (it closes while the button is held).
void RoutePauseMouseButton(const sf::Event&) {
    if (ui::IsPauseButtonHovered(static_cast<int>(ui::PauseButton::SETTINGS)) ||
        ui::IsPauseButtonHovered(static_cast<int>(ui::PauseButton::MAIN_MENU)))
        core::PlayEffect(core::Effect::MENU_CONFIRM);
    if (ui::IsPauseButtonHovered(static_cast<int>(ui::PauseButton::SETTINGS))) {
        OpenPauseSettings();
        return;
    }
    if (ui::IsPauseButtonHovered(static_cast<int>(ui::PauseButton::MAIN_MENU))) LeaveToMainMenu();
}
// Pause menu, main page, pad button 0: the selected entry acts.
void RoutePausePadConfirm() {
    if (!ui::IsPauseMenuLoaded()) return;
    switch (static_cast<ui::PauseButton>(ui::GetPauseSelected())) {
        case ui::PauseButton::SETTINGS: OpenPauseSettings(); break;
        case ui::PauseButton::MAIN_MENU: LeaveToMainMenu(); break;
        case ui::PauseButton::RESUME: break;  // taken by the game update
    }
}
// Pause menu, main page: hat navigation over the three entries.
void RoutePausePadMoved(const sf::Event& event) {
    if (!ui::IsPauseMenuLoaded()) return;
    const int selected = ui::GetPauseSelected();
    int next = selected;
    if (event.joystickMove.position < 0.f && selected < ui::kPauseButtonCount - 1) next = selected + 1;
    if (event.joystickMove.position > 0.f && selected > 0) next = selected - 1;
    if (next != selected) ui::SelectPauseButton(next);
}
// Explanation panel: a close request.
void RoutePanelClose() { objects::RequestAbilityPanelClose(); }
// Minimap: load (on M or pad button 6), its key handling, pointer and clicks.
void RouteMinimapLoad() { ui::LoadMinimap(); }
void RouteMinimapKey(const sf::Event& event) { ui::OnMinimapKeyPressed(event, core::overlayFlags.isMinimapOpen); }
void RouteMinimapMouseMoved(sf::Vector2i pixel) { ui::OnMinimapMouseMoved(pixel); }
void RouteMinimapMouseButton(const sf::Event& event) {
    ui::OnMinimapLeftClick({event.mouseButton.x, event.mouseButton.y});
}
// The pad's way out of the map: button 6 again.
void RouteMinimapPadButton(const sf::Event& event) {
    if (event.joystickButton.joystickId == core::kGamePad)
        ui::OnMinimapPadButton(event.joystickButton.button, core::overlayFlags.isMinimapOpen);
}
// Checkpoint menu: on screen (its isOpen, also while closing), close request,
// pointer, clicks and pad.
bool RouteIsCheckpointMenuOnScreen() { return objects::IsCheckpointMenuOnScreen(); }
void RouteCheckpointMenuClose() { objects::RequestCheckpointMenuClose(); }
void RouteCheckpointMouseMoved(sf::Vector2i pixel) {
    objects::OnCheckpointMouseMoved(objects::WindowPixelToWorld(world::camera.view, pixel));
}
void RouteCheckpointMouseButton(const sf::Event&) { objects::OnCheckpointLeftClick(); }
void RouteCheckpointPadConfirm() { objects::OnCheckpointPadConfirm(); }
void RouteCheckpointPadMoved(const sf::Event& event) {
    if (event.joystickMove.joystickId == core::kGamePad) objects::OnCheckpointPadMoved(event.joystickMove.position);
}
// Blacksmith menu and shop.
bool RouteIsBlacksmithMenuOpening() { return objects::IsBlacksmithMenuOpening(); }
void RouteBlacksmithMenuClose() { objects::RequestBlacksmithMenuClose(); }
void RouteBlacksmithMouseMoved(sf::Vector2i pixel) {
    objects::OnBlacksmithMouseMoved(objects::WindowPixelToWorld(world::camera.view, pixel));
}
void RouteBlacksmithMouseButton(const sf::Event&) { objects::OnBlacksmithLeftClick(core::overlayFlags.isShopOpen); }
void RouteBlacksmithPadConfirm() { objects::OnBlacksmithPadConfirm(core::overlayFlags.isShopOpen); }
void RouteBlacksmithPadMoved(const sf::Event& event) {
    if (event.joystickMove.joystickId == core::kGamePad) objects::OnBlacksmithPadMoved(event.joystickMove.position);
}
void RouteShopClose() { objects::CloseShop(); }
void RouteShopMouseMoved(sf::Vector2i pixel) {
    objects::OnShopMouseMoved({static_cast<float>(pixel.x), static_cast<float>(pixel.y)});
}
void RouteShopPurchases(const sf::Event&) {
    if (player::IsPlayerLoaded()) objects::ShopPurchases(player::GetPlayer());
}
// Interaction with statues, levers, chests and the blacksmith.
void RouteHandleInteraction() { objects::HandleInteraction(); }
// The hero: its key presses (parry, dash, jump, heal, cloud creation), and
// its mouse and pad controls (attacks, parry, jump, dash, heal, cloud).
void RoutePlayerKeyPressed(const sf::Event& event) { player::OnPlayerKeyPressed(event.key.code); }
void RouteHeroMouseButton(const sf::Event& event) { player::OnPlayerMouseButton(event.mouseButton.button); }
void RouteHeroPadButton(const sf::Event& event) {
    if (event.joystickButton.joystickId == core::kGamePad) player::OnPlayerPadButton(event.joystickButton.button);
}
void RouteHeroPadMoved(const sf::Event& event) {
    if (event.joystickMove.joystickId == core::kGamePad)
        player::OnPlayerPadMoved(static_cast<int>(event.joystickMove.axis), event.joystickMove.position);
}

// ---------------------------------------------------------------------------

void OpenSettingsFromMenu() {
    ui::menuScreen = ui::MenuScreen::SETTINGS;
    ui::ResetSettingsPage();
    ui::LoadSettingsScreen();
}

// Carries out one main-menu button; returns false once the menu is gone.
void ActivateMenuButton(AppWindow& app, ui::MainMenuButton button) {
    core::PlayEffect(core::Effect::MENU_CONFIRM);
    switch (button) {
        case ui::MainMenuButton::PLAY:
            ChangeScene(SceneState::GAME);
            ui::menuScreen = ui::MenuScreen::MAIN;
            break;
        case ui::MainMenuButton::SETTINGS: OpenSettingsFromMenu(); break;
        case ui::MainMenuButton::CREDITS:
            ui::menuScreen = ui::MenuScreen::CREDITS;
            ui::LoadCreditsScreen();
            break;
        case ui::MainMenuButton::QUIT:
            if (app.window) app.window->close();
            break;
    }
}

void OnMenuMouseButton(AppWindow& app, const sf::Event& event) {
    switch (ui::menuScreen) {
        case ui::MenuScreen::MAIN:
            if (event.mouseButton.button != sf::Mouse::Left) return;
            for (int i = 0; i < ui::kMainMenuButtonCount; ++i) {
                // a button may have changed the scene: the others are gone then
                if (GetSceneState() != SceneState::MENU || ui::menuScreen != ui::MenuScreen::MAIN) return;
                if (ui::IsMenuButtonHovered(i)) ActivateMenuButton(app, static_cast<ui::MainMenuButton>(i));
            }
            break;
        case ui::MenuScreen::SETTINGS: ui::OnSettingsMouseButton(event); break;
        case ui::MenuScreen::CREDITS:
            if (ui::IsCreditsReturnHovered()) {
                core::PlayEffect(core::Effect::MENU_CONFIRM);
                ui::CleanupCreditsScreen();
                ui::menuScreen = ui::MenuScreen::MAIN;
            }
            break;
    }
}

void OnMenuPadButton(AppWindow& app, const sf::Event& event) {
    if (ui::menuScreen != ui::MenuScreen::MAIN || event.joystickButton.button != kPadButtonConfirm) return;
    if (!ui::IsMenuLoaded()) return;
    ActivateMenuButton(app, static_cast<ui::MainMenuButton>(ui::GetMenuSelected()));
}

void OnMenuPadMoved(const sf::Event& event) {
    if (ui::menuScreen != ui::MenuScreen::MAIN || event.joystickMove.axis != kPadAxisHatVertical) return;
    if (!ui::IsMenuLoaded()) return;
    const int selected = ui::GetMenuSelected();
    int next = selected;
    if (event.joystickMove.position < 0.f && selected < kLastMainMenuIndex) next = selected + 1;
    if (event.joystickMove.position > 0.f && selected > 0) next = selected - 1;
    if (next != selected) ui::SelectMenuButton(next);
}

void OnPadConnection(const sf::Event& event, bool connected) {
    if (event.joystickConnect.joystickId != core::kGamePad) return;
    core::UpdatePadState();
    if (connected)
        std::printf("gamepad %d connected type %s\n", 0, core::GetPadName().c_str());
    else
        std::printf("gamepad %d disconnected\n", 0);
}

// Escape or pad button 7 in free play.
void TryOpenPause() {
    if (ui::menuScreen == ui::MenuScreen::MAIN && !RouteIsCheckpointMenuOnScreen() && !RouteIsBlacksmithMenuOpening() &&
        !core::overlayFlags.isMinimapOpen && !core::overlayFlags.isShopOpen) {
        if (!core::overlayFlags.isPauseOpen) core::PlayEffect(core::Effect::PAUSE_OPEN);
        core::overlayFlags.isPauseOpen = true;
        core::overlayFlags.isGameFrozen = true;
    }
    RoutePlacePauseMenu();
}

void OnConsoleTextEntered(sf::Uint32 character) {
    const bool closed = ui::ApplyConsoleCharacter(ui::consoleLine, character, core::overlayFlags.isConsoleOpen);
    RouteConsoleShowLine();
    if (closed) player::SetPlayerControl(true);
}

}  // namespace

void OpenMinimap() {
    RouteMinimapLoad();
    core::overlayFlags.isMinimapOpen = true;
    core::overlayFlags.isGameFrozen = true;
}

void ClearOverlayFlags() { core::overlayFlags = core::OverlayFlags{}; }

bool IsFreePlay() {
    const core::OverlayFlags& f = core::overlayFlags;
    return !f.isConsoleOpen && !f.isPauseOpen && !f.isPanelOpen && !f.isMinimapOpen && !f.isCheckpointMenuOpen &&
           !f.isShopOpen && !f.isBlacksmithMenuOpen;
}

void ToggleFullscreen(AppWindow& app) {
    app.clock.reset();
    core::SetInputWindow(nullptr);
    app.window.reset();
    app.style = app.style == kWindowedStyle ? kFullscreenStyle : kWindowedStyle;
    RecreateWindow(app);
}

void OnGameKeyPressed(const sf::Event& event) {
    const core::OverlayFlags& f = core::overlayFlags;
    const int code = event.key.code;
    if (f.isConsoleOpen) {
        RouteConsoleKey(event);
        return;
    }
    if (f.isPauseOpen) {
        if (code == sf::Keyboard::Escape && ui::menuScreen == ui::MenuScreen::MAIN) {
            core::PlayEffect(core::Effect::PAUSE_CLOSE);
            core::overlayFlags.isPauseOpen = false;
        } else if (code == sf::Keyboard::Escape && ui::menuScreen == ui::MenuScreen::SETTINGS) {
            ui::menuScreen = ui::MenuScreen::MAIN;
            ui::ResetSettingsPage();
            ui::CleanupSettingsScreen();
        } else if (ui::menuScreen == ui::MenuScreen::SETTINGS) {
            ui::OnSettingsKeyPressed(event);
        }
        return;
    }
    if (f.isPanelOpen) {
        if (core::IsKeyHeld(core::keyBindings.jump)) RoutePanelClose();
        return;
    }
    if (f.isMinimapOpen) {
        RouteMinimapKey(event);
        return;
    }
    if (f.isCheckpointMenuOpen) {
        if (code == sf::Keyboard::Escape) RouteCheckpointMenuClose();
        return;
    }
    if (f.isShopOpen) {
        if (code == sf::Keyboard::Escape) {
            RouteShopClose();
            core::overlayFlags.isShopOpen = false;
        }
        return;
    }
    if (f.isBlacksmithMenuOpen) {
        if (code == sf::Keyboard::Escape) RouteBlacksmithMenuClose();
        return;
    }
    // free play
    if (core::IsKeyHeld(core::keyBindings.interact) || core::IsPadButtonHeld(core::kPadButtonInteract)) {
        RouteHandleInteraction();
        return;
    }
    switch (code) {
        case sf::Keyboard::M: OpenMinimap(); break;
        case sf::Keyboard::Escape: TryOpenPause(); break;
        case sf::Keyboard::Home: core::showHitboxes = !core::showHitboxes; break;
        case sf::Keyboard::F1:
            core::overlayFlags.isConsoleOpen = true;
            core::overlayFlags.isGameFrozen = true;
            break;
        default: break;
    }
    RoutePlayerKeyPressed(event);
}

void OnGameMouseMoved(const sf::Event& event) {
    const sf::Vector2i pixel(event.mouseMove.x, event.mouseMove.y);
    if (core::overlayFlags.isPauseOpen) RoutePauseMouseMoved(pixel);
    if (core::overlayFlags.isCheckpointMenuOpen) RouteCheckpointMouseMoved(pixel);
    // the shop's veil covers the blacksmith menu: its buttons wait under it
    if (core::overlayFlags.isBlacksmithMenuOpen && !core::overlayFlags.isShopOpen) RouteBlacksmithMouseMoved(pixel);
    if (core::overlayFlags.isMinimapOpen) RouteMinimapMouseMoved(pixel);
    if (core::overlayFlags.isShopOpen) RouteShopMouseMoved(pixel);
}

void OnGameMouseButton(const sf::Event& event) {
    const bool left = event.mouseButton.button == sf::Mouse::Left;
    RouteHeroMouseButton(event);  // checks controlEnabled itself
    if (core::overlayFlags.isPauseOpen) {
        if (ui::menuScreen == ui::MenuScreen::MAIN && left) RoutePauseMouseButton(event);
        else if (ui::menuScreen == ui::MenuScreen::SETTINGS) ui::OnSettingsMouseButton(event);
    }
    if (core::overlayFlags.isCheckpointMenuOpen && left) RouteCheckpointMouseButton(event);
    if (core::overlayFlags.isBlacksmithMenuOpen && !core::overlayFlags.isShopOpen && left) RouteBlacksmithMouseButton(event);
    if (core::overlayFlags.isMinimapOpen && left) RouteMinimapMouseButton(event);
    if (core::overlayFlags.isShopOpen && left) RouteShopPurchases(event);
}

void OnGamePadButton(const sf::Event& event) {
    const unsigned button = event.joystickButton.button;
    if (core::overlayFlags.isPauseOpen) {
        if (ui::menuScreen == ui::MenuScreen::MAIN && button == kPadButtonConfirm) RoutePausePadConfirm();
        return;
    }
    if (core::overlayFlags.isPanelOpen) {
        if (button == kPadButtonConfirm) RoutePanelClose();
        return;
    }
    if (core::overlayFlags.isCheckpointMenuOpen) {
        if (button == kPadButtonConfirm) RouteCheckpointPadConfirm();
        return;
    }
    if (core::overlayFlags.isBlacksmithMenuOpen && !core::overlayFlags.isShopOpen) {
        if (button == kPadButtonConfirm) RouteBlacksmithPadConfirm();
        return;
    }
    if (core::overlayFlags.isMinimapOpen) {
        RouteMinimapPadButton(event);
        return;
    }
    // The console and the shop take no pad buttons, and nothing under them
    // may act: interaction, minimap, pause and the hero belong to free play.
    if (!IsFreePlay()) return;
    if (button == core::kPadButtonInteract) RouteHandleInteraction();
    if (button == core::kPadButtonMinimap) OpenMinimap();
    if (button == core::kPadButtonPause) TryOpenPause();
    RouteHeroPadButton(event);
}

void OnGamePadMoved(const sf::Event& event) {
    const bool hat = event.joystickMove.axis == kPadAxisHatVertical;
    if (core::overlayFlags.isPauseOpen && ui::menuScreen == ui::MenuScreen::MAIN) {
        if (hat) RoutePausePadMoved(event);
        return;
    }
    if (core::overlayFlags.isCheckpointMenuOpen && ui::menuScreen == ui::MenuScreen::MAIN) {
        if (hat) RouteCheckpointPadMoved(event);
        return;
    }
    if (core::overlayFlags.isBlacksmithMenuOpen && !core::overlayFlags.isShopOpen) {
        if (hat) RouteBlacksmithPadMoved(event);
        return;
    }
    // Any other open screen (the pause's settings page, the shop, the
    // console, the map, the panel) holds the hero's hat and triggers too.
    if (!IsFreePlay()) return;
    RouteHeroPadMoved(event);
}

void HandleEvent(AppWindow& app, const sf::Event& event) {
    const SceneState scene = GetSceneState();
    switch (event.type) {
        case sf::Event::Closed:
            if (app.window) app.window->close();
            break;
        case sf::Event::TextEntered:
            if (scene == SceneState::GAME && core::overlayFlags.isConsoleOpen) OnConsoleTextEntered(event.text.unicode);
            break;
        case sf::Event::KeyPressed:
            if (scene == SceneState::MENU) ui::OnSettingsKeyPressed(event);
            else if (scene == SceneState::GAME) OnGameKeyPressed(event);
            if (event.key.code == sf::Keyboard::F11) ToggleFullscreen(app);
            break;
        case sf::Event::MouseButtonPressed:
            if (scene == SceneState::MENU) OnMenuMouseButton(app, event);
            else if (scene == SceneState::GAME) OnGameMouseButton(event);
            break;
        case sf::Event::MouseMoved:
            if (scene == SceneState::MENU)
                ui::OnMenuMouseMoved(
                    {static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y)});
            else if (scene == SceneState::GAME) OnGameMouseMoved(event);
            break;
        case sf::Event::JoystickButtonPressed:
            if (scene == SceneState::MENU) OnMenuPadButton(app, event);
            else if (scene == SceneState::GAME) OnGamePadButton(event);
            break;
        case sf::Event::JoystickMoved:
            if (scene == SceneState::MENU) OnMenuPadMoved(event);
            else if (scene == SceneState::GAME) OnGamePadMoved(event);
            break;
        case sf::Event::JoystickConnected: OnPadConnection(event, true); break;
        case sf::Event::JoystickDisconnected: OnPadConnection(event, false); break;
        default: break;
    }
}

void HandleEvents(AppWindow& app) {
    sf::Event event;
    // the window may be replaced (F11) or closed while polling
    while (app.window && app.window->isOpen() && core::PollEvent(*app.window, event)) HandleEvent(app, event);
}

}  // namespace app
