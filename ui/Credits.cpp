/*
 * Builds, holds and draws the credits at fixed places on the design canvas. Everything lives in
 * one optional object: loading fills it, cleanup empties it, and the functions that read it test
 * it first. The loader that takes statistics runs the plain loader, then adds one line of text,
 * which is drawn only when statistics are stored. Pointer moves only refresh the RETURN button's
 * hover flag; acting on a click is left to the caller that reads it.
 */
#include "ui/Credits.hpp"

#include "core/Factories.hpp"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>

namespace ui {

namespace {

constexpr const char* kFontPath = "Assets/Fonts/alagard.ttf";
constexpr const char* kStudioLogoPath = "Assets/Sprites/Logo/LogoStudio.png";
constexpr const char* kVantorLogoPath = "Assets/Sprites/Logo/LogoVantor.png";

// Truthful credits: the team is credited by its roles, next to the libraries
// and tools the game is built with. The font's designer is named from the
// font package's copyright file.
constexpr std::array<const char*, 5> kProgrammerNames = {
    "Vaelor Keth team", "Engine : SFML 2.5", "Data : nlohmann-json", "Tests : GoogleTest", "Build : CMake"};
constexpr std::array<const char*, 4> kArtistNames = {
    "Vaelor Keth team", "Art : own generators", "Sound : own generators", "Maps : Tiled format"};
constexpr const char* kFontDesigner = "Barry Schwartz";  // Goudy Bookletter 1911

// Alpha 170 of 255 is about two thirds opaque, so whatever the canvas already holds stays visible,
// dimmed, behind the text.
const sf::Color kBackdropColor{0, 0, 0, 170};
constexpr unsigned kTitleSize = 150;
constexpr unsigned kHeadingSize = 75;
constexpr unsigned kNameSize = 39;
const sf::Vector2f kTitlePosition{960.f, 75.6f};              // 0.07 x 1080
// Also the answer of GetCreditsReturnCentre while no screen is loaded, so moving the button here
// keeps both in step.
const sf::Vector2f kReturnPosition{1766.4f, 1026.f};          // 0.92 x 1920
const sf::Vector2f kReturnSize{192.f, 54.f};
constexpr unsigned kReturnTextSize = 30;
const sf::Vector2f kProgrammersPosition{480.f, 270.f};        // a quarter of the width and height
const sf::Vector2f kArtistsPosition{1440.f, 270.f};
const sf::Vector2f kFontCreditPosition{1632.f, 864.f};
const sf::Vector2f kStudioLogoPosition{288.f, 896.4f};        // 0.83 x 1080
const sf::Vector2f kVantorLogoPosition{672.f, 896.4f};
const sf::Vector2f kStudioLogoScale{0.1f, 0.1f};
const sf::Vector2f kVantorLogoScale{0.2f, 0.2f};
// the run's statistics: one line across the middle, between the columns and the logos
const sf::Vector2f kStatisticsPosition{960.f, 729.f};  // 0.675 x 1080
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
// Measured from the bottom of the heading's bounds to the first name's anchor, not to the top of
// its letters.
constexpr float kFirstNameGap = 45.f;  // px below the heading
constexpr float kNameStep = 67.5f;     // px between names
const sf::Vector2f kCentreOrigin{0.5f, 0.5f};

// Texts and sprites only point to their font and texture, so the screen owns both. Each owner is
// declared before its users and is therefore destroyed after them.
struct CreditsScreen {
    sf::RectangleShape backdrop;
    std::unique_ptr<sf::Font> font;
    sf::Text title;
    core::Button returnButton;
    sf::Text programmersHeading;
    std::array<sf::Text, kProgrammerNames.size()> programmerNames;
    sf::Text artistsHeading;
    std::array<sf::Text, kArtistNames.size()> artistNames;
    sf::Text fontCredit;
    std::unique_ptr<sf::Texture> studioLogoTexture;
    sf::Sprite studioLogo;
    std::unique_ptr<sf::Texture> vantorLogoTexture;
    sf::Sprite vantorLogo;
    // Empty when the plain loader opened the screen; it decides whether statisticsLine is drawn.
    std::optional<PlayStatistics> statistics;
    sf::Text statisticsLine;
};

std::optional<CreditsScreen> credits;

// Both arrays share N, so a name list and a text array of different lengths do not compile. The
// heading must already be placed, because the column is laid out from its bounds.
template <std::size_t N>
void CreateColumn(std::array<sf::Text, N>& texts, const std::array<const char*, N>& names, const sf::Text& heading,
                  const sf::Font* font) {
    const sf::FloatRect h = heading.getGlobalBounds();
    const float x = h.left + h.width / 2.f;
    // With the heading's bottom at y 300, the names are anchored at 345, 412.5, 480 and so on down
    // the column.
    const float firstY = h.top + h.height + kFirstNameGap;
    for (std::size_t i = 0; i < N; ++i)
        core::CreateText(texts[i], font, names[i], {x, firstY + kNameStep * static_cast<float>(i)}, kNameSize,
                         kCentreOrigin, sf::Color::White);
}

}  // namespace

void LoadCreditsScreen() {
    // Replaces a screen that is still loaded, so its statistics and hover flag do not carry over
    // into the new one.
    credits.emplace();
    CreditsScreen& c = *credits;
    c.backdrop.setSize({core::kDesignWidth, core::kDesignHeight});
    c.backdrop.setOrigin(0.f, 0.f);
    c.backdrop.setPosition(0.f, 0.f);
    c.backdrop.setScale(1.f, 1.f);
    c.backdrop.setFillColor(kBackdropColor);
    c.font = core::LoadFont(kFontPath);
    // Stays valid until the screen is reset or loaded again, since the screen keeps the font
    // alive.
    const sf::Font* font = c.font.get();
    core::CreateText(c.title, font, "CREDITS", kTitlePosition, kTitleSize, {0.5f, 0.85f}, sf::Color::White);
    core::CreateButton(c.returnButton, kReturnSize, font, "RETURN", kReturnTextSize, sf::Color::White,
                       sf::Color::Transparent, kReturnPosition);
    core::CreateText(c.programmersHeading, font, "PROGRAMMERS", kProgrammersPosition, kHeadingSize, kCentreOrigin,
                     sf::Color::White);
    CreateColumn(c.programmerNames, kProgrammerNames, c.programmersHeading, font);
    core::CreateText(c.artistsHeading, font, "ARTISTS", kArtistsPosition, kHeadingSize, kCentreOrigin,
                     sf::Color::White);
    CreateColumn(c.artistNames, kArtistNames, c.artistsHeading, font);
    core::CreateText(c.fontCredit, font, std::string("Font by : ") + kFontDesigner, kFontCreditPosition, kNameSize,
                     kCentreOrigin, sf::Color::White);
    c.studioLogoTexture = core::LoadTexture(kStudioLogoPath);
    core::CreateSprite(c.studioLogo, c.studioLogoTexture.get(), kStudioLogoPosition, {}, kCentreOrigin,
                       kStudioLogoScale);
    c.vantorLogoTexture = core::LoadTexture(kVantorLogoPath);
    core::CreateSprite(c.vantorLogo, c.vantorLogoTexture.get(), kVantorLogoPosition, {}, kCentreOrigin,
                       kVantorLogoScale);
}

void LoadCreditsScreen(const PlayStatistics& statistics) {
    // This has to come first: it builds the screen anew and would wipe statistics stored before
    // it.
    LoadCreditsScreen();
    CreditsScreen& c = *credits;
    c.statistics = statistics;
    core::CreateText(c.statisticsLine, c.font.get(), FormatPlayStatistics(statistics), kStatisticsPosition, kNameSize,
                     kCentreOrigin, sf::Color::White);
}

std::optional<PlayStatistics> GetCreditsStatistics() {
    // An empty result therefore means either that no screen is loaded or that it was opened
    // without statistics.
    if (!credits) return std::nullopt;
    return credits->statistics;
}

// A play time of 3723.9 s is cut to 3723: 1 hour, 123 remaining whole minutes' worth of seconds
// aside, reads as "1:02:03". Zero and negative times give "0:00".
std::string FormatPlayStatistics(const PlayStatistics& statistics) {
    // whole seconds, rounded down: a run never shows more time than it took
    const int total = statistics.playTime > 0.f ? static_cast<int>(statistics.playTime) : 0;
    const int hours = total / kSecondsPerHour;
    // Evaluated left to right: 3723 % 3600 leaves 123 seconds, and 123 / 60 gives 2 minutes.
    const int minutes = total % kSecondsPerHour / kSecondsPerMinute;
    const int seconds = total % kSecondsPerMinute;
    char time[32];
    // Minutes are padded to two digits only behind an hour: 65 s reads "1:05", while 3665 s reads
    // "1:01:05".
    if (hours > 0) std::snprintf(time, sizeof time, "%d:%02d:%02d", hours, minutes, seconds);
    else std::snprintf(time, sizeof time, "%d:%02d", minutes, seconds);
    return std::string("Play time ") + time + "   Deaths " + std::to_string(statistics.deaths) + "   Coins " +
           std::to_string(statistics.coinsCollected);
}

// Destroys the texts and sprites together with the font and textures they point to; does nothing
// when the screen is not loaded.
void CleanupCreditsScreen() { credits.reset(); }

bool IsCreditsLoaded() { return credits.has_value(); }

void UpdateCreditsHover(sf::Vector2f position) {
    // The flag is overwritten on each call, so a position off the button clears it again.
    if (credits) credits->returnButton.isHovered = core::UpdateButtonHover(position, credits->returnButton);
}

bool IsCreditsReturnHovered() { return credits && credits->returnButton.isHovered; }

sf::Vector2f GetCreditsReturnCentre() { return credits ? credits->returnButton.shape.getPosition() : kReturnPosition; }

void DrawCreditsScreen(sf::RenderTarget& target) {
    // Lets the menu call this on the credits screen even before the credits are loaded; nothing is
    // drawn then.
    if (!credits) return;
    const CreditsScreen& c = *credits;
    // The backdrop goes first, because anything drawn before it would be dimmed by it.
    target.draw(c.backdrop);
    target.draw(c.title);
    core::DrawButton(target, c.returnButton);
    target.draw(c.programmersHeading);
    for (const sf::Text& name : c.programmerNames) target.draw(name);
    target.draw(c.artistsHeading);
    for (const sf::Text& name : c.artistNames) target.draw(name);
    target.draw(c.fontCredit);
    target.draw(c.studioLogo);
    target.draw(c.vantorLogo);
    if (c.statistics) target.draw(c.statisticsLine);
}

}  // namespace ui
