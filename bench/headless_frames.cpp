// Headless frame-rate benchmark: the real game, as vaelor-sim --headless runs
// it (scenes, update, no drawing), from PLAY through the first minute of a new
// game (tests/e2e/FirstRooms.txt: a fight, two room switches), then, timed on
// their own, 6000 frames of walking on in the room where that run ends (the
// rate in a typical room, without start-up and room loads). Then the first
// frames again with every frame drawn, for comparison. Prints frames per second of wall time and
// of CPU time, and the speed-up over real time (60 frames per second). Run from the build folder (it plays in a scratch copy
// of Assets/ so no save is touched), under Xvfb when there is no display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" ./bench_headless_frames [SCRIPT]
#include "app/App.hpp"
#include "app/Sim.hpp"
#include "core/Input.hpp"
#include "../tests/support/ScratchFolder.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kFrames = 1560;       // the script's length: room 1 to room 3
constexpr int kRoomFrames = 6000;   // then walking on in room 3
constexpr int kDrawnFrames = 300;   // drawing in software is slow: the menu and the start
constexpr double kRealTimeFps = 60.0;
constexpr const char* kDefaultScript = VK_SOURCE_DIR "/tests/e2e/FirstRooms.txt";
constexpr const char* kScratch = "bench-headless";

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A private Assets/ whose content links to the build's, with its own saves
// and the shipped settings.
bool PrepareScratch()
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::remove_all(kScratch, error);
    if (!fs::is_directory("Assets")) return false;
    vktest::LinkScratchAssets(kScratch, "Assets", VK_SOURCE_DIR "/content/settings");
    fs::current_path(kScratch);
    return true;
}

struct Timing {
    int frames = 0;
    double wall = 0.0;  // s
    double cpu = 0.0;   // s
};

std::string Report(const char* label, const Timing& t)
{
    char line[200];
    std::snprintf(line, sizeof line,
                  "%-22s %5d frames  %7.3f s wall  %7.3f s cpu  %8.0f fps wall  %8.0f fps cpu  %6.1fx real time\n",
                  label, t.frames, t.wall, t.cpu, t.frames / t.wall, t.frames / t.cpu, t.frames / t.wall / kRealTimeFps);
    return line;
}

Timing Measure(app::SimOptions options, int frames, bool headless)
{
    std::filesystem::remove_all("Assets/Saves");
    std::filesystem::create_directories("Assets/Saves/Elevator");
    options.headless = headless;
    options.frames = frames;
    const double cpu0 = ProcessCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    const app::SimResult result = app::RunSimulation(options);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double cpu = ProcessCpuSeconds() - cpu0;
    return {result.framesRun, wall, cpu};
}

// The script's run, then kRoomFrames more frames timed alone.
Timing MeasureRoom(const app::SimOptions& options)
{
    std::filesystem::remove_all("Assets/Saves");
    std::filesystem::create_directories("Assets/Saves/Elevator");
    std::srand(options.seed);
    core::SetInputSource(core::InputSource::SCRIPTED);
    core::ResetScriptedInput();
    app::AppWindow app;
    app.unthrottled = true;
    app.headless = true;
    app::StartUp(app);
    std::size_t next = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        while (next < options.events.size() && options.events[next].frame <= frame)
            core::PushScriptedEvent(options.events[next++].event);
        app::RunFrame(app, options.dt);
    }
    const double cpu0 = ProcessCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kRoomFrames; ++frame) app::RunFrame(app, options.dt);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const Timing timing{kRoomFrames, wall, ProcessCpuSeconds() - cpu0};
    app::ShutDown(app);
    core::ResetScriptedInput();
    core::SetInputSource(core::InputSource::REAL);
    return timing;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string scriptPath = argc > 1 ? argv[1] : kDefaultScript;
    std::ifstream file(scriptPath);
    std::ostringstream text;
    text << file.rdbuf();
    app::ScriptResult script = app::ParseScript(text.str());
    if (!file || !script.error.empty()) {
        std::fprintf(stderr, "bench_headless_frames: cannot use %s %s\n", scriptPath.c_str(), script.error.c_str());
        return 1;
    }
    if (!PrepareScratch()) {
        std::fprintf(stderr, "bench_headless_frames: run me from the build folder (no Assets/ here)\n");
        return 1;
    }
    app::SimOptions options;
    options.events = std::move(script.events);
    // the game's diagnostics would drown the figures
    std::fflush(stdout);
    const int savedOut = dup(fileno(stdout));
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    const Timing start = Measure(options, kFrames, true);
    const Timing room = MeasureRoom(options);
    const Timing drawn = Measure(options, kDrawnFrames, false);
    const Timing drawnHeadless = Measure(options, kDrawnFrames, true);
    std::fflush(stdout);
    dup2(savedOut, fileno(stdout));
    std::printf("%s%s%s%s", Report("headless, rooms 1-3", start).c_str(), Report("headless, in a room", room).c_str(),
                Report("windowed, first frames", drawn).c_str(), Report("headless, first frames", drawnHeadless).c_str());
    return 0;
}
