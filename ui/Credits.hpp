#pragma once
// The credits screen of the menu scene (ui::MenuScreen::CREDITS), drawn by
// the main menu into its canvas.
#include <SFML/Graphics.hpp>

#include <optional>
#include <string>

namespace ui {

// What a run to the ending cost: shown by the credits that follow it.
struct PlayStatistics {
    float playTime = 0.f;    // s in the game scene, the pause menu excluded
    int deaths = 0;          // respawns at a checkpoint
    int coinsCollected = 0;  // money the slain enemies paid
};

// The credits of the main menu's CREDITS button.
void LoadCreditsScreen();
// The credits after the ending: the same screen with the run's statistics.
void LoadCreditsScreen(const PlayStatistics& statistics);
// The statistics the open credits show (none from the main menu's button).
std::optional<PlayStatistics> GetCreditsStatistics();
// "Play time 1:02:03   Deaths 4   Coins 480" (hours only when there are any).
std::string FormatPlayStatistics(const PlayStatistics& statistics);
// Safe when nothing is built.
void CleanupCreditsScreen();
bool IsCreditsLoaded();

// The RETURN button's hover (kept by the main menu's pointer handling).
void UpdateCreditsHover(sf::Vector2f position);
bool IsCreditsReturnHovered();
sf::Vector2f GetCreditsReturnCentre();

// Backdrop, title, RETURN, both columns, the font credit, the two logos.
void DrawCreditsScreen(sf::RenderTarget& target);

}  // namespace ui
