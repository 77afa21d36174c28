/*
 * Turns script text into timed input events, plays the game from them frame by frame, and turns
 * live events back into the same text for the recorder. SimMain reads the command line, has
 * ParseScript split the file into inputs, frame times and trace digests, and passes these to
 * RunSimulation as options; the result decides the exit status. Each frame pushes its inputs into
 * the scripted input queue, runs, and is traced, and in a replay its digest is checked against the
 * recorded one. The input source, that queue and the rand() seed are process-wide, so a run sets
 * them before StartUp and puts the input source back after ShutDown. The parser and the event
 * writer must stay in step, or recordings stop replaying exactly.
 */
#include "app/Sim.hpp"

#include "app/DataFolder.hpp"

#include "app/App.hpp"
#include "app/Events.hpp"
#include "app/Trace.hpp"
#include "core/Input.hpp"

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

namespace app {

namespace {

// Exit status 2 covers bad arguments and files that cannot be read or written, all found before
// the game starts; status 1 means the run took place but diverged or lost a screenshot.
constexpr int kExitBadUsage = 2;
constexpr int kExitFailed = 1;
// A 64-bit hash in hexadecimal, four bits to a digit. TraceDigest pads to this width and the
// parser rejects any other length.
constexpr std::size_t kTraceDigestDigits = 16;
constexpr long kMaxWindowSide = 16384;  // px, more than any screen
constexpr sf::Uint32 kFirstPrintableChar = 33;  // space has its own escape
constexpr sf::Uint32 kDeleteChar = 127;
constexpr sf::Uint32 kLastLatin1Char = 255;
// The standard 64-bit FNV-1a parameters. Changing either one makes the digests in existing
// recordings mismatch from the first frame.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// sf::Keyboard names, in code order (A = 0 .. Pause = 100).
constexpr std::array<const char*, sf::Keyboard::KeyCount> kKeyNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z", "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "Escape", "LControl", "LShift", "LAlt", "LSystem", "RControl", "RShift", "RAlt", "RSystem", "Menu",
    "LBracket", "RBracket", "Semicolon", "Comma", "Period", "Quote", "Slash", "Backslash", "Tilde", "Equal",
    "Hyphen", "Space", "Enter", "Backspace", "Tab", "PageUp", "PageDown", "End", "Home", "Insert", "Delete",
    "Add", "Subtract", "Multiply", "Divide", "Left", "Right", "Up", "Down", "Numpad0", "Numpad1", "Numpad2",
    "Numpad3", "Numpad4", "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9", "F1", "F2", "F3", "F4", "F5",
    "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15", "Pause"};

// Accepted when reading only: ScriptTextForEvent writes the names of kKeyNames, so an alias read
// from a script is never written back.
constexpr std::array<std::pair<const char*, int>, 5> kKeyAliases = {{{"Return", sf::Keyboard::Enter},
                                                                    {"BackSpace", sf::Keyboard::Backspace},
                                                                    {"Dash", sf::Keyboard::Hyphen},
                                                                    {"SemiColon", sf::Keyboard::Semicolon},
                                                                    {"BackSlash", sf::Keyboard::Backslash}}};

// Indexed by the sf::Joystick::Axis value, both when a name is read and when an event is written,
// so the order must follow that enum.
constexpr std::array<const char*, sf::Joystick::AxisCount> kAxisNames = {"X", "Y", "Z", "R", "U", "V", "PovX", "PovY"};

// The whole word must be a decimal number: "12" gives 12, while "12x", "1.5" and the empty word
// give nothing. A sign is accepted, so callers that need 0 or more check that themselves.
std::optional<long> ParseInteger(const std::string& word) {
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return value;
}

// Like ParseInteger, refuses a word with anything left over, so "0.016s" gives nothing.
std::optional<float> ParseFloat(const std::string& word) {
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    if (*end != '\0') return std::nullopt;
    return value;
}

// Takes a name or the axis number itself, so "PovX" and "6" both give 6. Numbers outside the enum
// are refused here because the result is cast to an axis and later used as an index into
// kAxisNames.
std::optional<int> AxisFromName(const std::string& word) {
    for (std::size_t i = 0; i < kAxisNames.size(); ++i)
        if (word == kAxisNames[i]) return static_cast<int>(i);
    const auto number = ParseInteger(word);
    if (number && *number >= 0 && *number < static_cast<long>(sf::Joystick::AxisCount)) return static_cast<int>(*number);
    return std::nullopt;
}

// Runs of blanks count as one separator and no word is ever empty, which lets ParseScript look at
// words[0][0] once it knows there is a word.
std::vector<std::string> SplitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Text after "FRAME text " with its escapes turned into characters.
std::optional<std::u32string> Unescape(const std::string& raw) {
    // One byte becomes one character, which matches the single byte ScriptTextForEvent writes for
    // characters up to 255. The cast to unsigned char matters where char is signed: byte 0xE9 must
    // become 233, not a huge value from sign extension.
    std::u32string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out.push_back(static_cast<unsigned char>(raw[i]));
            continue;
        }
        // Steps onto the character after the backslash. A backslash at the end of the text has
        // none, and fails like an unknown escape.
        if (++i >= raw.size()) return std::nullopt;
        switch (raw[i]) {
            case 'r': out.push_back(U'\r'); break;
            case 'n': out.push_back(U'\n'); break;
            case 'b': out.push_back(U'\b'); break;
            case 't': out.push_back(U'\t'); break;
            case 's': out.push_back(U' '); break;
            case '\\': out.push_back(U'\\'); break;
            default: return std::nullopt;
        }
    }
    return out;
}

// The outcome of one input line. A non-empty error means the line failed; otherwise the events
// belong to the line's frame in the order they stand here, several of them for a text line.
struct LineParse {
    std::vector<sf::Event> events;
    std::string error;
};

// The lines a recording adds (dt, seed, trace, end); returns false when the
// line is an input line instead.
bool ParseRecordingLine(const std::vector<std::string>& w, int frame, ScriptResult& result, std::string& error) {
    // w[0] is the frame number. A line with nothing after it is left to ParseInput, which reports
    // the missing input.
    if (w.size() < 2) return false;
    const std::string& kind = w[1];
    if (kind == "dt") {
        const auto dt = w.size() == 3 ? ParseFloat(w[2]) : std::nullopt;
        // A malformed recording line sets the error and still returns true below, so it is
        // reported as what it is and not tried again as an input. A second dt for the same frame
        // replaces the first.
        if (!dt || *dt < 0.f) error = "expected: dt SECONDS (0 or more)";
        else result.frameTimes[frame] = *dt;
    } else if (kind == "seed") {
        const auto seed = w.size() == 3 ? ParseInteger(w[2]) : std::nullopt;
        if (!seed || *seed < 0) error = "expected: seed K (0 or more)";
        else if (frame != 0) error = "the seed belongs to frame 0";
        else if (result.seed) error = "a second seed";
        else result.seed = static_cast<unsigned>(*seed);
    } else if (kind == "window") {
        const auto width = w.size() == 4 ? ParseInteger(w[2]) : std::nullopt;
        const auto height = w.size() == 4 ? ParseInteger(w[3]) : std::nullopt;
        if (!width || !height || *width <= 0 || *height <= 0 || *width > kMaxWindowSide || *height > kMaxWindowSide)
            error = "expected: window WIDTH HEIGHT (pixels)";
        else if (frame != 0) error = "the window belongs to frame 0";
        else if (result.windowSize) error = "a second window";
        else result.windowSize = sf::Vector2u(static_cast<unsigned>(*width), static_cast<unsigned>(*height));
    } else if (kind == "trace") {
        // Only lowercase digits pass, because digests are later compared as strings with the
        // lowercase output of TraceDigest.
        if (w.size() != 3 || w[2].size() != kTraceDigestDigits ||
            w[2].find_first_not_of("0123456789abcdef") != std::string::npos)
            error = "expected: trace DIGEST (16 hex digits)";
        else if (result.traceDigests.count(frame)) error = "a second trace digest for this frame";
        else result.traceDigests[frame] = w[2];
    } else if (kind == "end") {
        // The frame on this line is the number of frames played, not the last one: after frames 0,
        // 1 and 2 the recorder writes "3 end".
        if (w.size() != 2) error = "expected: end";
        else if (result.endFrame) error = "a second end";
        else result.endFrame = frame;
    } else {
        // Not a recording line, and the error is untouched, so the caller goes on to ParseInput.
        return false;
    }
    return true;
}

// The zeroed event leaves the modifier flags (alt, control, shift, system) false; a script
// expresses modifiers only as key events of their own.
sf::Event KeyEvent(bool down, int code) {
    sf::Event e{};
    e.type = down ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    e.key.code = static_cast<sf::Keyboard::Key>(code);
    return e;
}

// Parses the part of a line after its frame number. Mouse button events take
// the pointer position the script last moved to.
LineParse ParseInput(const std::vector<std::string>& w, const std::string& afterFrame, sf::Vector2i& pointer) {
    LineParse r;
    if (w.size() < 2) {
        r.error = "missing input";
        return r;
    }
    const std::string& kind = w[1];
    sf::Event e{};
    if (kind == "key") {
        if (w.size() != 4 || (w[2] != "down" && w[2] != "up")) {
            r.error = "expected: key down|up NAME";
            return r;
        }
        const auto code = KeyCodeFromName(w[3]);
        if (!code) {
            r.error = "unknown key name '" + w[3] + "'";
            return r;
        }
        r.events.push_back(KeyEvent(w[2] == "down", *code));
    } else if (kind == "text") {
        // The text is cut from the raw line, not from the split words, so blanks inside it
        // survive. For "5 text a b" afterFrame is " text a b": the keyword is found at 1, the rest
        // is " a b", and dropping the one separating blank leaves "a b". The first match is the
        // keyword itself, since only blanks come before it.
        const std::size_t at = afterFrame.find("text");
        std::string raw = afterFrame.substr(at + 4);
        if (!raw.empty() && raw.front() == ' ') raw.erase(0, 1);
        const auto text = Unescape(raw);
        if (!text || text->empty()) {
            r.error = text ? "empty text" : "bad escape in text";
            return r;
        }
        // One TextEntered event per character, as SFML reports typing. No key events are added; a
        // script that needs both must list both.
        for (char32_t c : *text) {
            e.type = sf::Event::TextEntered;
            e.text.unicode = static_cast<sf::Uint32>(c);
            r.events.push_back(e);
        }
    } else if (kind == "mouse") {
        if (w.size() == 5 && w[2] == "move") {
            const auto x = ParseInteger(w[3]);
            const auto y = ParseInteger(w[4]);
            if (!x || !y) {
                r.error = "expected: mouse move X Y (whole pixels)";
                return r;
            }
            // Remembered for the button lines that follow in the file. ParseScript sorts by frame
            // only after parsing, so a button takes the position of the last move above it in the
            // file, even if that move has a later frame number. Before the first move it is 0, 0.
            pointer = {static_cast<int>(*x), static_cast<int>(*y)};
            e.type = sf::Event::MouseMoved;
            e.mouseMove.x = pointer.x;
            e.mouseMove.y = pointer.y;
        } else if (w.size() == 4 && (w[2] == "down" || w[2] == "up") && (w[3] == "left" || w[3] == "right")) {
            e.type = w[2] == "down" ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
            e.mouseButton.button = w[3] == "left" ? sf::Mouse::Left : sf::Mouse::Right;
            e.mouseButton.x = pointer.x;
            e.mouseButton.y = pointer.y;
        } else {
            r.error = "expected: mouse move X Y | mouse down|up left|right";
            return r;
        }
        r.events.push_back(e);
    } else if (kind == "pad") {
        if (w.size() == 3 && (w[2] == "connect" || w[2] == "disconnect")) {
            e.type = w[2] == "connect" ? sf::Event::JoystickConnected : sf::Event::JoystickDisconnected;
            e.joystickConnect.joystickId = core::kGamePad;
        } else if (w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
            const auto button = ParseInteger(w[3]);
            // SFML numbers buttons from 0, so ButtonCount itself is already out of range.
            if (!button || *button < 0 || *button >= static_cast<long>(sf::Joystick::ButtonCount)) {
                r.error = "bad pad button '" + w[3] + "'";
                return r;
            }
            e.type = w[2] == "down" ? sf::Event::JoystickButtonPressed : sf::Event::JoystickButtonReleased;
            e.joystickButton.joystickId = core::kGamePad;
            e.joystickButton.button = static_cast<unsigned>(*button);
        } else if (w.size() == 5 && w[2] == "axis") {
            const auto axis = AxisFromName(w[3]);
            const auto position = ParseFloat(w[4]);
            if (!axis || !position) {
                r.error = "expected: pad axis AXIS POS";
                return r;
            }
            e.type = sf::Event::JoystickMoved;
            e.joystickMove.joystickId = core::kGamePad;
            e.joystickMove.axis = static_cast<sf::Joystick::Axis>(*axis);
            e.joystickMove.position = *position;
        } else {
            r.error = "expected: pad connect|disconnect | pad down|up N | pad axis AXIS POS";
            return r;
        }
        r.events.push_back(e);
    } else if (kind == "close") {
        if (w.size() != 2) {
            r.error = "expected: close";
            return r;
        }
        e.type = sf::Event::Closed;
        r.events.push_back(e);
    } else {
        r.error = "unknown input '" + kind + "'";
    }
    return r;
}

// The texture must be as large as the window, because update copies the window's whole contents
// into it. A failure adds the path to errors and the run goes on, so one bad file does not cost
// the other shots.
void SaveShot(sf::RenderWindow& window, const std::string& path, std::vector<std::string>& errors) {
    sf::Texture capture;
    const sf::Vector2u size = window.getSize();
    if (!capture.create(size.x, size.y)) {
        errors.push_back(path);
        return;
    }
    capture.update(window);
    if (!capture.copyToImage().saveToFile(path)) errors.push_back(path);
}

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: vaelor-sim --frames N [--dt S] [--seed K] [--script FILE] [--trace FILE] "
                 "[--shot FRAME:FILE.png]... [--headless]\n"
                 "       vaelor-sim --replay RECORDING [--trace FILE] [--shot FRAME:FILE.png]... [--headless]\n");
}

}  // namespace

// The index in kKeyNames is the key code, so the table must keep SFML's order without gaps.
// Matching is case-sensitive: "Enter" and its alias "Return" are found, "enter" is not.
std::optional<int> KeyCodeFromName(const std::string& name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (name == kKeyNames[i]) return static_cast<int>(i);
    // the older SFML names of the same keys
    for (const auto& [alias, code] : kKeyAliases)
        if (name == alias) return code;
    return std::nullopt;
}

// Reads a whole script or recording. The first bad line ends the parse with only the error set, so
// a caller never gets half a script; on success the events are ordered by frame.
ScriptResult ParseScript(const std::string& text) {
    ScriptResult result;
    std::istringstream in(text);
    std::string line;
    sf::Vector2i pointer{};
    int lineNumber = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so the number in a message is the one an editor
        // shows.
        ++lineNumber;
        // getline strips only the line feed. A carriage return left from a Windows line ending
        // would otherwise become part of a text input.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = SplitWords(line);
        if (words.empty() || words[0][0] == '#') continue;
        const auto frame = ParseInteger(words[0]);
        std::string error;
        LineParse parsed;
        if (!frame || *frame < 0) {
            error = "the line must start with a frame number (0 or more)";
        } else if (!ParseRecordingLine(words, static_cast<int>(*frame), result, error)) {
            // Only blanks can come before the first word, so the first match is the frame number
            // itself and the rest of the line starts right after it.
            const std::size_t afterFrame = line.find(words[0]) + words[0].size();
            parsed = ParseInput(words, line.substr(afterFrame), pointer);
            error = parsed.error;
        }
        if (!error.empty()) {
            // Throws away what earlier lines gave, before the message is stored in the fresh
            // result.
            result = ScriptResult{};
            result.error = "line " + std::to_string(lineNumber) + ": " + line + ": " + error;
            return result;
        }
        for (const sf::Event& e : parsed.events)
            result.events.push_back({static_cast<int>(*frame), lineNumber, e});
    }
    // The sort must be stable: inputs of the same frame keep their order in the file, so a key's
    // "down" and "up" within one frame are not swapped. RunSimulation relies on this order, as it
    // walks the events once from front to back.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    // a recording's inputs all happen before its end
    if (result.endFrame && !result.events.empty() && result.events.back().frame >= *result.endFrame) {
        // Both values are copied out first because the reset on the next lines clears the events
        // and the end frame. The last event has the highest frame after the sort, so testing it
        // covers the rest: with "10 end", frame 9 is the last that may hold an input.
        const int badLine = result.events.back().line;
        const int endFrame = *result.endFrame;
        result = ScriptResult{};
        result.error = "line " + std::to_string(badLine) + ": an input after the end (frame " +
                       std::to_string(endFrame) + ")";
    }
    return result;
}

// The reverse of ParseInput: reading the returned text, after a frame number, gives an equivalent
// event. Events that the script has no words for give nothing, and the recorder then keeps them
// from the game as well.
std::optional<std::string> ScriptTextForEvent(const sf::Event& event) {
    const auto button = [](sf::Mouse::Button b) -> std::optional<std::string> {
        if (b == sf::Mouse::Left) return "left";
        if (b == sf::Mouse::Right) return "right";
        return std::nullopt;
    };
    switch (event.type) {
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased: {
            const int code = event.key.code;
            // SFML reports a key it does not know as -1, which has no name and must not reach the
            // table.
            if (code < 0 || code >= static_cast<int>(kKeyNames.size())) return std::nullopt;
            return std::string("key ") + (event.type == sf::Event::KeyPressed ? "down " : "up ") + kKeyNames[code];
        }
        case sf::Event::TextEntered: {
            const sf::Uint32 c = event.text.unicode;
            switch (c) {
                case U'\r': return "text \\r";
                case U'\n': return "text \\n";
                case U'\b': return "text \\b";
                case U'\t': return "text \\t";
                case U' ': return "text \\s";
                case U'\\': return "text \\\\";
                default: break;
            }
            // the parser reads the line byte by byte
            if (c < kFirstPrintableChar || c > kLastLatin1Char || c == kDeleteChar) return std::nullopt;
            // Written as a single raw byte, not as UTF-8: character 233 becomes byte 233, and
            // Unescape turns it back into 233.
            return std::string("text ") + static_cast<char>(c);
        }
        case sf::Event::MouseMoved:
            return "mouse move " + std::to_string(event.mouseMove.x) + " " + std::to_string(event.mouseMove.y);
        case sf::Event::MouseButtonPressed:
        case sf::Event::MouseButtonReleased: {
            const auto name = button(event.mouseButton.button);
            if (!name) return std::nullopt;
            return std::string("mouse ") + (event.type == sf::Event::MouseButtonPressed ? "down " : "up ") + *name;
        }
        case sf::Event::JoystickConnected:
        case sf::Event::JoystickDisconnected:
            if (event.joystickConnect.joystickId != core::kGamePad) return std::nullopt;
            return event.type == sf::Event::JoystickConnected ? "pad connect" : "pad disconnect";
        case sf::Event::JoystickButtonPressed:
        case sf::Event::JoystickButtonReleased:
            if (event.joystickButton.joystickId != core::kGamePad) return std::nullopt;
            return std::string("pad ") + (event.type == sf::Event::JoystickButtonPressed ? "down " : "up ") +
                   std::to_string(event.joystickButton.button);
        case sf::Event::JoystickMoved: {
            // The script has one pad and no words for its number, so events of other pads are not
            // written.
            if (event.joystickMove.joystickId != core::kGamePad) return std::nullopt;
            // Large enough for the longest "%.9g" result of a float, such as "-1.23456789e-38",
            // which is 15 characters and the terminator.
            char position[32];
            // %.9g gives back the same float when read again
            std::snprintf(position, sizeof position, "%.9g", static_cast<double>(event.joystickMove.position));
            return std::string("pad axis ") + kAxisNames[static_cast<std::size_t>(event.joystickMove.axis)] + " " +
                   position;
        }
        case sf::Event::Closed: return "close";
        default: return std::nullopt;
    }
}

// Hashes the compact JSON text with FNV-1a, so equal text gives an equal digest. nlohmann::json
// keeps object keys sorted, so the order in which the trace was filled in does not matter. A
// changed, added or renamed trace field does change the digest, and older recordings then diverge.
std::string TraceDigest(const nlohmann::json& frameTrace) {
    std::uint64_t hash = kFnvOffset;
    for (const char c : frameTrace.dump()) {
        // FNV-1a mixes the byte in before multiplying; the product wraps modulo 2^64 by design.
        // The cast stops bytes above 127 from being sign-extended into the upper bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    char text[kTraceDigestDigits + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Plays up to options.frames frames and stops early when a digest differs or the window closes.
// The events must already be sorted by frame.
SimResult RunSimulation(const SimOptions& options) {
    SimResult result;
    // Seeded before StartUp, as in RunRecordedGame, so that random numbers drawn while starting
    // fall the same in a replay as in the recording.
    std::srand(options.seed);
    core::SetInputSource(core::InputSource::SCRIPTED);
    core::ResetScriptedInput();
    std::ofstream traceFile;
    if (!options.tracePath.empty()) traceFile.open(options.tracePath);

    AppWindow app;
    app.unthrottled = true;
    app.headless = options.headless;
    app.windowedSize = options.windowSize;
    StartUp(app);
    std::size_t next = 0;
    float dt = options.dt;
    for (int frame = 0; frame < options.frames; ++frame) {
        // The index only moves forward, so each event is pushed once, before the frame that should
        // see it runs.
        while (next < options.events.size() && options.events[next].frame <= frame)
            core::PushScriptedEvent(options.events[next++].event);
        // A frame time holds until the next one given. With "0 dt 0.01" and "10 dt 0.02", frames 0
        // to 9 run with 0.01 and the later ones with 0.02; options.dt serves only the frames
        // before the first entry.
        if (const auto time = options.frameTimes.find(frame); time != options.frameTimes.end()) dt = time->second;
        const bool shotHere = std::any_of(options.shots.begin(), options.shots.end(),
                                          [&](const Screenshot& shot) { return shot.frame == frame; });
        // Stays empty for a headless frame without a shot. The function set below captures frame
        // and result by reference, so it must not be kept beyond this turn of the loop.
        std::function<void(sf::RenderWindow&)> takeShots;
        // a windowed run draws every frame, with or without a shot
        if (shotHere || !options.headless)
            takeShots = [&](sf::RenderWindow& window) {
                for (const Screenshot& shot : options.shots)
                    if (shot.frame == frame) SaveShot(window, shot.path, result.shotErrors);
            };
        RunFrame(app, dt, takeShots);
        nlohmann::json trace = BuildFrameTrace(frame, app);
        // One JSON value per line. Written before the digest check, so a diverging frame is in the
        // file too, as its last line.
        if (traceFile) traceFile << trace.dump() << '\n';
        result.framesRun = frame + 1;
        // A frame without a recorded digest is not compared. The digest is taken before the trace
        // is moved into the result, and the diverging frame is kept there as well.
        if (const auto expected = options.expectedDigests.find(frame);
            expected != options.expectedDigests.end() && expected->second != TraceDigest(trace)) {
            result.trace.push_back(std::move(trace));
            result.divergedAt = frame;
            break;
        }
        result.trace.push_back(std::move(trace));
        // The frame in which the window closed still counts: a close during frame 4 leaves
        // framesRun at 5.
        if (!app.window || !app.window->isOpen()) {
            result.windowClosed = true;
            break;
        }
    }
    ShutDown(app);
    core::ResetScriptedInput();
    core::SetInputSource(core::InputSource::REAL);
    return result;
}

int SimMain(int argc, char** argv) {
    SimOptions options;
    std::optional<std::string> scriptPath;
    bool replay = false;
    bool haveFrames = false;
    bool haveSeed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The only option without a value, so it is handled before the check that another argument
        // follows.
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        const bool hasValue = i + 1 < argc;
        if (!hasValue) {
            std::fprintf(stderr, "vaelor-sim: %s needs a value\n", arg.c_str());
            PrintUsage();
            return kExitBadUsage;
        }
        const std::string value = argv[++i];
        if (arg == "--frames") {
            const auto n = ParseInteger(value);
            if (!n || *n < 0) {
                std::fprintf(stderr, "vaelor-sim: bad --frames '%s'\n", value.c_str());
                return kExitBadUsage;
            }
            options.frames = static_cast<int>(*n);
            haveFrames = true;
        } else if (arg == "--dt") {
            const auto dt = ParseFloat(value);
            if (!dt || *dt < 0.f) {
                std::fprintf(stderr, "vaelor-sim: bad --dt '%s'\n", value.c_str());
                return kExitBadUsage;
            }
            options.dt = *dt;
        } else if (arg == "--seed") {
            const auto seed = ParseInteger(value);
            if (!seed || *seed < 0) {
                std::fprintf(stderr, "vaelor-sim: bad --seed '%s'\n", value.c_str());
                return kExitBadUsage;
            }
            options.seed = static_cast<unsigned>(*seed);
            haveSeed = true;
        } else if (arg == "--script" || arg == "--replay") {
            if (scriptPath) {
                std::fprintf(stderr, "vaelor-sim: one --script or --replay only\n");
                return kExitBadUsage;
            }
            scriptPath = value;
            replay = arg == "--replay";
        } else if (arg == "--trace") {
            options.tracePath = value;
        } else if (arg == "--shot") {
            // Splits at the first colon only, so a path may hold colons itself: "120:C:/a.png"
            // means frame 120 and "C:/a.png". The test for a missing frame comes first and also
            // covers a missing colon, before colon is used in arithmetic.
            const std::size_t colon = value.find(':');
            const auto frame = colon == std::string::npos ? std::nullopt : ParseInteger(value.substr(0, colon));
            if (!frame || *frame < 0 || colon + 1 >= value.size()) {
                std::fprintf(stderr, "vaelor-sim: bad --shot '%s' (FRAME:FILE.png)\n", value.c_str());
                return kExitBadUsage;
            }
            options.shots.push_back({static_cast<int>(*frame), value.substr(colon + 1)});
        } else {
            std::fprintf(stderr, "vaelor-sim: unknown option %s\n", arg.c_str());
            PrintUsage();
            return kExitBadUsage;
        }
    }
    // Checked after all arguments are read, so --replay may stand anywhere. A replay takes its
    // length from the recording; a plain script does not.
    if (!haveFrames && !replay) {
        PrintUsage();
        return kExitBadUsage;
    }
    std::optional<int> recordedFrames;
    if (scriptPath) {
        std::ifstream file(*scriptPath, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "vaelor-sim: cannot read script %s\n", scriptPath->c_str());
            return kExitBadUsage;
        }
        std::ostringstream text;
        text << file.rdbuf();
        ScriptResult script = ParseScript(text.str());
        if (!script.error.empty()) {
            std::fprintf(stderr, "vaelor-sim: %s: %s\n", scriptPath->c_str(), script.error.c_str());
            return kExitBadUsage;
        }
        // A replay needs the seed to repeat the random numbers and some way to know its length,
        // either the end line or the digests.
        if (replay && (!script.seed || (!script.endFrame && script.traceDigests.empty()))) {
            std::fprintf(stderr, "vaelor-sim: %s: not a recording (it needs a '0 seed K' line and its frames' "
                         "'FRAME trace' lines or a 'FRAME end' line)\n",
                         scriptPath->c_str());
            return kExitBadUsage;
        }
        // a game that crashed or was killed wrote every finished frame but no end
        if (replay && !script.endFrame) {
            // The check above ensures there is at least one digest. The highest frame with one is
            // the last that finished: if that is 41, 42 frames are replayed, and inputs noted for
            // frame 42 are not reached unless --frames asks for more.
            script.endFrame = script.traceDigests.rbegin()->first + 1;
            std::fprintf(stderr, "vaelor-sim: %s has no end (the game stopped without closing): replaying its %d frames\n",
                         scriptPath->c_str(), *script.endFrame);
        }
        options.events = std::move(script.events);
        options.frameTimes = std::move(script.frameTimes);
        options.windowSize = script.windowSize;
        // A seed on the command line wins over the one in the file.
        if (script.seed && !haveSeed) options.seed = *script.seed;
        if (replay) {
            // Digests are handed over only for --replay. The same recording given to --script
            // plays its inputs and frame times but is not compared.
            options.expectedDigests = std::move(script.traceDigests);
            recordedFrames = script.endFrame;
            if (!haveFrames) options.frames = *script.endFrame;
        }
    }
    if (!options.tracePath.empty()) {
        // Opening the file here creates or empties it, so a bad path ends the program before the
        // game starts. RunSimulation opens it again for the real output.
        std::ofstream probe(options.tracePath);
        if (!probe) {
            std::fprintf(stderr, "vaelor-sim: cannot write trace %s\n", options.tracePath.c_str());
            return kExitBadUsage;
        }
    }
    // An installed runner plays from the player's data folder (see
    // DataFolder.hpp); the files named on the command line stay where the
    // caller meant them.
    std::error_code cwdError;
    // Must be read before EnterDataFolder. The error_code form does not throw; on failure it gives
    // an empty path, and the joins below then leave the file names as they were.
    const std::filesystem::path callerFolder = std::filesystem::current_path(cwdError);
    // Joining with an absolute path yields that path unchanged, so only relative names are tied to
    // the caller's folder.
    if (!options.tracePath.empty()) options.tracePath = (callerFolder / options.tracePath).string();
    for (Screenshot& shot : options.shots) shot.path = (callerFolder / shot.path).string();
    EnterDataFolder();
    const SimResult result = RunSimulation(options);
    for (const std::string& path : result.shotErrors)
        std::fprintf(stderr, "vaelor-sim: could not save screenshot %s\n", path.c_str());
    if (result.divergedAt) {
        std::fprintf(stderr, "vaelor-sim: the replay diverges from the recording at frame %d\n", *result.divergedAt);
        return kExitFailed;
    }
    // a recording of another version may run out earlier or later
    if (recordedFrames && options.frames == *recordedFrames && result.framesRun != *recordedFrames) {
        // Reached when the recording's full length was asked for but the window closed sooner. If
        // a recording of 100 frames stops after 80 with each digest matching, this reports frame
        // 80, the first one missing. A different --frames value skips the check.
        std::fprintf(stderr, "vaelor-sim: the replay diverges from the recording at frame %d (the recording has %d frames)\n",
                     result.framesRun, *recordedFrames);
        return kExitFailed;
    }
    return result.shotErrors.empty() ? 0 : kExitFailed;
}

}  // namespace app
