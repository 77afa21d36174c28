/*
 * Keeps the whole pause menu in one file-level optional and passes pointer moves, updates and
 * drawing to either the pause page or the settings screen, according to ui::menuScreen.
 * LoadPauseMenu has to fill the optional first; without it the menu's functions do nothing or
 * return a fallback value. Pointer hover and SelectPauseButton write the same selection and move
 * the same arrows, so mouse and pad share one state. Each frame the update reads that state, and
 * drawing composes the page on the canvas before putting it in the window.
 */
#include "ui/PauseMenu.hpp"

#include "core/SceneFlags.hpp"
#include "ui/MenuScreen.hpp"
#include "core/Input.hpp"
#include "core/SoundBank.hpp"
#include "ui/SettingsScreen.hpp"
#include "world/Camera.hpp"

#include <algorithm>
#include <optional>

namespace ui {

namespace {

constexpr const char* kFontPath = "Assets/Fonts/alagard.ttf";
constexpr const char* kSelectorRightPath = "Assets/Sprites/Menu/ButtonSelectorRight.png";
constexpr const char* kSelectorLeftPath = "Assets/Sprites/Menu/ButtonSelectorLeft.png";

// The canvas is cleared to this every frame: the frozen game shows dimmed.
const sf::Color kDimColor{0, 0, 0, 200};

const sf::Vector2f kBackdropPosition{960.f, 648.f};
const sf::Vector2f kBackdropSize{960.f, 486.f};
const sf::Vector2f kBackdropOrigin{480.f, 243.f};  // its centre

constexpr const char* kTitle = "PAUSE";
constexpr unsigned kTitleSize = 198;
const sf::Vector2f kTitlePosition{960.f, 270.f};
const sf::Vector2f kTitleOriginFactor{0.5f, 0.8f};

struct ButtonLayout {
    const char* label;
    sf::Vector2f position;
};
// The rows follow the order of PauseButton, because one index picks the layout, the button and the
// selection.
const std::array<ButtonLayout, kPauseButtonCount> kButtonLayout = {{
    {"RESUME", {960.f, 518.4f}},
    {"SETTINGS", {960.f, 648.f}},
    {"MAIN MENU", {960.f, 777.6f}},
}};
const sf::Vector2f kButtonSize{864.f, 81.f};
constexpr unsigned kButtonTextSize = 45;
const sf::Vector2f kSelectorScale{1.5f, 1.5f};

constexpr int kResumeIndex = static_cast<int>(PauseButton::RESUME);
constexpr int kPadConfirmButton = 0;

std::optional<PauseMenu> pause;

bool IsButtonIndex(int index) { return index >= 0 && index < kPauseButtonCount; }

// Checks neither the optional nor the index: callers must do both first.
core::Button& ButtonAt(int index) { return pause->buttons[static_cast<std::size_t>(index)]; }

}  // namespace

void LoadPauseMenu() {
    // Replaces a menu that is already loaded, so its selection and hover flags start afresh.
    pause.emplace();
    // canvas and its sprite: origin at the centre, flipped, at (960, 540);
    // the canvas itself is made when the pause first opens
    core::CreateLazyScreenCanvas(pause->canvas);
    // SFML texts only point to their font, so the menu owns it for as long as the title and labels
    // are drawn.
    pause->font = core::LoadFont(kFontPath);

    pause->backdrop.setSize(kBackdropSize);
    pause->backdrop.setOrigin(kBackdropOrigin);
    pause->backdrop.setFillColor(sf::Color::Transparent);
    pause->backdrop.setPosition(kBackdropPosition);
    pause->backdrop.setScale(1.f, 1.f);

    core::CreateText(pause->title, pause->font.get(), kTitle, kTitlePosition, kTitleSize, kTitleOriginFactor,
                     sf::Color::White);

    for (int i = 0; i < kPauseButtonCount; ++i) {
        const ButtonLayout& layout = kButtonLayout[static_cast<std::size_t>(i)];
        core::CreateButton(ButtonAt(i), kButtonSize, pause->font.get(), layout.label, kButtonTextSize,
                           sf::Color::White, sf::Color::Transparent, layout.position);
    }

    pause->selectorRightTexture = core::LoadTexture(kSelectorRightPath);
    pause->selectorLeftTexture = core::LoadTexture(kSelectorLeftPath);
    // The arrows frame RESUME from the start, so the buttons must be built before this; selected
    // is then set to the same entry.
    core::CreateButtonSelector(pause->selector, pause->selectorLeftTexture.get(), pause->selectorRightTexture.get(),
                               kSelectorScale, ButtonAt(kResumeIndex));
    pause->selected = kResumeIndex;
}

void CleanupPauseMenu() { pause.reset(); }

void OnPauseMouseMoved(sf::Vector2f position) {
    if (!pause) return;
    switch (ui::menuScreen) {
        case ui::MenuScreen::MAIN:
            for (int i = 0; i < kPauseButtonCount; ++i) {
                core::Button& button = ButtonAt(i);
                button.isHovered = core::UpdateButtonHover(position, button);
                // Leaving a button clears its hover flag but keeps the selection and the arrows,
                // so the pad carries on from the last entry touched.
                if (button.isHovered) {
                    core::PlaceButtonSelector(pause->selector, button);
                    pause->selected = i;
                }
            }
            break;
        case ui::MenuScreen::SETTINGS: OnSettingsMouseMoved(position); break;
        case ui::MenuScreen::CREDITS: break;  // not shown in the game scene
    }
}

void PlacePauseMenu() {
    // no key capture survives into the next opening
    StopKeyCapture();
    // Set before the check below, so the page is reset even when no menu is loaded.
    ui::menuScreen = ui::MenuScreen::MAIN;
    if (!pause) return;
    const sf::View& view = world::camera.view;
    // A view 960 wide against a design width of 1920 gives k = 0.5. setScale replaces the old
    // scale, so the vertical flip has to be given again as -k.
    const float k = view.getSize().x / core::kDesignWidth;
    pause->canvas.sprite.setPosition(view.getCenter());
    pause->canvas.sprite.setScale(k, -k);
}

void UpdatePauseMenu() {
    if (!pause || !core::overlayFlags.isPauseOpen) return;
    switch (ui::menuScreen) {
        case ui::MenuScreen::MAIN: {
            const bool clickedResume =
                core::IsMouseButtonHeld(sf::Mouse::Left) && ButtonAt(kResumeIndex).isHovered;
            const bool padResume = core::IsPadButtonHeld(kPadConfirmButton) && pause->selected == kResumeIndex;
            if (clickedResume || padResume) {
                core::PlayEffect(core::Effect::PAUSE_CLOSE);
                // The button may still be held next frame; with the flag cleared, the guard at the
                // top returns and the sound is not repeated.
                core::overlayFlags.isPauseOpen = false;
            }
            break;
        }
        case ui::MenuScreen::SETTINGS: UpdateSettingsScreen(); break;
        case ui::MenuScreen::CREDITS: break;
    }
}

void DrawPauseMenu(sf::RenderTarget& window) {
    if (!pause) return;
    sf::RenderTexture* target = core::BeginScreenCanvas(pause->canvas, kDimColor);
    // Without a canvas to draw on, this frame shows no pause picture.
    if (target == nullptr) return;
    sf::RenderTexture& canvas = *target;
    switch (ui::menuScreen) {
        case ui::MenuScreen::MAIN:
            canvas.draw(pause->backdrop);
            for (const core::Button& button : pause->buttons) core::DrawButton(canvas, button);
            canvas.draw(pause->title);
            canvas.draw(pause->selector.leftArrow);
            canvas.draw(pause->selector.rightArrow);
            break;
        case ui::MenuScreen::SETTINGS: DrawSettingsScreen(canvas); break;
        case ui::MenuScreen::CREDITS: break;
    }
    core::DrawScreenCanvas(pause->canvas, window);
}

void SelectPauseButton(int index) {
    if (!pause) return;
    // Stops at the ends instead of wrapping: -1 gives 0 and 3 gives 2. Hover flags stay as the
    // pointer left them.
    pause->selected = std::clamp(index, 0, kPauseButtonCount - 1);
    core::PlaceButtonSelector(pause->selector, ButtonAt(pause->selected));
}

bool IsPauseMenuLoaded() { return pause.has_value(); }

// The tests run left to right, so ButtonAt is reached only with a loaded menu and an index from 0
// to 2.
bool IsPauseButtonHovered(int index) { return pause && IsButtonIndex(index) && ButtonAt(index).isHovered; }

int GetPauseSelected() { return pause ? pause->selected : kResumeIndex; }

// Points into the optional, so it must not be kept past a cleanup or another load.
const PauseMenu* GetPauseMenu() { return pause ? &*pause : nullptr; }

}  // namespace ui
