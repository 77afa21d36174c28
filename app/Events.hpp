#pragma once
// Routing of window events by scene, sub-screen and the game scene's overlay
// flags. Owns `menuScreen` (shared by the main menu and the pause menu), the
// overlay flags of the game scene and the debug flag `showHitboxes`.
#include "app/App.hpp"

#include <SFML/Window/Event.hpp>

#include <array>

namespace app {

enum class MenuScreen : int { MAIN = 0, SETTINGS = 2, CREDITS = 3 };

// Which screen or panel of the game scene captures input. All cleared by
// LoadGame (ClearOverlayFlags).
struct OverlayFlags {
    bool isGameFrozen = false;  // the world does not update (recomputed by UpdateGame)
    bool isPauseOpen = false;
    bool isConsoleOpen = false;
    bool isCheckpointMenuOpen = false;
    bool isBlacksmithMenuOpen = false;
    bool isMinimapOpen = false;
    bool isShopOpen = false;
    bool isPanelOpen = false;
};

extern MenuScreen menuScreen;
extern OverlayFlags overlayFlags;
extern bool showHitboxes;  // debug drawing of collision, hit and attack boxes (Home, console)

// The debug console's input line: 255 characters and a terminating zero.
inline constexpr int kConsoleLineCapacity = 255;
struct ConsoleLine {
    std::array<char, kConsoleLineCapacity + 1> buffer{};
    int length = 0;
};
extern ConsoleLine consoleLine;

// One typed character of the open console: Enter (13) empties the line and
// closes the console, Backspace (8) removes the last character, 32..126 are
// appended while there is room; anything else is ignored. Returns true when
// the character closed the console.
bool ApplyConsoleCharacter(ConsoleLine& line, sf::Uint32 character, bool& isConsoleOpen);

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
