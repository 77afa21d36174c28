#pragma once
// The credits screen of the menu scene (app::MenuScreen::CREDITS), drawn by
// the main menu into its canvas.
#include <SFML/Graphics.hpp>

namespace ui {

void LoadCreditsScreen();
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
