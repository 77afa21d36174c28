#pragma once
// The settings screen: two pages (SOUND with three volume sliders, BINDING
// with nine key buttons), the tabs and OK, CANCEL, APPLY, RETURN, and the
// square beside APPLY that is green when nothing is pending and red after a
// change. Shown in the menu scene and inside the pause; it draws into the
// render target its caller hands over.
//
// Changes act in memory at once (core::soundSettings, core::keyBindings); only
// APPLY and OK write the files, CANCEL and RETURN read them back.
#include "core/Factories.hpp"

#include <SFML/Graphics.hpp>

#include <array>
#include <memory>

namespace ui {

enum class SettingsPage : int { SETTINGS_PAGE_SOUND = 0, SETTINGS_PAGE_BINDING = 1 };

enum class SettingsButton : int { SOUND_TAB = 0, BINDING_TAB = 1, OK = 2, CANCEL = 3, APPLY = 4, RETURN = 5 };
inline constexpr int kSettingsButtonCount = 6;

struct BindingRow {
    core::Button button;
    bool isWaitingForKey = false;
};

struct SettingsScreen {
    std::unique_ptr<sf::Font> font;
    sf::Text title;
    sf::RectangleShape backdrop;
    std::array<core::Button, kSettingsButtonCount> buttons;
    sf::RectangleShape changesIndicator;
    std::unique_ptr<sf::Texture> tabMarkerTexture;
    sf::Sprite tabMarker;
    std::array<sf::Text, 3> volumeLabels;
    std::array<core::Slider, 3> sliders;
    std::array<sf::Text, 3> percentTexts;
    std::unique_ptr<sf::Texture> fillerTexture;
    std::unique_ptr<sf::Texture> barTexture;
    std::unique_ptr<sf::Texture> knobTexture;
    std::array<sf::Text, 9> bindingLabels;
    std::array<BindingRow, 9> bindingRows;
    // Shown after APPLY or OK could not write a file (the old file is kept),
    // until the next write succeeds or the screen closes.
    sf::Text writeError;
    bool showWriteError = false;
};

SettingsPage GetSettingsPage();
// Back to the SOUND page (done whenever ui::menuScreen becomes SETTINGS).
void ResetSettingsPage();

void LoadSettingsScreen();
void CreateSoundPage();
void CreateBindingPage();
void CreateSettingsButtons();
void OnSettingsKeyPressed(const sf::Event& event);
void OnSettingsMouseMoved(sf::Vector2f position);
void OnSettingsMouseButton(const sf::Event& event);
void DragSoundSliders(sf::Vector2f position);
void UpdateSettingsScreen();
void RevertSettings();
void DrawSettingsScreen(sf::RenderTarget& target);
// Safe when the screen is not loaded; saves and reverts nothing.
void CleanupSettingsScreen();

// Null while the screen is not loaded (tests, trace, the pause menu).
const SettingsScreen* GetSettingsScreen();
// True while any binding row waits for a key.
bool IsWaitingForKey();
// Ends every row's capture (the pause menu's placement does it).
void StopKeyCapture();

}  // namespace ui
