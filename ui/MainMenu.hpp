#pragma once
// The menu scene's main screen: background, the two title words, PLAY,
// SETTINGS, CREDITS and QUIT with the selector arrows. The settings screen
// and the credits are shown in its place by ui::menuScreen. What a click or
// a pad button does with the buttons is decided by the event dispatch
// (app/Events.cpp); this module keeps the buttons, their hovered flags, the
// selection index and the arrows.
#include <SFML/Graphics.hpp>

namespace ui {

enum class MainMenuButton : int { PLAY = 0, SETTINGS = 1, CREDITS = 2, QUIT = 3 };
inline constexpr int kMainMenuButtonCount = 4;

void LoadMenu();
void CreateMainMenuButtons();
void OnMenuMouseMoved(sf::Vector2f position);
void DrawMenu(sf::RenderWindow& window);
// Once a frame in the menu scene: keeps the screen's theme playing.
void UpdateMenuMusic();
void CleanupMenu();

bool IsMenuLoaded();
// False when the menu is not loaded or the index is out of range.
bool IsMenuButtonHovered(int index);
int GetMenuSelected();
// Pad navigation: selects the button (clamped to 0..3) and places the arrows on it.
void SelectMenuButton(int index);
// Arrow positions and a button's label bounds (tests, trace).
sf::Vector2f GetMenuLeftArrowPosition();
sf::Vector2f GetMenuRightArrowPosition();
sf::FloatRect GetMenuButtonLabelBounds(int index);
sf::Vector2f GetMenuButtonCentre(int index);

}  // namespace ui
