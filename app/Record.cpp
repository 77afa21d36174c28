#include "app/Record.hpp"

#include "app/App.hpp"
#include "app/Sim.hpp"
#include "app/Trace.hpp"
#include "core/Input.hpp"

#include <SFML/Window/Joystick.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace app {

namespace {

constexpr int kExitCannotWrite = 2;

struct Recording {
    std::ofstream file;
};

// Pointer positions are written in the window's own pixels: the replay opens
// a window of the recorded size, so the game maps them to the same points.
void WriteInput(Recording& recording, int frame, const sf::Event& event) {
    const auto text = ScriptTextForEvent(event);
    if (!text) return;
    recording.file << frame << ' ' << *text << '\n';
    core::PushScriptedEvent(event);
}

// The window's events of this frame (or the stand-in ones of a test), before
// the frame's own event dispatch, which then finds them in the scripted queue.
void RecordEvents(Recording& recording, AppWindow& app, int frame, const RecordOptions& options,
                  std::size_t& nextStandIn) {
    if (!app.window) return;
    const bool standIn = !options.standInInputs.empty();
    sf::Event event;
    while (app.window->pollEvent(event))
        if (!standIn) WriteInput(recording, frame, event);
    while (nextStandIn < options.standInInputs.size() && options.standInInputs[nextStandIn].frame <= frame)
        WriteInput(recording, frame, options.standInInputs[nextStandIn++].event);
}

}  // namespace

int RunRecordedGame(const RecordOptions& options) {
    const std::string& path = options.path;
    const unsigned seed = options.seed;
    Recording recording;
    recording.file.open(path, std::ios::binary | std::ios::trunc);
    if (!recording.file) {
        std::fprintf(stderr, "vaelor-keth: cannot write recording %s\n", path.c_str());
        return kExitCannotWrite;
    }
    // a float written with 9 significant digits reads back as the same float
    recording.file.precision(9);
    recording.file << "# vaelor-keth recording: replay with vaelor-sim --replay " << path << '\n'
                   << "0 seed " << seed << '\n';

    std::srand(seed);
    core::SetInputSource(core::InputSource::SCRIPTED);
    core::ResetScriptedInput();
    core::scriptedInput.dropWindowEvents = false;
    // a pad already plugged in sends no connection event
    sf::Joystick::update();
    if (options.standInInputs.empty() && sf::Joystick::isConnected(core::kGamePad)) {
        core::scriptedInput.padName = sf::Joystick::getIdentification(core::kGamePad).name.toAnsiString();
        sf::Event connect{};
        connect.type = sf::Event::JoystickConnected;
        connect.joystickConnect.joystickId = core::kGamePad;
        WriteInput(recording, 0, connect);
    }

    AppWindow app;
    app.unthrottled = options.unthrottled;
    app.headless = options.headless;
    StartUp(app);
    if (app.window)
        recording.file << "0 window " << app.window->getSize().x << ' ' << app.window->getSize().y << '\n';
    int frame = 0;
    std::size_t nextStandIn = 0;
    while (app.window && app.window->isOpen() && (options.maxFrames == 0 || frame < options.maxFrames)) {
        RecordEvents(recording, app, frame, options, nextStandIn);
        const float dt = RunFrame(app);
        recording.file << frame << " dt " << dt << '\n'
                       << frame << " trace " << TraceDigest(BuildFrameTrace(frame, app)) << '\n';
        // a crash still leaves every finished frame on disk
        recording.file.flush();
        ++frame;
    }
    recording.file << frame << " end\n";
    ShutDown(app);
    core::ResetScriptedInput();
    core::SetInputSource(core::InputSource::REAL);
    return 0;
}

}  // namespace app
