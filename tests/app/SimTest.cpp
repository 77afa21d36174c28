/*
 * Checks scripted input for the game at three levels: the parser on its own, a simulation run
 * inside the test process, and the built vaelor-sim program run through the shell. A script's text
 * becomes a list of events with frame numbers, a run feeds them to the game, and the tests read
 * the result back from the trace, the screenshots and the exit code. The runs write under relative
 * file names, and the tests open those same names afterwards.
 */
#include "app/Sim.hpp"

#include "../support/ScratchAssets.hpp"
#include "ui/MainMenu.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using vktest::ScratchAssets;

// The script's lines are deliberately out of frame order and mix in a comment, a blank line and a
// CRLF ending, so one parse covers sorting and line clean-up along with the inputs.
TEST(SimScript, EveryInputKind) {
    const app::ScriptResult r = app::ParseScript(
        "# comment\n"
        "\n"
        "3 key down Space\r\n"
        "1 mouse move 10 20\n"
        "1 mouse down left\n"
        "2 text a\\rb\n"
        "0 pad connect\n"
        "4 pad down 7\n"
        "4 pad axis PovY -100\n"
        "4 pad axis 2 35.5\n"
        "5 key up F11\n"
        "6 mouse up right\n"
        "7 pad disconnect\n"
        "9 close\n");
    ASSERT_EQ(r.error, "");
    // Twelve input lines give fourteen events, because the text line alone yields three: 'a', the
    // escape and 'b'. Stopping here on a wrong count keeps the indexing below in range.
    ASSERT_EQ(r.events.size(), 14u);
    // sorted by frame, file order kept inside a frame
    EXPECT_EQ(r.events[0].event.type, sf::Event::JoystickConnected);
    EXPECT_EQ(r.events[1].event.type, sf::Event::MouseMoved);
    EXPECT_EQ(r.events[1].event.mouseMove.x, 10);
    EXPECT_EQ(r.events[2].event.type, sf::Event::MouseButtonPressed);
    EXPECT_EQ(r.events[2].event.mouseButton.x, 10) << "a click happens where the pointer is";
    EXPECT_EQ(r.events[2].event.mouseButton.y, 20);
    EXPECT_EQ(r.events[3].event.text.unicode, static_cast<sf::Uint32>('a'));
    // The script holds a backslash followed by r, since C++ has already reduced the doubled
    // backslash. The parser turns the pair into one carriage return, code 13.
    EXPECT_EQ(r.events[4].event.text.unicode, 13u);
    EXPECT_EQ(r.events[5].event.text.unicode, static_cast<sf::Uint32>('b'));
    EXPECT_EQ(r.events[6].event.key.code, sf::Keyboard::Space);
    EXPECT_EQ(r.events[6].line, 3);
    EXPECT_EQ(r.events[7].event.joystickButton.button, 7u);
    EXPECT_EQ(r.events[8].event.joystickMove.axis, sf::Joystick::PovY);
    EXPECT_FLOAT_EQ(r.events[8].event.joystickMove.position, -100.f);
    // An axis may be given by name or by its SFML number: 2 is Z, counting from X as 0.
    EXPECT_EQ(r.events[9].event.joystickMove.axis, sf::Joystick::Z);
    EXPECT_EQ(r.events[10].event.type, sf::Event::KeyReleased);
    EXPECT_EQ(r.events[10].event.key.code, sf::Keyboard::F11);
    EXPECT_EQ(r.events[11].event.mouseButton.button, sf::Mouse::Right);
    EXPECT_EQ(r.events[13].event.type, sf::Event::Closed);
    EXPECT_EQ(r.events[13].frame, 9);
}

TEST(SimScript, BadLinesAreNamed) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"0 key down Space\n1 key down Spacebar\n", "line 2: 1 key down Spacebar: unknown key name 'Spacebar'"},
        {"x key down A\n", "line 1: x key down A: the line must start with a frame number (0 or more)"},
        {"-1 close\n", "line 1: -1 close: the line must start with a frame number (0 or more)"},
        {"\n\n5 jump\n", "line 3: 5 jump: unknown input 'jump'"},
        {"1 mouse move 10 2.5\n", "line 1: 1 mouse move 10 2.5: expected: mouse move X Y (whole pixels)"},
        {"1 mouse move 10\n", "line 1: 1 mouse move 10: expected: mouse move X Y | mouse down|up left|right"},
        {"1 mouse down middle\n", "line 1: 1 mouse down middle: expected: mouse move X Y | mouse down|up left|right"},
        {"1 pad down 99\n", "line 1: 1 pad down 99: bad pad button '99'"},
        {"1 pad axis W 3\n", "line 1: 1 pad axis W 3: expected: pad axis AXIS POS"},
        {"1 key press A\n", "line 1: 1 key press A: expected: key down|up NAME"},
        {"1 text\n", "line 1: 1 text: empty text"},
        {"1 close now\n", "line 1: 1 close now: expected: close"},
        {"1\n", "line 1: 1: missing input"},
    };
    for (const Case& c : cases) {
        const app::ScriptResult r = app::ParseScript(c.script);
        EXPECT_EQ(r.error, c.message);
        EXPECT_TRUE(r.events.empty()) << c.script;
    }
}

TEST(SimScript, KeyNamesAreSfmlNames) {
    EXPECT_EQ(app::KeyCodeFromName("A"), sf::Keyboard::A);
    EXPECT_EQ(app::KeyCodeFromName("Num1"), sf::Keyboard::Num1);
    EXPECT_EQ(app::KeyCodeFromName("Enter"), sf::Keyboard::Enter);
    EXPECT_EQ(app::KeyCodeFromName("Escape"), sf::Keyboard::Escape);
    EXPECT_EQ(app::KeyCodeFromName("LShift"), sf::Keyboard::LShift);
    EXPECT_EQ(app::KeyCodeFromName("Numpad9"), sf::Keyboard::Numpad9);
    EXPECT_EQ(app::KeyCodeFromName("F11"), sf::Keyboard::F11);
    EXPECT_EQ(app::KeyCodeFromName("Pause"), sf::Keyboard::Pause);
    EXPECT_EQ(app::KeyCodeFromName("Return"), sf::Keyboard::Enter) << "SFML's older name";
    // Names are case-sensitive, and an unknown or empty one gives no key instead of a default.
    EXPECT_FALSE(app::KeyCodeFromName("a"));
    EXPECT_FALSE(app::KeyCodeFromName(""));
}

TEST(SimRun, TraceOfTheMenuAndQuit) {
    ScratchAssets scratch;
    // QUIT is at (240, 864): hover it at frame 2, click at 4
    app::ScriptResult script = app::ParseScript(
        "1 pad connect\n1 pad axis PovY -100\n2 mouse move 240 864\n4 mouse down left\n4 mouse up left\n");
    ASSERT_EQ(script.error, "");
    app::SimOptions options;
    options.frames = 10;
    options.events = script.events;
    options.tracePath = "trace.jsonl";
    options.shots = {{0, "start.png"}};
    // Events act in the frame they name, and that frame's trace entry already shows the effect:
    // the hat sent at frame 1 has moved the selection from 0 to 1 in trace[1].
    const app::SimResult result = app::RunSimulation(options);
    EXPECT_TRUE(result.windowClosed);
    // The click on QUIT lands in frame 4, so frames 0 to 4 run, five of the ten asked for. The
    // closing frame still gets its trace entry, with the window no longer open.
    EXPECT_EQ(result.framesRun, 5) << "the run stops with the window";
    ASSERT_EQ(result.trace.size(), 5u);
    EXPECT_EQ(result.trace[0]["frame"], 0);
    EXPECT_EQ(result.trace[0]["scene"], 1);
    EXPECT_EQ(result.trace[0]["menuScreen"], 0);
    EXPECT_EQ(result.trace[0]["selected"], 0);
    EXPECT_EQ(result.trace[1]["selected"], 1) << "the hat moved the selection";
    EXPECT_EQ(result.trace[2]["selected"], 3) << "hover moved the selection";
    EXPECT_EQ(result.trace[4]["window"]["open"], false);
    for (const char* flag : {"isGameFrozen", "isPauseOpen", "isConsoleOpen", "isCheckpointMenuOpen",
                             "isBlacksmithMenuOpen", "isMinimapOpen", "isShopOpen", "isPanelOpen"})
        EXPECT_EQ(result.trace[0]["flags"][flag], false) << flag;

    std::ifstream trace("trace.jsonl");
    int lines = 0;
    // The counter doubles as the expected frame number: it goes up only after a line is checked,
    // so the file must hold frames 0, 1, 2 and so on, one JSON object per line.
    for (std::string line; std::getline(trace, line); ++lines)
        EXPECT_EQ(nlohmann::json::parse(line)["frame"], lines);
    EXPECT_EQ(lines, 5);
    EXPECT_TRUE(result.shotErrors.empty());
    sf::Image shot;
    ASSERT_TRUE(shot.loadFromFile("start.png"));
    EXPECT_EQ(shot.getSize(), sf::Vector2u(1920, 1080));
}

TEST(SimRun, SameSeedSameRandomNumbers) {
    ScratchAssets scratch;
    app::SimOptions options;
    options.frames = 1;
    options.seed = 42;
    app::RunSimulation(options);
    // The number drawn after a run depends on the seed and on how many draws the run itself made.
    // Equal values therefore need both to repeat; without reseeding, the second run would carry on
    // from the first one's sequence.
    const int first = std::rand();
    app::RunSimulation(options);
    EXPECT_EQ(std::rand(), first);
}

// The executable itself, as the README shows it.
class SimCommandLine : public ::testing::Test {
protected:
    // Runs the program through the shell and returns its exit code. Standard output goes to
    // out.txt and errors to errFile, and each call overwrites both, so read them before the next
    // one.
    static int Run(const std::string& arguments, const std::string& errFile = "err.txt") {
        const std::string command = std::string(VK_BINARY_DIR) + "/vaelor-sim " + arguments + " >out.txt 2>" +
                                    errFile;
        const int status = std::system(command.c_str());
        // The raw status packs more than the exit code. An abnormal end gives -1, which matches
        // none of the expected codes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ScratchAssets scratch;
};

TEST_F(SimCommandLine, BadScriptLineStopsBeforeAnyFrame) {
    ScratchAssets::WriteFile("bad.txt", "0 mouse move 1 1\n1 key down Spcae\n");
    // The shot is asked for at frame 0 and the script's first line is valid, so a single frame run
    // before the whole script was checked would leave files behind.
    EXPECT_EQ(Run("--frames 5 --script bad.txt --trace t.jsonl --shot 0:s.png"), 2);
    EXPECT_EQ(ScratchAssets::ReadFile("err.txt"),
              "vaelor-sim: bad.txt: line 2: 1 key down Spcae: unknown key name 'Spcae'\n");
    EXPECT_FALSE(std::filesystem::exists("t.jsonl"));
    EXPECT_FALSE(std::filesystem::exists("s.png"));
    EXPECT_EQ(ScratchAssets::ReadFile("out.txt"), "") << "the game never started";
}

TEST_F(SimCommandLine, BadArguments) {
    // Each call breaks the command line in its own way, from no arguments at all to a script that
    // does not exist. All end with 2, the same code as a bad script line.
    EXPECT_EQ(Run(""), 2);
    EXPECT_EQ(Run("--frames"), 2);
    EXPECT_EQ(Run("--frames ten"), 2);
    EXPECT_EQ(Run("--frames 3 --shot 5"), 2);
    EXPECT_EQ(Run("--frames 3 --script missing.txt"), 2);
    EXPECT_EQ(Run("--frames 3 --fast 1"), 2);
}

TEST_F(SimCommandLine, DrivesTheMenuAndWritesTraceAndShots) {
    // The pointer moves a frame before the click, so the trace shows the hover at frame 1 apart
    // from the opened screen at frame 2. The shot at frame 3 comes after that and before F11 at
    // frame 4.
    ScratchAssets::WriteFile("menu.txt",
                             "1 mouse move 240 783\n2 mouse down left\n2 mouse up left\n"
                             "4 key down F11\n5 key up F11\n");
    EXPECT_EQ(Run("--frames 8 --dt 0.016 --seed 7 --script menu.txt --trace t.jsonl --shot 3:credits.png"), 0)
        << ScratchAssets::ReadFile("err.txt");
    std::ifstream trace("t.jsonl");
    std::vector<nlohmann::json> frames;
    for (std::string line; std::getline(trace, line);) frames.push_back(nlohmann::json::parse(line));
    // Nothing closes the window here, so all eight frames are traced, and the lookups up to
    // frames[7] rely on that.
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[1]["selected"], 2);
    EXPECT_EQ(frames[2]["menuScreen"], 3) << "CREDITS opened";
    // 8 is the value of sf::Style::Fullscreen, 1 << 3.
    EXPECT_EQ(frames[4]["window"]["style"], 8) << "F11 went fullscreen";
    EXPECT_EQ(frames[7]["menuScreen"], 3) << "without losing the screen";
    EXPECT_EQ(frames[7]["scene"], 1);
    EXPECT_TRUE(std::filesystem::exists("credits.png"));
}

}  // namespace
