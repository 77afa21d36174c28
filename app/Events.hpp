#pragma once
// Routing of window events by scene, sub-screen (ui::menuScreen) and the game
// scene's overlay flags (core::overlayFlags).
#include "app/App.hpp"
#include "core/SceneFlags.hpp"
#include "ui/Console.hpp"
#include "ui/MenuScreen.hpp"

#include <SFML/Window/Event.hpp>

#include <array>

namespace app {

void ClearOverlayFlags();
// None of console, pause, panel, minimap, checkpoint menu, shop, blacksmith menu is open.
bool IsFreePlay();
// The minimap's load; the world freezes under it (M, pad button 6, TELEPORT).
void OpenMinimap();

// Polls (through core::PollEvent) and routes every pending event.
void HandleEvents(AppWindow& app);
// Routes one event as HandleEvents does.
void HandleEvent(AppWindow& app, const sf::Event& event);

// Destroys the clock and window, flips `style` between 7 and 8, RecreateWindow.
void ToggleFullscreen(AppWindow& app);

// The game scene's handlers.
void OnGameKeyPressed(const sf::Event& event);
void OnGameMouseMoved(const sf::Event& event);
void OnGameMouseButton(const sf::Event& event);
void OnGamePadButton(const sf::Event& event);
void OnGamePadMoved(const sf::Event& event);

// The joystick axis numbers the routes read (sf::Joystick::Axis values).
inline constexpr int kPadAxisY = 1;
inline constexpr int kPadAxisZ = 2;
inline constexpr int kPadAxisHatVertical = 7;

}  // namespace app
