#pragma once
// The scripted runner behind vaelor-sim: the real game (same scenes, same
// update and draw, same window) with a fixed frame time and random seed, its
// input read from a script through the input layer.
//
// Script: one input per line, "FRAME WHAT ...", frames counted from 0:
//   FRAME key down|up NAME        SFML key names: A, Num1, Space, Enter, Escape, F1, F11, LShift ...
//   FRAME text STRING             one text event per character; \r (13), \b (8), \t, \n, \\ escapes
//   FRAME mouse move X Y          window pixels
//   FRAME mouse down|up left|right
//   FRAME pad connect|disconnect  game pad 0
//   FRAME pad down|up N           button number
//   FRAME pad axis AXIS POS       AXIS: 0..7 or X Y Z R U V PovX PovY; POS -100..100
//   FRAME close                   the window's close button
// and the lines a recording (vaelor-keth --record) adds:
//   FRAME dt S                    the frame time from this frame on, seconds (instead of --dt)
//   0 seed K                      the random seed of the run (unless --seed is given)
//   0 window W H                  the size of the recorded game's window (the runner opens the same)
//   FRAME trace DIGEST            digest of that frame's trace line, checked by --replay
//   FRAME end                     the run had FRAME frames (the --frames of --replay)
// Blank lines and lines starting with '#' are ignored. The events of a frame
// are handled in file order before that frame's update; held keys, buttons
// and axes stay until changed.
#include <SFML/Window/Event.hpp>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptEvent {
    int frame = 0;
    int line = 0;  // 1-based line of the script, for messages
    sf::Event event{};
};

struct ScriptResult {
    std::vector<ScriptEvent> events;  // sorted by frame, file order kept within a frame
    std::map<int, float> frameTimes;  // frame -> dt from that frame on (s)
    std::optional<unsigned> seed;
    std::optional<sf::Vector2u> windowSize;
    std::map<int, std::string> traceDigests;  // frame -> digest of its trace line
    std::optional<int> endFrame;              // frames in the recorded run
    std::string error;                        // empty when the script is good
};

// Parses a whole script; the first bad line gives "line N: <text>: <reason>".
ScriptResult ParseScript(const std::string& text);

// sf::Keyboard key code for an SFML key name ("A", "Space", "F11"), or nullopt.
std::optional<int> KeyCodeFromName(const std::string& name);

// The script text of one input event (what follows the frame number), or
// nullopt for an event the grammar cannot express (other mouse buttons, the
// wheel, focus, unnamed keys, characters outside Latin-1).
std::optional<std::string> ScriptTextForEvent(const sf::Event& event);

struct Screenshot {
    int frame = 0;
    std::string path;
};

struct SimOptions {
    int frames = 0;
    float dt = 1.f / 60.f;
    std::map<int, float> frameTimes;  // frame -> dt from that frame on, overrides `dt`
    bool headless = false;            // draw only the frames a shot asks for
    std::optional<sf::Vector2u> windowSize;  // a recording's window; empty: fit the desktop
    unsigned seed = 1;
    std::vector<ScriptEvent> events;
    std::vector<Screenshot> shots;
    std::string tracePath;  // empty: no trace file
    // --replay: the recorded digests; the run stops at the first frame whose
    // trace differs
    std::map<int, std::string> expectedDigests;
};

struct SimResult {
    std::vector<nlohmann::json> trace;  // one object per frame that ran
    int framesRun = 0;
    bool windowClosed = false;
    std::vector<std::string> shotErrors;
    std::optional<int> divergedAt;  // first frame whose trace is not the recorded one
};

// Digest of one trace line (64-bit FNV-1a of its JSON text, 16 hex digits):
// what a recording keeps per frame so that a replay can say where it parts.
std::string TraceDigest(const nlohmann::json& frameTrace);

// Runs the game for `frames` frames (stopping early when the window closes),
// then shuts it down as the game does.
SimResult RunSimulation(const SimOptions& options);

// The command line of vaelor-sim; returns the process exit status.
int SimMain(int argc, char** argv);

}  // namespace app
