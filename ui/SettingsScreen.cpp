/*
 * Runs the settings screen on one file-local module that holds the open page and an optional
 * screen. Loading builds both pages, each reading its file before it shows any value, and then the
 * buttons. Mouse moves store hover flags and drag the sliders; a click acts on those stored flags,
 * not on its own position. Volumes and bindings change in memory at once, while the files are
 * written through SaveSettings and read back through the two loaders. The event, update and draw
 * functions return at once when no screen is loaded.
 */
#include "ui/SettingsScreen.hpp"

#include "ui/MenuScreen.hpp"
#include "core/KeyNames.hpp"
#include "core/SoundBank.hpp"
#include "ui/SettingsFiles.hpp"

#include <cstdio>
#include <optional>
#include <string>

namespace ui {

namespace {

constexpr const char* kFontPath = "Assets/Fonts/alagard.ttf";
constexpr const char* kTabMarkerPath = "Assets/Sprites/Settings/windowSelect.png";
constexpr const char* kFillerPath = "Assets/Sprites/Settings/filler.png";
constexpr const char* kBarPath = "Assets/Sprites/Settings/bar.png";
constexpr const char* kKnobPath = "Assets/Sprites/Settings/button.png";

// Alpha 200 of 255 darkens what the caller has already drawn without hiding it.
const sf::Color kBackdropColor{0, 0, 0, 200};
// The square's fill is all that marks pending changes: no flag stands behind it, and nothing reads
// the colour back.
const sf::Color kNothingPending = sf::Color::Green;
const sf::Color kChangesPending = sf::Color::Red;
const sf::Color kCapturingKey = sf::Color::Cyan;

constexpr unsigned kTitleSize = 96;
const sf::Vector2f kTitlePosition{96.f, 27.f};
const sf::Vector2f kLabelOrigin{0.f, 0.85f};
const sf::Vector2f kCentredOrigin{0.5f, 0.8f};
constexpr unsigned kLabelSize = 48;
constexpr unsigned kPercentSize = 45;
constexpr float kLabelX = 96.f;
constexpr float kControlX = 672.f;   // slider bars' left end, key buttons' centre
constexpr float kPercentX = 1632.f;
constexpr std::array<float, 3> kVolumeRowsY = {324.f, 432.f, 540.f};
constexpr std::array<const char*, 3> kVolumeLabels = {"MASTER VOLUME", "MUSIC", "SOUND"};

constexpr float kFirstBindingY = 297.f;
// Row i sits at 297 + 81 * i: LEFT at 297, JUMP (row 3) at 540 and CLOUD CREATION (row 8) at 945,
// above the bottom buttons at 1026.
constexpr float kBindingStep = 81.f;
const sf::Vector2f kKeyButtonSize{144.f, 37.8f};
constexpr unsigned kKeyButtonTextSize = 30;
// Padded so that the colons roughly line up in the font; "HEAl" is the label
// the player knows.
struct BindingLabel {
    const char* word;
    int spaces;  // before the colon
};
// One index picks the label, the row and core::BindingField, so a label moved here would stand
// beside another action's key.
constexpr std::array<BindingLabel, core::kBindingCount> kBindingLabels = {{
    {"LEFT", 15}, {"RIGHT", 14}, {"DOWN", 14}, {"JUMP", 15}, {"PARRY", 13},
    {"DASH / RUN\t", 1}, {"INTERACT", 8}, {"HEAl", 15}, {"CLOUD CREATION", 1}}};

// {"LEFT", 15} gives four letters, fifteen spaces and the colon. The count must not be negative:
// cast to size_t it would ask for an enormous string.
std::string BindingLabelText(const BindingLabel& label) {
    return std::string(label.word) + std::string(static_cast<std::size_t>(label.spaces), ' ') + ":";
}

struct ButtonLayout {
    const char* label;
    sf::Vector2f position;
    sf::Vector2f size;
    unsigned characterSize;
    sf::Color textColor;
    sf::Color fillColor;
};
// Kept in SettingsButton's order, since the click loop casts the index to that enum and ButtonAt
// casts the enum to an index. With two rows swapped, a button would do the work of the other one's
// label.
const std::array<ButtonLayout, kSettingsButtonCount> kButtonLayout = {{
    {"SOUND", {960.f, 108.f}, {288.f, 37.8f}, 45, sf::Color::White, sf::Color::Transparent},
    {"BINDING", {1488.f, 108.f}, {288.f, 37.8f}, 45, sf::Color::White, sf::Color::Transparent},
    {"OK", {96.f, 1026.f}, {96.f, 48.6f}, 30, sf::Color::Black, sf::Color::White},
    {"CANCEL", {288.f, 1026.f}, {192.f, 48.6f}, 30, sf::Color::Black, sf::Color::White},
    {"APPLY", {537.6f, 1026.f}, {192.f, 48.6f}, 30, sf::Color::Black, sf::Color::White},
    {"RETURN", {1766.4f, 1026.f}, {192.f, 48.6f}, 30, sf::Color::Black, sf::Color::White},
}};
const sf::Vector2f kIndicatorPosition{672.f, 1026.f};
// The failed-write line: centred over the bottom buttons.
constexpr const char* kWriteErrorText = "The settings could not be written: the previous ones are kept";
const sf::Vector2f kWriteErrorPosition{960.f, 950.f};
constexpr unsigned kWriteErrorSize = 40;
const sf::Color kWriteErrorColor{235, 90, 80};
const sf::Vector2f kIndicatorSize{48.6f, 48.6f};
const sf::Vector2f kTabMarkerStart{960.f, 162.f};
const sf::Vector2f kTabMarkerScale{2.f, 2.f};
constexpr float kTabMarkerDrop = 50.f;  // px below the tab's centre after a switch

// The page lives outside the optional, so it outlasts the screen: closing and loading again keeps
// the page until a tab click or ResetSettingsPage changes it.
struct SettingsModule {
    SettingsPage page = SettingsPage::SETTINGS_PAGE_SOUND;
    std::optional<SettingsScreen> screen;
};

SettingsModule settings;

// The screen must be loaded: the optional is dereferenced without a test.
core::Button& ButtonAt(SettingsButton which) { return settings.screen->buttons[static_cast<std::size_t>(which)]; }

std::string PercentText(int value) {
    // Sixteen bytes hold any 32-bit value: the longest, "-2147483648%", takes 13 with its
    // terminator. A value of 70 gives "70%".
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", value);
    return text;
}

// The slider's value into its volume and its percent text, re-centred.
void ShowSliderValue(int index) {
    // Touches the text alone; the volume in core::soundSettings is stored by DragSoundSliders. The
    // origin is set again with the text because "5%" and "100%" differ in width.
    SettingsScreen& s = *settings.screen;
    core::SetTextAndOrigin(s.percentTexts[static_cast<std::size_t>(index)],
                           PercentText(s.sliders[static_cast<std::size_t>(index)].value), kCentredOrigin);
}

// Goes from memory to the screen, the reverse of DragSoundSliders. The value is set first, since
// both the knob's update and the percent text work from the slider.
void SetSlidersFromSettings() {
    SettingsScreen& s = *settings.screen;
    for (int i = 0; i < core::kVolumeCount; ++i) {
        core::Slider& slider = s.sliders[static_cast<std::size_t>(i)];
        slider.value = *core::VolumeField(core::soundSettings, i);
        core::UpdateSliderKnob(slider);
        ShowSliderValue(i);
    }
}

void ShowBindingName(BindingRow& row, int keyCode) {
    core::SetTextAndOrigin(row.button.text, core::GetKeyName(keyCode), kCentredOrigin);
}

void MoveTabMarkerUnder(SettingsButton tab) {
    // The tab's shape is positioned by its centre, so the marker lands at 108 + 50 = 158 for
    // either tab.
    const sf::Vector2f tabCentre = ButtonAt(tab).shape.getPosition();
    settings.screen->tabMarker.setPosition(tabCentre.x, tabCentre.y + kTabMarkerDrop);
}

// Compares with the bindings in memory, unapplied ones included. The row itself is skipped, so
// pressing the key it already has is accepted as a choice and not refused as a duplicate.
bool IsBoundElsewhere(int keyCode, int rowIndex) {
    for (int i = 0; i < core::kBindingCount; ++i)
        if (i != rowIndex && *core::BindingField(core::keyBindings, i) == keyCode) return true;
    return false;
}

}  // namespace

SettingsPage GetSettingsPage() { return settings.page; }

void ResetSettingsPage() { settings.page = SettingsPage::SETTINGS_PAGE_SOUND; }

// The pointer is good until the screen is cleaned up or loaded again, as both destroy the object
// behind it.
const SettingsScreen* GetSettingsScreen() { return settings.screen ? &*settings.screen : nullptr; }

void LoadSettingsScreen() {
    // Destroys any earlier screen first, so a reload starts with no row waiting for a key and no
    // error line.
    settings.screen.emplace();
    SettingsScreen& s = *settings.screen;
    // The font comes before the pages and buttons, because their texts are all created from this
    // pointer.
    s.font = core::LoadFont(kFontPath);
    core::CreateText(s.title, s.font.get(), "SETTINGS", kTitlePosition, kTitleSize, {0.f, 0.f}, sf::Color::White);
    s.backdrop.setSize({core::kDesignWidth, core::kDesignHeight});
    // Origin and position are both the middle of the design area, so the rectangle covers it
    // exactly from corner to corner.
    s.backdrop.setOrigin(core::kDesignWidth * 0.5f, core::kDesignHeight * 0.5f);
    s.backdrop.setFillColor(kBackdropColor);
    s.backdrop.setPosition(core::kDesignWidth * 0.5f, core::kDesignHeight * 0.5f);
    s.backdrop.setScale(1.f, 1.f);
    CreateSoundPage();
    CreateBindingPage();
    CreateSettingsButtons();
    s.tabMarkerTexture = core::LoadTexture(kTabMarkerPath);
    core::CreateSprite(s.tabMarker, s.tabMarkerTexture.get(), kTabMarkerStart, {}, {0.5f, 0.5f}, kTabMarkerScale);
}

void CreateSoundPage() {
    if (!settings.screen) return;
    SettingsScreen& s = *settings.screen;
    // Runs on loading and on each switch to the SOUND page. The file is read first, so that
    // SetSlidersFromSettings at the end shows its values and not those left in memory.
    LoadSoundSettings();
    for (std::size_t i = 0; i < kVolumeLabels.size(); ++i)
        core::CreateText(s.volumeLabels[i], s.font.get(), kVolumeLabels[i], {kLabelX, kVolumeRowsY[i]}, kLabelSize,
                         kLabelOrigin, sf::Color::White);
    // On a rebuild these assignments free the textures the old sliders were made with, so the
    // sliders must be made again before anything is drawn.
    s.fillerTexture = core::LoadTexture(kFillerPath);
    s.barTexture = core::LoadTexture(kBarPath);
    s.knobTexture = core::LoadTexture(kKnobPath);
    for (std::size_t i = 0; i < s.sliders.size(); ++i) {
        // A fresh slider drops the state of the old one, which may have been left in mid-drag.
        s.sliders[i] = core::Slider{};
        core::CreateSlider(s.sliders[i], s.barTexture.get(), s.fillerTexture.get(), s.knobTexture.get(),
                           {kControlX, kVolumeRowsY[i]});
    }
    // Created empty: SetSlidersFromSettings fills in the percentages once the sliders hold their
    // values.
    for (std::size_t i = 0; i < s.percentTexts.size(); ++i)
        core::CreateText(s.percentTexts[i], s.font.get(), "", {kPercentX, kVolumeRowsY[i]}, kPercentSize,
                         kCentredOrigin, sf::Color::White);
    SetSlidersFromSettings();
}

void CreateBindingPage() {
    if (!settings.screen) return;
    SettingsScreen& s = *settings.screen;
    // Must come before the loop, which turns the codes in core::keyBindings into the names on the
    // buttons.
    LoadKeyBindings();
    for (int i = 0; i < core::kBindingCount; ++i) {
        const float y = kFirstBindingY + kBindingStep * static_cast<float>(i);
        core::CreateText(s.bindingLabels[static_cast<std::size_t>(i)], s.font.get(),
                         BindingLabelText(kBindingLabels[static_cast<std::size_t>(i)]), {kLabelX, y}, kLabelSize, kLabelOrigin,
                         sf::Color::White);
        core::CreateButton(s.bindingRows[static_cast<std::size_t>(i)].button, kKeyButtonSize, s.font.get(),
                           core::GetKeyName(*core::BindingField(core::keyBindings, i)), kKeyButtonTextSize, sf::Color::White,
                           sf::Color::Transparent, {kControlX, y});
    }
}

void CreateSettingsButtons() {
    if (!settings.screen) return;
    SettingsScreen& s = *settings.screen;
    for (std::size_t i = 0; i < kButtonLayout.size(); ++i) {
        const ButtonLayout& b = kButtonLayout[i];
        core::CreateButton(s.buttons[i], b.size, s.font.get(), b.label, b.characterSize, b.textColor, b.fillColor,
                           b.position);
    }
    s.changesIndicator = sf::RectangleShape(kIndicatorSize);
    s.changesIndicator.setOrigin(kIndicatorSize.x * 0.5f, kIndicatorSize.y * 0.5f);
    // Green is right at loading, because both pages have just read their files and memory matches
    // them.
    s.changesIndicator.setFillColor(kNothingPending);
    s.changesIndicator.setPosition(kIndicatorPosition);
    s.changesIndicator.setScale(1.f, 1.f);
    core::CreateText(s.writeError, s.font.get(), kWriteErrorText, kWriteErrorPosition, kWriteErrorSize,
                     kCentredOrigin, kWriteErrorColor);
    s.showWriteError = false;
}

void OnSettingsMouseMoved(sf::Vector2f position) {
    if (!settings.screen) return;
    SettingsScreen& s = *settings.screen;
    for (core::Button& button : s.buttons) button.isHovered = core::UpdateButtonHover(position, button);
    if (settings.page == SettingsPage::SETTINGS_PAGE_SOUND) {
        DragSoundSliders(position);
    } else if (!IsWaitingForKey()) {
        // Skipped while a row waits for its key, so the hover flags stay frozen and a further
        // click cannot set a second row waiting.
        for (BindingRow& row : s.bindingRows) row.button.isHovered = core::UpdateButtonHover(position, row.button);
    }
}

void DragSoundSliders(sf::Vector2f position) {
    if (!settings.screen) return;
    SettingsScreen& s = *settings.screen;
    for (int i = 0; i < core::kVolumeCount; ++i) {
        core::Slider& slider = s.sliders[static_cast<std::size_t>(i)];
        // Every slider is offered the pointer and its value is stored, dragged or not. A volume
        // changed elsewhere while this page is open is therefore overwritten at the next mouse
        // move.
        core::DragSlider(slider, position);
        *core::VolumeField(core::soundSettings, i) = slider.value;  // new sounds use it at once
        ShowSliderValue(i);
    }
}

void OnSettingsMouseButton(const sf::Event& event) {
    if (!settings.screen) return;
    if (event.mouseButton.button == sf::Mouse::Left) {
        for (int i = 0; i < kSettingsButtonCount; ++i) {
            // Tests the flag from the last mouse move, so a button just created or moved under a
            // still pointer does not react until the pointer moves.
            if (!settings.screen->buttons[static_cast<std::size_t>(i)].isHovered) continue;
            core::PlayEffect(core::Effect::MENU_CONFIRM);
            switch (static_cast<SettingsButton>(i)) {
                case SettingsButton::SOUND_TAB:
                    if (settings.page == SettingsPage::SETTINGS_PAGE_BINDING) {
                        settings.page = SettingsPage::SETTINGS_PAGE_SOUND;
                        CreateSoundPage();  // from the file: unapplied volume changes are dropped
                        MoveTabMarkerUnder(SettingsButton::SOUND_TAB);
                    }
                    break;
                case SettingsButton::BINDING_TAB:
                    if (settings.page == SettingsPage::SETTINGS_PAGE_SOUND) {
                        settings.page = SettingsPage::SETTINGS_PAGE_BINDING;
                        // The volumes in memory are left alone, so changes made on the SOUND page
                        // stay audible here and an APPLY from this page saves them too.
                        CreateBindingPage();  // from the file: unapplied bindings are dropped
                        MoveTabMarkerUnder(SettingsButton::BINDING_TAB);
                    }
                    break;
                case SettingsButton::OK:
                    // a failed write keeps the screen open with its message,
                    // so the player knows the choices were not kept
                    if (!SaveSettings()) {
                        settings.screen->showWriteError = true;
                        break;
                    }
                    CleanupSettingsScreen();
                    ui::menuScreen = ui::MenuScreen::MAIN;
                    // Must leave the function here: the screen is destroyed, and both this loop
                    // and the row code below would go on using it.
                    return;
                case SettingsButton::CANCEL:
                    RevertSettings();
                    // The screen stays open, with memory and files equal again.
                    settings.screen->changesIndicator.setFillColor(kNothingPending);
                    break;
                case SettingsButton::APPLY:
                    if (SaveSettings()) {
                        settings.screen->showWriteError = false;
                        settings.screen->changesIndicator.setFillColor(kNothingPending);
                    } else {
                        settings.screen->showWriteError = true;  // still pending: nothing was kept
                    }
                    break;
                case SettingsButton::RETURN:
                    // Has to precede the cleanup: without a screen RevertSettings returns at once,
                    // and the unapplied values would stay in force in memory.
                    RevertSettings();
                    CleanupSettingsScreen();
                    ui::menuScreen = ui::MenuScreen::MAIN;
                    return;
            }
        }
    }
    // Stands outside the left-button test, so any mouse button over a key row starts its capture.
    // It is also reached after a click on a tab, CANCEL or APPLY.
    if (settings.page != SettingsPage::SETTINGS_PAGE_BINDING) return;
    for (BindingRow& row : settings.screen->bindingRows) {
        if (!row.button.isHovered) continue;
        row.button.shape.setFillColor(kCapturingKey);
        row.isWaitingForKey = true;
    }
}

void OnSettingsKeyPressed(const sf::Event& event) {
    if (!settings.screen) return;
    const int code = event.key.code;
    // The test is for negative codes alone, since 0 is a real key in SFML (A).
    if (code < 0) return;  // a key the windowing library cannot identify
    // If several rows were waiting, the first would take the key and the later ones would find it
    // bound elsewhere and keep theirs.
    for (int i = 0; i < core::kBindingCount; ++i) {
        BindingRow& row = settings.screen->bindingRows[static_cast<std::size_t>(i)];
        if (!row.isWaitingForKey) continue;
        // The capture ends before the key is judged, so a refused key or Escape also closes it.
        // The old name is still on the button, as nothing replaced it.
        row.isWaitingForKey = false;
        row.button.shape.setFillColor(sf::Color::Transparent);
        // Escape cancels; a key of another action is refused silently, so
        // two actions never share a key
        if (code == sf::Keyboard::Escape || IsBoundElsewhere(code, i)) continue;
        *core::BindingField(core::keyBindings, i) = code;
        ShowBindingName(row, code);
        settings.screen->changesIndicator.setFillColor(kChangesPending);
    }
}

// Holding a slider counts as a change even if it is let go at its old value. Nothing here turns
// the square green again.
void UpdateSettingsScreen() {
    if (!settings.screen || settings.page != SettingsPage::SETTINGS_PAGE_SOUND) return;
    for (const core::Slider& slider : settings.screen->sliders)
        if (slider.isGrabbed) settings.screen->changesIndicator.setFillColor(kChangesPending);
}

void RevertSettings() {
    if (!settings.screen) return;
    // Both files are read whichever page is open, and before any widget is refreshed, since the
    // sliders and key names below are filled from memory.
    LoadSoundSettings();
    LoadKeyBindings();
    SetSlidersFromSettings();
    for (int i = 0; i < core::kBindingCount; ++i) {
        BindingRow& row = settings.screen->bindingRows[static_cast<std::size_t>(i)];
        row.isWaitingForKey = false;
        // back to the row's own (transparent) fill at once: a white fill
        // under the white key name blanked the row until the pointer moved
        row.button.shape.setFillColor(row.button.fillColor);
        ShowBindingName(row, *core::BindingField(core::keyBindings, i));
    }
}

void DrawSettingsScreen(sf::RenderTarget& target) {
    if (!settings.screen) return;
    const SettingsScreen& s = *settings.screen;
    // Drawn from back to front: the backdrop dims the scene first, then come the open page's
    // widgets and the buttons shared by both pages.
    target.draw(s.backdrop);
    target.draw(s.title);
    if (settings.page == SettingsPage::SETTINGS_PAGE_BINDING) {
        for (std::size_t i = 0; i < s.bindingRows.size(); ++i) {
            target.draw(s.bindingRows[i].button.shape);
            target.draw(s.bindingRows[i].button.text);
            target.draw(s.bindingLabels[i]);
        }
    } else {
        for (std::size_t i = 0; i < s.sliders.size(); ++i) {
            target.draw(s.sliders[i].bar);
            target.draw(s.sliders[i].filler);
            target.draw(s.sliders[i].knob);
            target.draw(s.percentTexts[i]);
            target.draw(s.volumeLabels[i]);
        }
    }
    for (const core::Button& button : s.buttons) core::DrawButton(target, button);
    target.draw(s.changesIndicator);
    target.draw(s.tabMarker);
    // Drawn last so that it stays readable on the BINDING page, where the ninth row at 945 lies
    // almost level with it at 950.
    if (s.showWriteError) target.draw(s.writeError);
}

// The page and the values in memory are kept, so a caller that wants unapplied changes dropped
// must call RevertSettings first.
void CleanupSettingsScreen() { settings.screen.reset(); }

bool IsWaitingForKey() {
    if (!settings.screen) return false;
    for (const BindingRow& row : settings.screen->bindingRows)
        if (row.isWaitingForKey) return true;
    return false;
}

void StopKeyCapture() {
    if (!settings.screen) return;
    // Clears the flags and nothing else. Later key presses then change no binding, and mouse moves
    // update the rows' hover again.
    for (BindingRow& row : settings.screen->bindingRows) row.isWaitingForKey = false;
}

}  // namespace ui
