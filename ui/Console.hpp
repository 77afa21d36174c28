#pragma once
// The debug console: F1 opens a small black box in the lower right corner in
// which the developer types a command line; Enter runs it. The typed line
// itself is ui::consoleLine (filled by the event dispatch, 255 printable
// characters at most); this module shows it, handles the console's keys and
// runs the commands.
//
// Commands (compared in this order, the first match runs; anything else is
// ignored):
//   /debug            toggle the debug drawing of hit boxes
//   /kill/player      the hero dies
//   /kill/enemy       every enemy of the room takes 999999 damage
//   /god, /godmod     life back to 100 and god mode toggled
//   /add money N      money + N, with the reward popup
//   /remove money N   money - N, the counter never below 0
//   /camera/dezoom    the view as large as the room's camera container
//   /camera/zoom      the view back to 1920 x 1080
//   /give/dash, /give/run, /give/cloud   the ability panel: grant, save, explain
// "/debug", "/kill/...", "/god", "/godmod" and "/give/run" must be the whole
// line; the others only compare their first 10 characters.
//
// The typed text is only ever compared and scanned for one decimal number:
// it never reaches a file name, a shell or a format string.
#include <SFML/Graphics.hpp>
#include <SFML/Window/Event.hpp>

#include "core/Factories.hpp"

#include <array>
#include <memory>
#include <string_view>

namespace ui {

// The debug console's input line: 255 characters and a terminating zero.
inline constexpr int kConsoleLineCapacity = 255;
struct ConsoleLine {
    std::array<char, kConsoleLineCapacity + 1> buffer{};
    int length = 0;
};
extern ConsoleLine consoleLine;

// One typed character of the open console: Enter (13) empties the line and
// closes the console, Backspace (8) removes the last character, 32..126 are
// appended while there is room; anything else is ignored. Returns true when
// the character closed the console.
bool ApplyConsoleCharacter(ConsoleLine& line, sf::Uint32 character, bool& isConsoleOpen);

struct Console {
    core::ScreenCanvas consoleCanvas;  // 1920 x 1080, made when the console first shows; its sprite
                                       // shows it over the game view
    sf::RectangleShape consoleBox;
    std::unique_ptr<sf::Font> consoleFont;
    sf::Text consoleText;  // shows ui::consoleLine
};

enum class ConsoleCommand : int {
    NONE = 0,
    DEBUG,
    KILL_PLAYER,
    KILL_ENEMY,
    GOD,
    ADD_MONEY,
    REMOVE_MONEY,
    CAMERA_DEZOOM,
    CAMERA_ZOOM,
    GIVE_DASH,
    GIVE_RUN,
    GIVE_CLOUD,
};

// Money amounts typed in the console are bounded by this (either sign), and
// money itself saturates at the int range instead of overflowing.
inline constexpr int kMaxConsoleAmount = 999'999'999;

// Game load: canvas, sprite, box, font and text; the line is emptied.
void CreateConsole();
// Game cleanup (safe when not created).
void DestroyConsole();

// Every key press while the console is open: Escape or F1 closes it and
// empties the line; Enter runs the line; other keys do nothing here.
void RunConsoleCommand(const sf::Event& event, bool& isConsoleOpen);
// The text shows ui::consoleLine again (after every typed character).
void ShowConsoleLine();
// While open, once a frame: the canvas covers the camera's view at any zoom.
void PlaceConsole();
// Composes the canvas and draws its sprite in the window's current view.
void DrawConsole(sf::RenderTarget& window);

// ---- the pieces of the command line, on plain strings ----
[[nodiscard]] ConsoleCommand MatchConsoleCommand(std::string_view line);
// The number of "/add money %d" or "/remove money %d": white space in the
// pattern matches any white space (none included), the number is an
// optionally signed decimal, clamped to kMaxConsoleAmount. 0 when the line
// does not follow the pattern or holds no number.
[[nodiscard]] int ReadConsoleAmount(std::string_view line, std::string_view pattern);
// Matches and runs one line; returns what ran.
ConsoleCommand ExecuteConsoleLine(std::string_view line);

bool IsConsoleCreated();
// Null while not created (tests).
const Console* GetConsole();

}  // namespace ui
