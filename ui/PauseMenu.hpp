#pragma once
// The pause menu of the game scene: "PAUSE" over RESUME, SETTINGS and MAIN
// MENU, composed in its own 1920 x 1080 canvas that is cleared to a
// half-transparent black every frame, so the frozen game shows dimmed behind
// it. With ui::menuScreen at SETTINGS the same canvas shows the settings
// screen instead of the buttons.
//
// The module keeps the pictures, the hovered flags and the selection. What a
// click or a pad button does with them is decided by the event dispatch
// (app/Events.cpp), RESUME by the game update (UpdatePauseMenu below).
#include "core/Factories.hpp"

#include <SFML/Graphics.hpp>

#include <array>
#include <memory>

namespace ui {

enum class PauseButton : int { RESUME = 0, SETTINGS = 1, MAIN_MENU = 2 };
inline constexpr int kPauseButtonCount = 3;

struct PauseMenu {
    core::ScreenCanvas canvas;  // canvas and canvasSprite; the sprite is moved over the game view
    std::unique_ptr<sf::Font> font;
    sf::RectangleShape backdrop;
    sf::Text title;
    std::array<core::Button, kPauseButtonCount> buttons;
    core::ButtonSelector selector;
    std::unique_ptr<sf::Texture> selectorRightTexture;
    std::unique_ptr<sf::Texture> selectorLeftTexture;
    // Set to RESUME by the load only: it survives closing and reopening.
    int selected = 0;
};

// Game load: builds everything, selection on RESUME.
void LoadPauseMenu();
// Game cleanup: releases everything (safe when not loaded).
void CleanupPauseMenu();

// Pointer moves while the pause is open (window pixels, used as they come:
// the canvas covers the whole view, so its pixels are the window's).
void OnPauseMouseMoved(sf::Vector2f position);
// Run by the pause's opening input in free play, also when the pause does not
// open: ends any key capture of the settings screen, goes back to the pause's
// own page and fits the canvas over the camera's view.
void PlacePauseMenu();
// Once a frame while the pause is open (the world is frozen): RESUME closes
// the pause while the left button is held over it, or while pad button 0 is
// held with RESUME selected; on the settings page the settings update runs.
void UpdatePauseMenu();
// Composes the canvas and draws its sprite in the window's current view.
void DrawPauseMenu(sf::RenderTarget& window);

// Pad navigation: selects the entry (clamped to 0..2) and frames it.
void SelectPauseButton(int index);

bool IsPauseMenuLoaded();
// False when not loaded or the index is out of range.
bool IsPauseButtonHovered(int index);
int GetPauseSelected();
// Null while not loaded (tests, trace).
const PauseMenu* GetPauseMenu();

}  // namespace ui
