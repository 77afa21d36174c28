#include "ui/Console.hpp"

#include "core/Factories.hpp"
#include "core/SceneFlags.hpp"
#include "enemies/Enemies.hpp"
#include "objects/Chests.hpp"
#include "objects/Coins.hpp"
#include "player/Player.hpp"
#include "world/Camera.hpp"
#include "world/Room.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace ui {

ConsoleLine consoleLine;

namespace {

constexpr const char* kFontPath = "Assets/Fonts/ButtonFont2.ttf";

// The console's character codes (SFML's text events carry UTF-32).
constexpr sf::Uint32 kCharEnter = 13;
constexpr sf::Uint32 kCharBackspace = 8;
constexpr sf::Uint32 kFirstPrintable = 32;
constexpr sf::Uint32 kLastPrintable = 126;

// The box sits in the lower right corner: from (1305.6, 810) to (1881.6, 1026).
const sf::Vector2f kBoxSize{576.f, 216.f};
const sf::Vector2f kBoxOrigin{288.f, 108.f};
const sf::Vector2f kBoxPosition{1593.6f, 918.f};
constexpr float kBoxOutlineThickness = 1.f;  // in SFML's default outline colour, white
constexpr unsigned kTextSize = 25;
const sf::Vector2f kTextPosition{1315.2f, 815.4f};
const sf::Vector2f kTextOriginFactor{0.5f, 0.5f};  // of the empty line's bounds, so (0, 0)

// How much of the line a command compares.
enum class Match : int { EXACT = 0, FIRST_10 = 1 };
constexpr std::size_t kPrefixLength = 10;

struct CommandRow {
    std::string_view text;
    Match match;
    ConsoleCommand command;
};
// In the order they are tried; the first match runs.
constexpr std::array<CommandRow, 12> kCommands = {{
    {"/debug", Match::EXACT, ConsoleCommand::DEBUG},
    {"/kill/player", Match::EXACT, ConsoleCommand::KILL_PLAYER},
    {"/kill/enemy", Match::EXACT, ConsoleCommand::KILL_ENEMY},
    {"/god", Match::EXACT, ConsoleCommand::GOD},
    {"/godmod", Match::EXACT, ConsoleCommand::GOD},
    {"/add money", Match::FIRST_10, ConsoleCommand::ADD_MONEY},
    {"/remove money", Match::FIRST_10, ConsoleCommand::REMOVE_MONEY},
    {"/camera/dezoom", Match::FIRST_10, ConsoleCommand::CAMERA_DEZOOM},
    {"/camera/zoom", Match::FIRST_10, ConsoleCommand::CAMERA_ZOOM},
    {"/give/dash", Match::FIRST_10, ConsoleCommand::GIVE_DASH},
    // 9 characters: with the line's end it makes the 10 compared, an exact match
    {"/give/run", Match::EXACT, ConsoleCommand::GIVE_RUN},
    {"/give/cloud", Match::FIRST_10, ConsoleCommand::GIVE_CLOUD},
}};

constexpr std::string_view kAddMoneyPattern = "/add money ";
constexpr std::string_view kRemoveMoneyPattern = "/remove money ";

constexpr int kKillDamage = 999999;
constexpr float kKillSourceX = 0.f;
constexpr int kGodLife = 100;

std::optional<Console> console;

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int SaturatedAdd(int a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

std::string_view CurrentLine() {
    const ConsoleLine& line = consoleLine;
    const int length = std::clamp(line.length, 0, kConsoleLineCapacity);
    return {line.buffer.data(), static_cast<std::size_t>(length)};
}

void EmptyLine() {
    consoleLine = ConsoleLine{};
    ShowConsoleLine();
}

void ToggleGodMode() {
    if (!player::IsPlayerLoaded()) return;
    player::Player& hero = player::GetPlayer();
    hero.life = kGodLife;
    hero.isGodMode = !hero.isGodMode;
}

void KillEveryEnemy() {
    for (int kind = 0; kind < enemies::kEnemyKindCount; ++kind) {
        const auto k = static_cast<enemies::EnemyKind>(kind);
        for (int i = 0; i < enemies::GetEnemyCount(k); ++i) enemies::DamageEnemy(i, k, kKillDamage, kKillSourceX);
    }
}

// The purse never goes below zero: the counter follows `money` down at once,
// so a debt would show as a negative number and eat the next coins.
void AddMoney(int amount) {
    objects::MoneyState& money = objects::GetMoney();
    money.money = std::max(0, SaturatedAdd(money.money, amount));
    objects::SetMoneyText(money.displayedMoney);
    objects::ShowRewardPopup(amount);
}

void RemoveMoney(int amount) {
    objects::MoneyState& money = objects::GetMoney();
    money.money = std::max(0, SaturatedAdd(money.money, -static_cast<long long>(amount)));
    money.displayedMoney = std::max(0, SaturatedAdd(money.displayedMoney, -static_cast<long long>(amount)));
    objects::SetMoneyText(money.displayedMoney);
    std::printf("Money removed : %d\n", amount);
}

// The view takes `size` fitted to its own aspect ratio, and so does the
// current mode's target size, so the camera keeps it.
void ResizeCamera(sf::Vector2f size) {
    world::Camera& camera = world::camera;
    const sf::Vector2f fitted = world::FitViewToSize(size);
    // A zero view would show nothing, and since every later fit keeps the
    // view's aspect ratio, no command could ever bring it back.
    if (fitted.x <= 0.f || fitted.y <= 0.f) return;
    if (camera.mode == world::CameraMode::FOLLOW) camera.followSize = fitted;
    else if (camera.mode == world::CameraMode::FIXED) camera.fixedSize = fitted;
    camera.view.setSize(fitted);
}

sf::Vector2f CameraContainerSize() {
    if (world::room && world::room->cameraContainer) {
        const sf::FloatRect bounds = world::room->cameraContainer->getGlobalBounds();
        return {bounds.width, bounds.height};
    }
    // once for the width and once for the height
    std::printf("Camera container is not set !\n");
    std::printf("Camera container is not set !\n");
    return {0.f, 0.f};
}

// The chest's explanation panel: it grants the ability, saves, and shows
// what the ability does (the world waits until it is closed).
void GiveAbility(objects::Ability ability) { objects::ShowAbilityPanel(ability); }

}  // namespace

bool ApplyConsoleCharacter(ConsoleLine& line, sf::Uint32 character, bool& isConsoleOpen) {
    if (character == kCharEnter) {
        line = ConsoleLine{};
        isConsoleOpen = false;
        return true;
    }
    if (character == kCharBackspace) {
        if (line.length > 0) line.buffer[static_cast<std::size_t>(--line.length)] = '\0';
    } else if (character >= kFirstPrintable && character <= kLastPrintable && line.length < kConsoleLineCapacity) {
        line.buffer[static_cast<std::size_t>(line.length++)] = static_cast<char>(character);
        line.buffer[static_cast<std::size_t>(line.length)] = '\0';
    }
    return false;
}

void CreateConsole() {
    console.emplace();
    consoleLine = ConsoleLine{};

    // origin at the centre, flipped, at (960, 540); without a canvas this
    // prints the missing-texture line and the console draws nothing
    core::CreateLazyScreenCanvas(console->consoleCanvas);

    sf::RectangleShape& box = console->consoleBox;
    box.setSize(kBoxSize);
    box.setOrigin(kBoxOrigin);
    box.setPosition(kBoxPosition);
    box.setScale(1.f, 1.f);
    box.setFillColor(sf::Color::Black);
    box.setOutlineThickness(kBoxOutlineThickness);

    console->consoleFont = core::LoadFont(kFontPath);
    core::CreateText(console->consoleText, console->consoleFont.get(), std::string(CurrentLine()), kTextPosition,
                     kTextSize, kTextOriginFactor, sf::Color::White);
}

void DestroyConsole() { console.reset(); }

void RunConsoleCommand(const sf::Event& event, bool& isConsoleOpen) {
    switch (event.key.code) {
        case sf::Keyboard::Escape:
        case sf::Keyboard::F1:
            isConsoleOpen = false;
            // the line is always empty when the console opens again
            EmptyLine();
            break;
        case sf::Keyboard::Enter:
            // the console stays open: the text event of the same Enter closes
            // it and empties the line afterwards
            ExecuteConsoleLine(CurrentLine());
            break;
        default: break;
    }
}

void ShowConsoleLine() {
    if (!console) return;
    console->consoleText.setString(std::string(CurrentLine()));
}

void PlaceConsole() {
    if (!console) return;
    const sf::View& view = world::camera.view;
    const float k = view.getSize().x / core::kDesignWidth;
    console->consoleCanvas.sprite.setPosition(view.getCenter());
    console->consoleCanvas.sprite.setScale(k, -k);
}

void DrawConsole(sf::RenderTarget& window) {
    if (!console) return;
    sf::RenderTexture* canvas = core::BeginScreenCanvas(console->consoleCanvas);
    if (canvas == nullptr) return;
    canvas->draw(console->consoleBox);
    canvas->draw(console->consoleText);
    core::DrawScreenCanvas(console->consoleCanvas, window);
}

ConsoleCommand MatchConsoleCommand(std::string_view line) {
    for (const CommandRow& row : kCommands) {
        const bool matched = row.match == Match::EXACT
                                 ? line == row.text
                                 : line.size() >= kPrefixLength &&
                                       line.substr(0, kPrefixLength) == row.text.substr(0, kPrefixLength);
        if (matched) return row.command;
    }
    return ConsoleCommand::NONE;
}

int ReadConsoleAmount(std::string_view line, std::string_view pattern) {
    std::size_t at = 0;
    auto skipBlanks = [&] {
        while (at < line.size() && IsBlank(line[at])) ++at;
    };
    // the literal part: a blank run matches any blanks, none included
    for (std::size_t p = 0; p < pattern.size();) {
        if (IsBlank(pattern[p])) {
            while (p < pattern.size() && IsBlank(pattern[p])) ++p;
            skipBlanks();
            continue;
        }
        if (at >= line.size() || line[at] != pattern[p]) return 0;
        ++at;
        ++p;
    }
    // the number: blanks, an optional sign, decimal digits
    skipBlanks();
    bool negative = false;
    if (at < line.size() && (line[at] == '-' || line[at] == '+')) {
        negative = line[at] == '-';
        ++at;
    }
    if (at >= line.size() || !IsDigit(line[at])) return 0;
    long long value = 0;
    for (; at < line.size() && IsDigit(line[at]); ++at)
        value = std::min<long long>(value * 10 + (line[at] - '0'), kMaxConsoleAmount);
    return static_cast<int>(negative ? -value : value);
}

ConsoleCommand ExecuteConsoleLine(std::string_view line) {
    const ConsoleCommand command = MatchConsoleCommand(line);
    switch (command) {
        case ConsoleCommand::NONE: break;
        case ConsoleCommand::DEBUG: core::showHitboxes = !core::showHitboxes; break;
        case ConsoleCommand::KILL_PLAYER:
            if (player::IsPlayerLoaded()) player::SetPlayerState(player::PlayerState::DEAD);
            break;
        case ConsoleCommand::KILL_ENEMY: KillEveryEnemy(); break;
        case ConsoleCommand::GOD: ToggleGodMode(); break;
        case ConsoleCommand::ADD_MONEY: AddMoney(ReadConsoleAmount(line, kAddMoneyPattern)); break;
        case ConsoleCommand::REMOVE_MONEY: RemoveMoney(ReadConsoleAmount(line, kRemoveMoneyPattern)); break;
        case ConsoleCommand::CAMERA_DEZOOM: ResizeCamera(CameraContainerSize()); break;
        case ConsoleCommand::CAMERA_ZOOM: ResizeCamera({world::kViewWidth, world::kViewHeight}); break;
        case ConsoleCommand::GIVE_DASH: GiveAbility(objects::ABILITY_DASH); break;
        case ConsoleCommand::GIVE_RUN: GiveAbility(objects::ABILITY_RUN); break;
        case ConsoleCommand::GIVE_CLOUD: GiveAbility(objects::ABILITY_CLOUD_CREATION); break;
    }
    return command;
}

bool IsConsoleCreated() { return console.has_value(); }

const Console* GetConsole() { return console ? &*console : nullptr; }

}  // namespace ui
