/*
 * Owns the menu scene's font, images, buttons and two music themes in one optional object, and
 * uses the global menuScreen to decide which screen gets the pointer, the drawing and the music.
 * LoadMenu builds it all and starts the theme of the current screen; CleanupMenu also closes the
 * settings and credits screens. Each draw composes the background and the current screen on a
 * canvas, then puts that canvas in the window. Mouse hover and SelectMenuButton share one
 * selection index and one pair of arrows.
 */
#include "ui/MainMenu.hpp"

#include "ui/MenuScreen.hpp"
#include "core/Factories.hpp"
#include "core/Letterbox.hpp"
#include "core/Sound.hpp"
#include "ui/Credits.hpp"
#include "ui/SettingsFiles.hpp"
#include "ui/SettingsScreen.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>

namespace ui {

// Neither LoadMenu nor CleanupMenu changes this, so a caller can choose the opening screen before
// the menu is loaded.
MenuScreen menuScreen = MenuScreen::MAIN;

namespace {

constexpr const char* kFontPath = "Assets/Fonts/alagard.ttf";
constexpr const char* kBackgroundPath = "Assets/Sprites/Menu/GameMenu.png";
constexpr const char* kSelectorRightPath = "Assets/Sprites/Menu/ButtonSelectorRight.png";
constexpr const char* kSelectorLeftPath = "Assets/Sprites/Menu/ButtonSelectorLeft.png";

constexpr const char* kMenuThemePath = "Assets/Sounds/MUSIC/Menu_Theme.wav";
constexpr const char* kCreditsThemePath = "Assets/Sounds/MUSIC/Credits_Theme.wav";
constexpr float kThemeVolume = 100.f;  // percent, like the biome music

constexpr unsigned kTitleSize = 198;
// An x of 0 keeps both words starting at x 72 although their widths differ.
const sf::Vector2f kTitleOrigin{0.f, 0.8f};
const std::array<const char*, 2> kTitleWords = {"Vaelor", "Keth"};
const std::array<sf::Vector2f, 2> kTitlePositions = {sf::Vector2f{72.f, 135.f}, sf::Vector2f{72.f, 297.f}};

struct ButtonLayout {
    const char* label;
    sf::Vector2f position;
    sf::Vector2f size;
    unsigned characterSize;
};
// The rows must follow the values of MainMenuButton, because the row number is also the index into
// the buttons and the value of the selection. The array's size is fixed by kMainMenuButtonCount: a
// missing row would compile and leave a null label.
const std::array<ButtonLayout, kMainMenuButtonCount> kButtonLayout = {{
    {"PLAY", {240.f, 594.f}, {288.f, 91.8f}, 81},
    {"SETTINGS", {240.f, 702.f}, {288.f, 37.8f}, 36},
    {"CREDITS", {240.f, 783.f}, {288.f, 37.8f}, 36},
    {"QUIT", {240.f, 864.f}, {288.f, 37.8f}, 36},
}};
const sf::Vector2f kSelectorScale{1.5f, 1.5f};

// Texts and sprites keep plain pointers to the font and textures owned here, so these must stay
// loaded for as long as the menu is drawn.
struct MainMenu {
    std::unique_ptr<sf::Font> font;
    core::ScreenCanvas canvas;
    std::unique_ptr<sf::Texture> backgroundTexture;
    sf::Sprite backgroundSprite;
    std::array<sf::Text, 2> titleTexts;
    std::array<core::Button, kMainMenuButtonCount> buttons;
    core::ButtonSelector selector;
    std::unique_ptr<sf::Texture> selectorRightTexture;
    std::unique_ptr<sf::Texture> selectorLeftTexture;
    // The button last hovered or selected by SelectMenuButton. It stays when the pointer leaves
    // the buttons, so it can name one whose hover flag is false.
    int selected = 0;
    core::SoundArray menuTheme;     // the main menu and the settings screen
    core::SoundArray creditsTheme;  // the credits, also after the ending
};

// Empty while the menu is not loaded.
std::optional<MainMenu> menu;

// Must pass before an outside index is cast to std::size_t, where -1 would become a huge number.
bool IsButtonIndex(int index) { return index >= 0 && index < kMainMenuButtonCount; }

// The credits have their own theme; every other screen of the menu shares the menu's.
core::SoundArray& WantedTheme() {
    // Reads the menu without testing it, so callers make sure that it is loaded.
    return ui::menuScreen == ui::MenuScreen::CREDITS ? menu->creditsTheme : menu->menuTheme;
}

}  // namespace

void CreateMainMenuButtons() {
    // The font must be loaded as well, which is why LoadMenu calls this only after LoadFont. A
    // later call rewrites the same texts and buttons but leaves the selection and the arrows
    // alone.
    if (!menu) return;
    for (std::size_t i = 0; i < kTitleWords.size(); ++i)
        core::CreateText(menu->titleTexts[i], menu->font.get(), kTitleWords[i], kTitlePositions[i], kTitleSize,
                         kTitleOrigin, sf::Color::White);
    for (int i = 0; i < kMainMenuButtonCount; ++i) {
        const ButtonLayout& layout = kButtonLayout[static_cast<std::size_t>(i)];
        core::CreateLeftTextButton(menu->buttons[static_cast<std::size_t>(i)], layout.size, menu->font.get(),
                                   layout.label, layout.characterSize, sf::Color::White, sf::Color::Transparent,
                                   layout.position);
    }
}

void LoadMenu() {
    std::printf("Load Menu\n");
    // Replaces a menu that is still loaded, so hover flags and selection start afresh.
    menu.emplace();
    menu->font = core::LoadFont(kFontPath);
    core::CreateScreenCanvas(menu->canvas);
    menu->backgroundTexture = core::LoadTexture(kBackgroundPath);
    core::CreateSprite(menu->backgroundSprite, menu->backgroundTexture.get(), {0.f, 0.f}, {}, {0.f, 0.f},
                       {1.f, 1.f});
    CreateMainMenuButtons();
    LoadKeyBindings();
    LoadSoundSettings();
    core::LoadSoundArray(menu->menuTheme, kMenuThemePath, kThemeVolume, true, core::SoundType::SOUND_MUSIC, false);
    core::LoadSoundArray(menu->creditsTheme, kCreditsThemePath, kThemeVolume, true, core::SoundType::SOUND_MUSIC,
                         false);
    // at once, with the menu: the theme of the screen it opens on (the ending
    // opens it on the credits, which must not start with a blip of the menu's)
    core::CreateSoundArray(WantedTheme(), true);
    menu->selectorRightTexture = core::LoadTexture(kSelectorRightPath);
    menu->selectorLeftTexture = core::LoadTexture(kSelectorLeftPath);
    menu->selected = 0;
    // Needs the finished buttons: the arrows start at button 0, matching the selection set just
    // above.
    core::CreateButtonSelector(menu->selector, menu->selectorLeftTexture.get(), menu->selectorRightTexture.get(),
                               kSelectorScale, menu->buttons[0]);
}

void OnMenuMouseMoved(sf::Vector2f position) {
    if (!menu) return;
    switch (ui::menuScreen) {
        case ui::MenuScreen::MAIN:
            // There is no early exit: each button must be tested so that the one the pointer has
            // left loses its flag.
            for (int i = 0; i < kMainMenuButtonCount; ++i) {
                core::Button& button = menu->buttons[static_cast<std::size_t>(i)];
                button.isHovered = core::UpdateButtonHover(position, button);
                // Nothing happens when no button is hovered, so the arrows and the selection stay
                // on the last one.
                if (button.isHovered) {
                    core::PlaceButtonSelector(menu->selector, button);
                    menu->selected = i;
                }
            }
            break;
        case ui::MenuScreen::SETTINGS: OnSettingsMouseMoved(position); break;
        case ui::MenuScreen::CREDITS: UpdateCreditsHover(position); break;
    }
}

void DrawMenu(sf::RenderWindow& window) {
    if (!menu) return;
    // Runs before the canvas is requested, so the window has the design view even when no canvas
    // is available and nothing is drawn.
    window.setView(core::DesignView());
    sf::RenderTexture* canvas = core::BeginScreenCanvas(menu->canvas);
    if (!canvas) return;
    // Shared by all three screens; the credits' translucent backdrop is laid over it.
    canvas->draw(menu->backgroundSprite);
    switch (ui::menuScreen) {
        case ui::MenuScreen::MAIN:
            for (const core::Button& button : menu->buttons) core::DrawButton(*canvas, button);
            for (const sf::Text& word : menu->titleTexts) canvas->draw(word);
            canvas->draw(menu->selector.leftArrow);
            canvas->draw(menu->selector.rightArrow);
            break;
        case ui::MenuScreen::SETTINGS: DrawSettingsScreen(*canvas); break;
        case ui::MenuScreen::CREDITS: DrawCreditsScreen(*canvas); break;
    }
    // Comes last, once the whole picture is composed on the canvas.
    core::DrawScreenCanvas(menu->canvas, window);
}

// One theme plays at a time: the credits have their own, every other screen
// of the menu scene shares the menu's. A theme that is switched away from
// stops; coming back starts it from the top.
void UpdateMenuMusic() {
    if (!menu) return;
    core::SoundArray& wanted = WantedTheme();
    // Comparing addresses finds the theme that is not wanted, since WantedTheme returns a
    // reference to one of these two members.
    core::SoundArray& other = &wanted == &menu->menuTheme ? menu->creditsTheme : menu->menuTheme;
    // Cleared before the wanted theme is started, so the two do not overlap on a change of screen.
    core::ClearSoundArray(other);
    // Creates a sound only when the theme holds none; without the test each frame would start the
    // theme again.
    if (wanted.count() == 0) core::CreateSoundArray(wanted, true);
    core::UpdateSoundArray(wanted, {0.f, 0.f});
}

void CleanupMenu() {
    std::printf("Cleanup Menu\n");
    // Both sub-screens are closed even when the menu itself is not loaded.
    CleanupSettingsScreen();
    CleanupCreditsScreen();
    if (menu) {
        // The themes have to be cleared while the menu still exists, because the reset below
        // destroys them.
        core::ClearSoundArray(menu->menuTheme);
        core::ClearSoundArray(menu->creditsTheme);
    }
    menu.reset();
}

bool IsMenuLoaded() { return menu.has_value(); }

bool IsMenuButtonHovered(int index) {
    // The order matters: the menu and the index are both checked before the array is read.
    return menu && IsButtonIndex(index) && menu->buttons[static_cast<std::size_t>(index)].isHovered;
}

int GetMenuSelected() { return menu ? menu->selected : 0; }

void SelectMenuButton(int index) {
    if (!menu) return;
    // Out-of-range values stop at the ends and do not wrap: -1 selects PLAY and 4 selects QUIT.
    // The hover flags are not touched, so IsMenuButtonHovered does not report a button selected
    // this way.
    menu->selected = std::clamp(index, 0, kMainMenuButtonCount - 1);
    core::PlaceButtonSelector(menu->selector, menu->buttons[static_cast<std::size_t>(menu->selected)]);
}

// Gives (0, 0) when the menu is not loaded.
sf::Vector2f GetMenuLeftArrowPosition() { return menu ? menu->selector.leftArrow.getPosition() : sf::Vector2f{}; }

sf::Vector2f GetMenuRightArrowPosition() {
    return menu ? menu->selector.rightArrow.getPosition() : sf::Vector2f{};
}

sf::FloatRect GetMenuButtonLabelBounds(int index) {
    if (!menu || !IsButtonIndex(index)) return {};
    // Measures the label's text, not the button's shape, whose size comes from the layout table.
    return menu->buttons[static_cast<std::size_t>(index)].text.getGlobalBounds();
}

sf::Vector2f GetMenuButtonCentre(int index) {
    // A bad index gives (0, 0), so callers should pass 0 to 3 when they need a real position.
    if (!menu || !IsButtonIndex(index)) return {};
    return menu->buttons[static_cast<std::size_t>(index)].shape.getPosition();
}

}  // namespace ui
