// A recorded run (inputs, real measured frame times, seed, per-frame trace
// digests) replays through the runner to the same trace, and a recording
// that no longer matches the game is caught at its first differing frame.
#include "../support/ScratchAssets.hpp"

#include "app/Record.hpp"
#include "app/Sim.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

using vktest::ScratchAssets;

// The last scripted input comes at frame 210, so all of them fit. The expected texts and patterns
// of the command line test depend on this number: frames 225 to 239, "240 end" and "240 frames".
constexpr int kRecordedFrames = 240;
constexpr unsigned kSeed = 4242;

// PLAY, then walk right, jump, swing and walk back: the hero's position,
// state and the enemies change every few frames, so any change of input or
// frame time shows in the trace at once.
// (262, 602) is on PLAY, as in tests/e2e/FirstRooms.txt.
std::string PlayScript() {
    std::ostringstream s;
    // Later tests find some of these lines by their exact text, such as "40 key down D" and "80
    // key down Space", so moving an input means changing those patterns as well.
    s << "2 mouse move 262 602\n"
      << "3 mouse down left\n4 mouse up left\n"
      << "40 key down D\n80 key down Space\n84 key up Space\n"
      << "120 mouse down left\n122 mouse up left\n150 key up D\n160 key down A\n"
      << "200 key up A\n210 text x\n";
    return s.str();
}

// Uses EXPECT because an ASSERT cannot stand in a function that returns a value. After a parse
// error the test therefore goes on with whatever was read.
app::ScriptResult Parse(const std::string& text) {
    app::ScriptResult script = app::ParseScript(text);
    EXPECT_EQ(script.error, "");
    return script;
}

// Takes the script by value so its lists can be moved into the options; a caller that still needs
// the script passes a copy. A missing end or seed becomes 0.
app::SimOptions ReplayOptions(app::ScriptResult script) {
    app::SimOptions options;
    options.headless = true;
    options.frames = script.endFrame.value_or(0);
    options.seed = script.seed.value_or(0);
    options.events = std::move(script.events);
    options.frameTimes = std::move(script.frameTimes);
    options.expectedDigests = std::move(script.traceDigests);
    return options;
}

// SetUp plays a real recording before each test and keeps its text. The tests then replay that
// text, whole or edited, and look at where the trace parts from the recorded digests.
class RecordReplay : public ::testing::Test {
protected:
    void SetUp() override {
        app::RecordOptions record;
        record.path = "run.rec";
        record.seed = kSeed;
        record.maxFrames = kRecordedFrames;
        record.unthrottled = true;
        record.headless = true;
        // Scripted events take the place of a player, so the recording has known inputs at known
        // frames.
        record.standInInputs = Parse(PlayScript()).events;
        // A failed assertion in SetUp makes the test framework skip the test body, so no test
        // works on a missing recording.
        ASSERT_EQ(app::RunRecordedGame(record), 0);
        recording = ScratchAssets::ReadFile("run.rec");
    }
    // the saves the recorded run wrote must not change the replay's start
    static void ForgetSaves() {
        std::filesystem::remove_all("Assets/Saves");
        // The removal above takes the Elevator folder with it, so both levels are made again,
        // empty.
        std::filesystem::create_directories("Assets/Saves/Elevator");
    }

    ScratchAssets scratch;
    std::string recording;
};

// First checks what the recorder wrote, then replays it and compares the traces.
TEST_F(RecordReplay, ReplayGivesTheRecordedTraceFrameForFrame) {
    const app::ScriptResult script = Parse(recording);
    ASSERT_EQ(script.endFrame, kRecordedFrames);
    ASSERT_EQ(script.seed, kSeed);
    // the replay opens a window of the recorded size (the trace holds it)
    ASSERT_TRUE(script.windowSize.has_value());
    EXPECT_GT(script.windowSize->x, 0u);
    EXPECT_EQ(script.traceDigests.size(), static_cast<std::size_t>(kRecordedFrames));
    EXPECT_EQ(script.frameTimes.size(), static_cast<std::size_t>(kRecordedFrames));
    // the frame times are the measured ones, not a fixed step
    std::set<float> distinct;
    // A set keeps one copy of each value, so a fixed step would leave a size of 1.
    for (const auto& [frame, dt] : script.frameTimes) distinct.insert(dt);
    EXPECT_GT(distinct.size(), 10u) << "measured frame times vary";
    // The pattern starts at the space after the frame number, so the input is looked for without
    // tying it to a frame.
    EXPECT_NE(recording.find(" key down D\n"), std::string::npos);
    EXPECT_NE(recording.find(" text x\n"), std::string::npos);

    ForgetSaves();
    const app::SimResult replay = app::RunSimulation(ReplayOptions(script));
    EXPECT_FALSE(replay.divergedAt.has_value()) << "diverged at frame " << replay.divergedAt.value_or(-1);
    ASSERT_EQ(replay.framesRun, kRecordedFrames);
    EXPECT_EQ(replay.trace.back()["scene"], 2) << "the replay reached the game";
    EXPECT_EQ(replay.trace.front()["window"]["width"], script.windowSize->x);
    // Works out the digests again here, apart from the runner's own comparison, so a runner that
    // failed to report a difference would still be caught.
    for (int frame = 0; frame < kRecordedFrames; ++frame)
        ASSERT_EQ(app::TraceDigest(replay.trace[static_cast<std::size_t>(frame)]),
                  script.traceDigests.at(frame))
            << "frame " << frame;
}

// A recording from another version of the game: the first frame whose trace
// differs is the one named.
TEST_F(RecordReplay, ChangedInputsOrFrameTimesAreFoundAtTheirFrame) {
    // The patterns begin and end with a newline so that frame 80 cannot match inside 180, and the
    // replacements put the newlines back.
    struct Case {
        const char* what;
        std::regex line;
        std::string replacement;
        int frame;  // first frame whose trace must differ
    };
    // Frame 100 lies within the hold of D, from 40 to 150, so another step there moves the hero by
    // another distance. In the last case the traces part at 40, where the recorded press is now
    // absent, and not at 45, where it was moved to.
    const Case cases[] = {
        {"a key press dropped", std::regex("\n80 key down Space\n"), "\n", 80},
        {"a slower frame", std::regex("\n100 dt [0-9.e-]+\n"), "\n100 dt 0.0166\n", 100},
        {"the hero starts walking later", std::regex("\n40 key down D\n"), "\n45 key down D\n", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string changed = std::regex_replace(recording, c.line, c.replacement);
        // A pattern that matched nothing would leave the recording as it was, and the replay would
        // then rightly find no difference.
        ASSERT_NE(changed, recording);
        // Each replay can write saves of its own, so they are cleared before every case.
        ForgetSaves();
        const app::SimResult replay = app::RunSimulation(ReplayOptions(Parse(changed)));
        ASSERT_TRUE(replay.divergedAt.has_value());
        EXPECT_EQ(*replay.divergedAt, c.frame);
    }
}

// Runs the built program through the shell and judges it by exit status, error output and trace
// file. Status 0 is a full match and 1 a divergence.
TEST_F(RecordReplay, CommandLineReplayReportsTheFirstDivergence) {
    // Both output files are overwritten by each run, so they have to be read before the next one.
    // A program ended by a signal has no exit status and gives -1, which matches none of the
    // expected values.
    const auto run = [](const std::string& arguments) {
        const std::string command =
            std::string(VK_BINARY_DIR) + "/vaelor-sim " + arguments + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ForgetSaves();
    EXPECT_EQ(run("--headless --replay run.rec --trace replay.jsonl"), 0) << ScratchAssets::ReadFile("err.txt");
    std::ifstream trace("replay.jsonl");
    int lines = 0;
    // The trace file holds one line for each frame.
    for (std::string line; std::getline(trace, line);) ++lines;
    EXPECT_EQ(lines, kRecordedFrames);

    // SFML may add its own notes before the runner's last line
    const auto lastLine = [] {
        // Each line read replaces the one before, so the last remains; an empty file gives an
        // empty string.
        std::istringstream err(ScratchAssets::ReadFile("err.txt"));
        std::string line, last;
        while (std::getline(err, line)) last = line;
        return last;
    };
    // a game whose window closes sooner than the recorded one did (the last
    // frames carry no digest here, so only the length can tell)
    const std::string shorter =
        std::regex_replace(recording, std::regex("\n2(2[5-9]|3[0-9]) trace [0-9a-f]+"), "") + "229 close\n";
    // These two checks pin the edge of the cut: the digest of frame 224 stays and that of 225 is
    // gone.
    ASSERT_NE(shorter.find("\n224 trace"), std::string::npos);
    ASSERT_EQ(shorter.find("\n225 trace"), std::string::npos);
    ScratchAssets::WriteFile("shorter.rec", shorter);
    ForgetSaves();
    EXPECT_EQ(run("--headless --replay shorter.rec"), 1);
    // The close comes at frame 229, so frames 0 to 229 are run, 230 in all. The first recorded
    // frame with no counterpart is then 230.
    EXPECT_EQ(lastLine(), "vaelor-sim: the replay diverges from the recording at frame 230 (the recording has 240 frames)");

    // the game killed before it could write its end: every finished frame replays
    const std::string killed = std::regex_replace(recording, std::regex("\n240 end\n"), "\n");
    // Makes sure the end line was really removed; otherwise this would be the plain replay once
    // more.
    ASSERT_NE(killed, recording);
    ScratchAssets::WriteFile("killed.rec", killed);
    ForgetSaves();
    // With no end line the length comes from the frames' trace lines, and the run still counts as
    // a success, with a note on the error output.
    EXPECT_EQ(run("--headless --replay killed.rec --trace killed.jsonl"), 0) << ScratchAssets::ReadFile("err.txt");
    EXPECT_NE(ScratchAssets::ReadFile("err.txt").find(
                  "vaelor-sim: killed.rec has no end (the game stopped without closing): replaying its 240 frames\n"),
              std::string::npos);
    // Compares with the trace of the first, complete replay, so a lost end line must change
    // nothing in what is played.
    EXPECT_EQ(ScratchAssets::ReadFile("killed.jsonl"), ScratchAssets::ReadFile("replay.jsonl"));

    ScratchAssets::WriteFile("tampered.rec",
                             std::regex_replace(recording, std::regex("\n80 key down Space\n"), "\n"));
    ForgetSaves();
    EXPECT_EQ(run("--headless --replay tampered.rec"), 1);
    EXPECT_EQ(lastLine(), "vaelor-sim: the replay diverges from the recording at frame 80");
}

// Feeds the program malformed recordings and compares its whole error output. The first two cases
// each lack one of the required parts: one has a seed but neither digests nor an end, the other an
// end but no seed.
TEST(ReplayInput, BadRecordingsStopBeforeAnyFrame) {
    ScratchAssets scratch;
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0 seed 3\n5 key down D\n",
         "vaelor-sim: plain.txt: not a recording (it needs a '0 seed K' line and its frames' 'FRAME trace' lines or a "
         "'FRAME end' line)\n"},
        {"5 key down D\n9 end\n",
         "vaelor-sim: plain.txt: not a recording (it needs a '0 seed K' line and its frames' 'FRAME trace' lines or a "
         "'FRAME end' line)\n"},
        {"0 seed 3\n2 dt fast\n9 end\n", "vaelor-sim: plain.txt: line 2: 2 dt fast: expected: dt SECONDS (0 or more)\n"},
        {"1 seed 3\n9 end\n", "vaelor-sim: plain.txt: line 1: 1 seed 3: the seed belongs to frame 0\n"},
        {"0 seed 3\n0 seed 4\n9 end\n", "vaelor-sim: plain.txt: line 2: 0 seed 4: a second seed\n"},
        {"0 seed 3\n4 trace 12ab\n9 end\n",
         "vaelor-sim: plain.txt: line 2: 4 trace 12ab: expected: trace DIGEST (16 hex digits)\n"},
        {"0 seed 3\n12 key down D\n9 end\n", "vaelor-sim: plain.txt: line 2: an input after the end (frame 9)\n"},
        {"0 seed 3\n2 window 1366 768\n9 end\n",
         "vaelor-sim: plain.txt: line 2: 2 window 1366 768: the window belongs to frame 0\n"},
        {"0 seed 3\n0 window 0 768\n9 end\n",
         "vaelor-sim: plain.txt: line 2: 0 window 0 768: expected: window WIDTH HEIGHT (pixels)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScratchAssets::WriteFile("plain.txt", c.text);
        const std::string command = std::string(VK_BINARY_DIR) + "/vaelor-sim --headless --replay plain.txt "
                                                                 "--trace t.jsonl >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        // Status 2 sets an unusable recording apart from a divergence, which gives 1.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
        EXPECT_EQ(ScratchAssets::ReadFile("err.txt"), c.error);
        EXPECT_EQ(ScratchAssets::ReadFile("out.txt"), "") << "the game never started";
    }
}

// Every event the recorder writes reads back as the same event.
TEST(ReplayInput, RecordedEventTextsParseBack) {
    // One list of events goes out as script text and comes back through the parser; the two lists
    // are then compared item by item.
    std::vector<sf::Event> events;
    sf::Event e{};
    e.type = sf::Event::KeyPressed;
    e.key.code = sf::Keyboard::LShift;
    events.push_back(e);
    e.type = sf::Event::KeyReleased;
    e.key.code = sf::Keyboard::Pause;
    events.push_back(e);
    // Control characters, the space, the backslash and '#' could be lost or misread in a script
    // made of lines and words; the last one lies outside ASCII.
    for (const sf::Uint32 c : {U'a', U'\r', U'\b', U' ', U'\\', U'#', U'\u00e9'}) {
        // sf::Event keeps the data of its kinds in a union, so it is zeroed before being filled as
        // another kind.
        e = {};
        e.type = sf::Event::TextEntered;
        e.text.unicode = c;
        events.push_back(e);
    }
    e = {};
    e.type = sf::Event::MouseMoved;
    // A negative coordinate, as when the pointer is left of the window.
    e.mouseMove = {-3, 1079};
    events.push_back(e);
    e.type = sf::Event::MouseButtonPressed;
    // The script's button lines carry no position, so the parser takes the pointer's last one.
    // These coordinates therefore have to repeat the move just before.
    e.mouseButton = {sf::Mouse::Right, -3, 1079};
    events.push_back(e);
    e = {};
    e.type = sf::Event::JoystickMoved;
    // Needs many digits, so a text that rounds the position would not give the same float back.
    e.joystickMove = {0, sf::Joystick::PovY, -37.123456f};
    events.push_back(e);
    e = {};
    e.type = sf::Event::JoystickButtonReleased;
    // The highest button number SFML knows, as it counts 32 buttons from 0.
    e.joystickButton = {0, 31};
    events.push_back(e);
    e = {};
    e.type = sf::Event::JoystickDisconnected;
    events.push_back(e);
    e = {};
    e.type = sf::Event::Closed;
    events.push_back(e);

    std::string script;
    for (const sf::Event& event : events) {
        const auto text = app::ScriptTextForEvent(event);
        ASSERT_TRUE(text.has_value()) << "event type " << event.type;
        // All events share frame 7, so their order within a single frame has to survive as well.
        script += "7 " + *text + "\n";
    }
    const app::ScriptResult parsed = app::ParseScript(script);
    ASSERT_EQ(parsed.error, "");
    // Stops here on a lost or extra event, since the loop below uses one index for both lists.
    ASSERT_EQ(parsed.events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const sf::Event& a = events[i];
        const sf::Event& b = parsed.events[i].event;
        SCOPED_TRACE(i);
        // The type decides which member of the union may be read, so a mismatch ends the test
        // before the switch.
        ASSERT_EQ(a.type, b.type);
        switch (a.type) {
            case sf::Event::KeyPressed:
            case sf::Event::KeyReleased: EXPECT_EQ(a.key.code, b.key.code); break;
            case sf::Event::TextEntered: EXPECT_EQ(a.text.unicode, b.text.unicode); break;
            case sf::Event::MouseMoved:
                EXPECT_EQ(a.mouseMove.x, b.mouseMove.x);
                EXPECT_EQ(a.mouseMove.y, b.mouseMove.y);
                break;
            case sf::Event::MouseButtonPressed:
                EXPECT_EQ(a.mouseButton.button, b.mouseButton.button);
                EXPECT_EQ(a.mouseButton.x, b.mouseButton.x) << "at the pointer";
                break;
            case sf::Event::JoystickMoved:
                EXPECT_EQ(a.joystickMove.axis, b.joystickMove.axis);
                EXPECT_EQ(a.joystickMove.position, b.joystickMove.position) << "the exact float";
                break;
            case sf::Event::JoystickButtonReleased: EXPECT_EQ(a.joystickButton.button, b.joystickButton.button); break;
            // The disconnect and close events end up here: their type has already been compared,
            // and nothing more is checked.
            default: break;
        }
    }

    // what the script cannot say is left out, from the game and the file alike
    e = {};
    e.type = sf::Event::MouseButtonPressed;
    e.mouseButton.button = sf::Mouse::Middle;
    EXPECT_FALSE(app::ScriptTextForEvent(e).has_value());
    e = {};
    e.type = sf::Event::KeyPressed;
    e.key.code = sf::Keyboard::Unknown;
    EXPECT_FALSE(app::ScriptTextForEvent(e).has_value());
    e = {};
    e.type = sf::Event::MouseWheelScrolled;
    EXPECT_FALSE(app::ScriptTextForEvent(e).has_value());
    e = {};
    e.type = sf::Event::TextEntered;
    // Text has its limit too: U+00E9 above can be written, this character cannot.
    e.text.unicode = 0x263A;
    EXPECT_FALSE(app::ScriptTextForEvent(e).has_value());
}

}  // namespace
