// The figures a player waits for, measured on the real game with Google
// Benchmark. Run from the build folder (it plays in a scratch copy of its
// Assets/, so the build's saves and settings are never touched), under Xvfb
// when there is no display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" ./bench_game_figures
// Figures (wall time unless said otherwise):
//   PlayToFirstFrame     PLAY pressed -> the first game frame drawn (LoadGame)
//   DoorSwitch           unload + load + loading screen of a room, with the
//                        game's 60 fps cap on, as a door crossing does it
//   MapParseAll          parse every room map (CPU)
//   Room17Update210      one UpdateEnemies with 210 enemies in room 17 (CPU)
//   MinimapTeleports20   20 teleports through the minimap (M, pick a
//                        checkpoint room, click its teleport icon), the
//                        frames drawn as the game draws them
//   counters rss_mb      resident memory after the run of that benchmark;
//            peak_rss_mb the most the process held during it (VmHWM; for
//                        PlayToFirstFrame since the start: window and menu)
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "app/Events.hpp"
#include "core/Input.hpp"
#include "ui/Minimap.hpp"
#include "enemies/Enemies.hpp"
#include "world/Room.hpp"
#include "world/RoomLoader.hpp"
#include "world/RoomSwitch.hpp"
#include "world/TiledJson.hpp"
#include "../tests/support/ScratchFolder.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kRoomCount = 23;
constexpr int kCrowdRoom = 17;
constexpr int kCrowdSize = 210;
constexpr float kCrowdSpread = 24.f;  // px between copies of one spawn
constexpr unsigned kGameFrameRate = 60;

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in MB.
double StatusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    }
    return 0.0;
}

double ResidentMegabytes() { return StatusMegabytes("VmRSS:"); }
double PeakResidentMegabytes() { return StatusMegabytes("VmHWM:"); }

// Starts the peak (VmHWM) afresh from the resident set now, so a benchmark's
// peak is its own and not the 210-enemy crowd's of an earlier one.
void ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// A scratch folder whose Assets/ links the built content, with fresh saves
// and the shipped settings (as the scripted-run tests do).
void EnterScratchFolder() {
    const fs::path build = fs::current_path();
    const fs::path scratch = fs::temp_directory_path() / ("vk-bench-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    vktest::LinkScratchAssets(scratch, build / "Assets", build / "Assets/Settings");
    fs::current_path(scratch);
}

struct Session {
    app::AppWindow app;
    Session() {
        core::SetInputSource(core::InputSource::SCRIPTED);
        core::ResetScriptedInput();
        app.unthrottled = true;
        app::StartUp(app);
    }
    ~Session() { app::ShutDown(app); }
    void Frame() { app::RunFrame(app, 1.f / 60.f); }
    void Push(const sf::Event& event) { core::PushScriptedEvent(event); }
    void Move(sf::Vector2f at) {
        sf::Event e{};
        e.type = sf::Event::MouseMoved;
        e.mouseMove = {static_cast<int>(at.x), static_cast<int>(at.y)};
        Push(e);
        pointer = e.mouseMove;
    }
    void Button(sf::Event::EventType type) {
        sf::Event e{};
        e.type = type;
        e.mouseButton = {sf::Mouse::Left, pointer.x, pointer.y};
        Push(e);
    }
    void Click(sf::Vector2f at) {
        Move(at);
        Frame();
        Button(sf::Event::MouseButtonPressed);
        Button(sf::Event::MouseButtonReleased);
        Frame();
    }
    void TapKey(sf::Keyboard::Key code) {
        sf::Event e{};
        e.type = sf::Event::KeyPressed;
        e.key.code = code;
        Push(e);
        e.type = sf::Event::KeyReleased;
        Push(e);
        Frame();
    }
    sf::Event::MouseMoveEvent pointer{};
};

sf::Vector2f Centre(const sf::FloatRect& box) { return {box.left + box.width / 2.f, box.top + box.height / 2.f}; }

void PlayToFirstFrame(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        fs::remove("Assets/Saves/PlayerSave.txt");
        app::ChangeScene(app::SceneState::GAME);
        app::RunFrame(session.app, 1.f / 60.f);
        state.PauseTiming();
        app::ChangeScene(app::SceneState::MENU);
        state.ResumeTiming();
    }
    app::ChangeScene(app::SceneState::GAME);
    app::RunFrame(session.app, 1.f / 60.f);
    state.counters["rss_mb"] = ResidentMegabytes();
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
    app::ChangeScene(app::SceneState::MENU);
}

void DoorSwitch(benchmark::State& state) {
    ResetPeakResident();
    Session session;
    app::ChangeScene(app::SceneState::GAME);
    app::RunFrame(session.app, 1.f / 60.f);
    // the game keeps its cap; the loading screen's frames pay for it
    session.app.window->setFramerateLimit(kGameFrameRate);
    const int rooms[] = {1, 2, 3, 4, 5, 11, 13, 16, 17, 19};
    std::size_t next = 0;
    for (auto _ : state) {
        world::UnloadRoom();
        if (!world::LoadNextTargetRoom(*session.app.window, rooms[next])) state.SkipWithError("room did not load");
        next = (next + 1) % std::size(rooms);
    }
    state.counters["rss_mb"] = ResidentMegabytes();
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
    session.app.window->setFramerateLimit(0);
    app::ChangeScene(app::SceneState::MENU);
}

void MapParseAll(benchmark::State& state) {
    for (auto _ : state) {
        for (int room = 1; room <= kRoomCount; ++room) {
            auto map = world::tiled::LoadMap("Assets/Maps/Rooms/Room" + std::to_string(room) + ".json");
            benchmark::DoNotOptimize(map);
        }
    }
}

void Room17Update210(benchmark::State& state) {
    ResetPeakResident();
    Session session;
    app::ChangeScene(app::SceneState::GAME);
    app::RunFrame(session.app, 1.f / 60.f);
    world::UnloadRoom();
    if (!world::LoadNextTargetRoom(*session.app.window, kCrowdRoom)) {
        state.SkipWithError("room 17 did not load");
        return;
    }
    enemies::ClearEnemies();
    const std::vector<world::EnemySpawn> spawns = world::room->enemySpawns;
    for (int i = 0; i < kCrowdSize && !spawns.empty(); ++i) {
        const world::EnemySpawn& spawn = spawns[static_cast<std::size_t>(i) % spawns.size()];
        const float offset = static_cast<float>(i / static_cast<int>(spawns.size())) * kCrowdSpread;
        enemies::AddEnemyFromSpawn(spawn.enemyKind, spawn.position + sf::Vector2f{offset, 0.f}, spawn.containerId,
                                   static_cast<int>(world::room->biome));
    }
    world::roomSwitch.isRoomTransition = false;
    const sf::Vector2f target = spawns.empty() ? sf::Vector2f{} : spawns.front().position;
    for (auto _ : state) {
        enemies::UpdateEnemies(1.f / 60.f, target);
    }
    state.counters["enemies"] = kCrowdSize;
    state.counters["rss_mb"] = ResidentMegabytes();
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
    app::ChangeScene(app::SceneState::MENU);
}

// One teleport from the open game: M, click the room's rectangle, wait for
// the zoom, click the teleport icon, wait for the map to close. False when a
// step did not come.
constexpr int kTeleportFrameLimit = 400;
bool TeleportThroughMinimap(Session& session, int markerIndex) {
    session.TapKey(sf::Keyboard::M);
    const ui::Minimap* map = ui::GetMinimap();
    if (map == nullptr) return false;
    session.Click(Centre(map->markers[static_cast<std::size_t>(markerIndex)].button.shape.getGlobalBounds()));
    for (int i = 0; i < kTeleportFrameLimit && ui::GetMinimap() != nullptr && !ui::GetMinimap()->isZoomedIn; ++i)
        session.Frame();
    map = ui::GetMinimap();
    if (map == nullptr || !map->isZoomedIn) return false;
    session.Click(map->markers[static_cast<std::size_t>(markerIndex)].teleportIcon.getPosition());
    map = ui::GetMinimap();
    if (map == nullptr || !map->isTeleportRequested) return false;
    for (int i = 0; i < kTeleportFrameLimit && ui::GetMinimap() != nullptr; ++i) session.Frame();
    return ui::GetMinimap() == nullptr;
}

void MinimapTeleports20(benchmark::State& state) {
    constexpr int kTeleports = 20;
    ResetPeakResident();
    Session session;
    app::ChangeScene(app::SceneState::GAME);
    session.Frame();
    session.Frame();
    for (auto _ : state) {
        for (int t = 0; t < kTeleports; ++t) {
            const int marker = ui::kMinimapCheckpointMarkers[static_cast<std::size_t>(t) %
                                                             ui::kMinimapCheckpointMarkers.size()];
            if (!TeleportThroughMinimap(session, marker)) {
                state.SkipWithError(("teleport " + std::to_string(t + 1) + " did not happen").c_str());
                break;
            }
            if (!world::room || world::room->roomId != marker + 1) {
                state.SkipWithError("a teleport ended in the wrong room");
                break;
            }
        }
    }
    state.counters["rss_mb"] = ResidentMegabytes();
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
    app::ChangeScene(app::SceneState::MENU);
}

}  // namespace

BENCHMARK(PlayToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(DoorSwitch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(MapParseAll)->Unit(benchmark::kMillisecond);
BENCHMARK(Room17Update210)->Unit(benchmark::kMillisecond);
BENCHMARK(MinimapTeleports20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    EnterScratchFolder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
