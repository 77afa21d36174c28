// Room drawing benchmark: loads the largest room map it finds (or, without
// any, a generated 320 x 60 tile room of three layers) and runs 600 frames of
// update + draw in a window, once with the chunked vertex arrays the game
// uses and once with one sprite per tile drawn one by one (the reference the
// batching replaces). Run from the build folder, under Xvfb when headless:
//   xvfb-run -a -s "-screen 0 1920x1080x24" ./bench_room_draw [RoomN.json]
#include <SFML/Graphics.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "world/Camera.hpp"
#include "world/Room.hpp"
#include "world/RoomLoader.hpp"

namespace {

// Compares two ways of drawing the same loaded room by replaying one scripted camera walk for each
// and dividing the averages. A map path and room number are settled first, by argument, search or
// generation, and the loader then fills world::room, which both drawing paths read. Run drives the
// shared world::camera and collects world::drawStats, so it sets both again at its start and the
// two runs must follow one another. The room has to be loaded before Run or SpriteReference
// touches it, and it must outlive the sprites, which point at its texture.
constexpr int kFrames = 600;
// A fixed step, so both runs advance the walk by the same amounts however long a frame really
// takes.
constexpr float kDt = 1.f / 60.f;
constexpr int kSyntheticWidth = 320;   // tiles
constexpr int kSyntheticHeight = 60;
constexpr float kHeroSpeed = 700.f;    // px/s, the walking speed

// Counts only the calling thread's CPU time, so waiting and work on other threads stay out. Only
// differences between two readings mean anything. Seconds and nanoseconds are joined into
// milliseconds: 2 s and 500000 ns give 2000.5.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The largest "Room<N>.json" under Assets/Maps/Rooms by tile count.
std::string FindLargestRoom(int& number)
{
    namespace fs = std::filesystem;
    std::string best;
    // Below any real tile count, so the first readable map is taken even if it has 0 cells.
    long long bestCells = -1;
    const fs::path folder = "Assets/Maps/Rooms";
    if (!fs::exists(folder)) {
        // The empty path tells main to generate a room; number is left as it was.
        return best;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Room", 0) != 0 || entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream file(entry.path());
        // With exceptions switched off, a malformed file yields a discarded value that is no
        // object, so the test below skips it instead of ending the benchmark.
        const nlohmann::json map = nlohmann::json::parse(file, nullptr, false);
        if (!map.is_object() || !map.contains("width") || !map.contains("height")) {
            continue;
        }
        const long long cells = map["width"].get<long long>() * map["height"].get<long long>();
        // On a tie the map met first stays, and directory order is unspecified, so equal-sized
        // rooms may be chosen differently on another machine.
        if (cells > bestCells) {
            bestCells = cells;
            best = "Assets/Maps/Rooms/" + name;
            // Skips the four letters of "Room"; atoi stops at the dot, so Room12.json gives 12.
            number = std::atoi(name.c_str() + 4);
        }
    }
    return best;
}

// A stand-in room in a scratch asset tree: ground, decoration and a
// foreground layer over the whole map, one tileset with collisions.
std::string MakeSyntheticRoom(int& number)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::absolute("bench-room-assets");
    fs::create_directories(root / "Assets/Maps/Rooms");
    fs::create_directories(root / "Assets/Maps/Tilesets");
    fs::create_directories(root / "Assets/Saves/Elevator");
    sf::Image image;
    image.create(320, 320);
    for (unsigned y = 0; y < 320; ++y) {
        for (unsigned x = 0; x < 320; ++x) {
            image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x), static_cast<sf::Uint8>(y), 128));
        }
    }
    image.saveToFile((root / "Assets/Maps/Tilesets/Bench.png").string());
    nlohmann::json tileset = {{"tiles", nlohmann::json::array()}};
    tileset["tiles"].push_back({{"id", 0}, {"objectgroup", {{"objects", {{{"x", 0}, {"y", 0}, {"width", 32}, {"height", 32}}}}}}});
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loader reads it. The map below is written the same way.
    std::ofstream(root / "Assets/Maps/Tilesets/Tileset-Bench.json") << tileset.dump();

    nlohmann::json map = {{"width", kSyntheticWidth}, {"height", kSyntheticHeight}};
    // This value matches the "Bench" in the names of the image and tileset files written above;
    // the three have to change together.
    map["properties"] = {{{"name", "tsx name"}, {"type", "string"}, {"value", "Bench"}}};
    map["layers"] = nlohmann::json::array();
    const char* names[] = {"Background", "Main", "Foreground"};
    for (int layer = 0; layer < 3; ++layer) {
        std::vector<int> data(static_cast<std::size_t>(kSyntheticWidth) * kSyntheticHeight, 0);
        for (int r = 0; r < kSyntheticHeight; ++r) {
            for (int c = 0; c < kSyntheticWidth; ++c) {
                const bool ground = r >= kSyntheticHeight - 8;
                const bool filled = layer == 0 || (layer == 1 && ground) || (layer == 2 && (r + c) % 3 == 0);
                // 0 marks an empty cell. Main uses value 1 on its ground, rows 52 to 59, and the
                // other layers use 2 to 91, within the 100 tiles of 32 px that the image holds. At
                // row 2, column 5 the background gets 2 + 19 = 21, while the foreground stays
                // empty because 7 % 3 is 1. In all, 19200 + 2560 + 6400 = 28160 cells are filled.
                data[static_cast<std::size_t>(r) * kSyntheticWidth + c] = filled ? 1 + (layer == 1 ? 0 : 1 + (r * 7 + c) % 90) : 0;
            }
        }
        map["layers"].push_back({{"name", names[layer]}, {"width", kSyntheticWidth}, {"height", kSyntheticHeight}, {"data", data}});
    }
    nlohmann::json container = {{"name", ""}, {"x", 0}, {"y", 0}, {"width", kSyntheticWidth * 32},
                                {"height", kSyntheticHeight * 32}};
    // The explicit array keeps "objects" a list although it has one element; plain braces around a
    // single json value can be taken as a copy of it.
    map["layers"].push_back({{"name", "CameraContainer"}, {"objects", nlohmann::json::array({container})}});
    std::ofstream(root / "Assets/Maps/Rooms/Room900.json") << map.dump();
    // The returned path is relative to this scratch root, so the root has to be set before the
    // room is loaded.
    world::assetRoot = root.string() + "/";
    number = 900;
    return "Assets/Maps/Rooms/Room900.json";
}

// Run first sums the two CPU times here over all frames, then divides, so the fields hold averages
// only once it returns.
struct Figures {
    double updateMs = 0.0;  // CPU ms per frame
    double drawMs = 0.0;    // CPU ms per frame, draw submission
    double wallMs = 0.0;    // per frame, display included
    double drawCalls = 0.0;  // per frame
};

void DrawRoomBatched(sf::RenderTarget& target)
{
    // Walked from the back of the list, so the first background is drawn last and covers the
    // others. These draws go straight to the target, hence the count by hand.
    for (auto it = world::room->backgrounds.rbegin(); it != world::room->backgrounds.rend(); ++it) {
        target.draw(it->sprite);
        ++world::drawStats.drawCalls;
    }
    world::DrawLayersNamed(target, "Background");
    world::DrawMiddleLayers(target);
    world::DrawLayersNamed(target, "Foreground");
}

// The reference: one sprite per tile, every tile every frame, in the same layer order.
struct SpriteReference {
    // Parallel to room.layers: Draw looks up the name in the room and the sprites here by the same
    // index.
    std::vector<std::vector<sf::Sprite>> layers;

    explicit SpriteReference(const world::Room& room)
    {
        for (const world::RoomLayer& layer : room.layers) {
            std::vector<sf::Sprite> sprites;
            sprites.reserve(layer.tiles.size());
            for (const world::RoomTile& tile : layer.tiles) {
                // A sprite keeps only a pointer to the texture, so nothing here may be drawn once
                // the room is released.
                sf::Sprite sprite(*room.tilesetTexture, tile.textureRect);
                // Scaling a sprite does not move it, so the position below is used unscaled.
                sprite.setScale(room.scale, room.scale);
                sprite.setPosition(tile.position);
                sprites.push_back(sprite);
            }
            layers.push_back(std::move(sprites));
        }
    }
    // Nothing is culled: the draw calls per frame equal the backgrounds plus every tile of every
    // layer. Three passes over the layers give the order Background, all other names, Foreground,
    // whatever their order in the map; layers within one group keep their map order.
    void Draw(sf::RenderTarget& target, const world::Room& room)
    {
        for (auto it = room.backgrounds.rbegin(); it != room.backgrounds.rend(); ++it) {
            target.draw(it->sprite);
            ++world::drawStats.drawCalls;
        }
        auto drawLayer = [&](std::size_t i) {
            for (const sf::Sprite& sprite : layers[i]) {
                target.draw(sprite);
                ++world::drawStats.drawCalls;
            }
        };
        for (std::size_t i = 0; i < room.layers.size(); ++i) {
            if (room.layers[i].name == "Background") {
                drawLayer(i);
            }
        }
        for (std::size_t i = 0; i < room.layers.size(); ++i) {
            if (room.layers[i].name != "Background" && room.layers[i].name != "Foreground") {
                drawLayer(i);
            }
        }
        for (std::size_t i = 0; i < room.layers.size(); ++i) {
            if (room.layers[i].name == "Foreground") {
                drawLayer(i);
            }
        }
    }
};

// Needs a loaded room. The hero, view, follow settings and draw statistics are set afresh, so the
// second run does not inherit the first one's position or counts.
template <typename DrawFn>
Figures Run(sf::RenderWindow& window, DrawFn draw)
{
    const world::Room& room = *world::room;
    // The "hero" walks the floor of the room from left to right and back.
    const float floorY = static_cast<float>(room.pixelHeight) * 0.8f;
    sf::Vector2f hero{960.f, floorY};
    float direction = 1.f;
    world::camera.view = sf::View(hero, {world::kViewWidth, world::kViewHeight});
    world::camera.mode = world::CameraMode::FOLLOW;
    world::camera.followSize = {world::kViewWidth, world::kViewHeight};
    Figures figures;
    world::drawStats = {};
    const auto wallStart = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
        const double t0 = ThreadCpuMs();
        // About 11.7 px per frame, or 7000 px of walking over the 600 frames.
        hero.x += direction * kHeroSpeed * kDt;
        // Turns 960 px, half the window's width, from either edge. The test follows the step, so
        // the hero can pass the mark by up to one step before coming back; a room 5000 px wide
        // turns it just past x = 4040.
        if (hero.x > static_cast<float>(room.pixelWidth) - 960.f || hero.x < 960.f) {
            direction = -direction;
        }
        // The camera moves first because the animation update takes its centre and width from the
        // new view.
        world::UpdateCamera(kDt, hero);
        world::UpdateRoomAnimations(world::camera.view.getCenter(), 1.21f * world::camera.view.getSize().x, kDt);
        const double t1 = ThreadCpuMs();
        window.clear();
        // The window keeps its own copy of the view, so moving the camera has no effect on drawing
        // until it is set again.
        window.setView(world::camera.view);
        draw(window);
        // Read before display, so presenting the frame counts in the wall time but not in the draw
        // time.
        const double t2 = ThreadCpuMs();
        window.display();
        figures.updateMs += t1 - t0;
        figures.drawMs += t2 - t1;
    }
    const auto wallEnd = std::chrono::steady_clock::now();
    // Spans the whole loop, display and timer calls included: 3 s over 600 frames gives 5 ms.
    figures.wallMs = std::chrono::duration<double, std::milli>(wallEnd - wallStart).count() / kFrames;
    figures.updateMs /= kFrames;
    figures.drawMs /= kFrames;
    figures.drawCalls = static_cast<double>(world::drawStats.drawCalls) / kFrames;
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    int number = 0;
    std::string path = argc > 1 ? argv[1] : FindLargestRoom(number);
    if (argc > 1) {
        const std::string name = std::filesystem::path(path).filename().string();
        // The file name must have the form Room<N>.json here too, since its first four characters
        // are skipped without a check.
        number = std::atoi(name.c_str() + 4);
    }
    if (path.empty()) {
        std::printf("bench: no room map under Assets/Maps/Rooms; using a generated %d x %d room\n", kSyntheticWidth,
                    kSyntheticHeight);
        path = MakeSyntheticRoom(number);
    }
    sf::RenderWindow window(sf::VideoMode(1920, 1080), "room draw benchmark");
    // Vertical sync and the frame limit are both off; either would make the wall time show waiting
    // instead of work.
    window.setVerticalSyncEnabled(false);
    window.setFramerateLimit(0);
    world::camera.view = sf::View({960.f, 540.f}, {world::kViewWidth, world::kViewHeight});

    const auto loadStart = std::chrono::steady_clock::now();
    const bool loaded = world::LoadRoomMap(nullptr, path, world::kTileSize, world::kRoomScale, number);
    const double loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
    if (!loaded) {
        std::fprintf(stderr, "bench: %s cannot be loaded\n", path.c_str());
        return 1;
    }
    std::size_t tiles = 0;
    for (const world::RoomLayer& layer : world::room->layers) {
        tiles += layer.tiles.size();
    }
    const Figures batched = Run(window, [](sf::RenderTarget& target) { DrawRoomBatched(target); });
    // Built between the runs, so creating the sprites counts in neither run's figures nor in the
    // load time.
    SpriteReference reference(*world::room);
    const Figures perTile = Run(window, [&](sf::RenderTarget& target) { reference.Draw(target, *world::room); });

    // Ratios are per-tile over batched, so above 1 means batching is cheaper: 6 ms against 0.5 ms
    // prints 12.0x. The floor of 1e-9 keeps a batched figure of 0 from dividing by zero.
    std::printf("\n"
                 "room: %s (%d x %d px, %zu tiles in %zu layers)\n"
                 "room load time: %.1f ms\n"
                 "                          batched   per-tile   ratio\n"
                 "update CPU per frame:    %7.3f ms %7.3f ms\n"
                 "draw submission CPU:     %7.3f ms %7.3f ms  %6.1fx\n"
                 "update + draw CPU:       %7.3f ms %7.3f ms  %6.1fx\n"
                 "wall time per frame:     %7.3f ms %7.3f ms  %6.1fx\n"
                 "draw calls per frame:    %7.1f    %7.1f     %6.1fx\n",
                 path.c_str(), world::room->pixelWidth, world::room->pixelHeight, tiles, world::room->layers.size(),
                 loadMs, batched.updateMs, perTile.updateMs, batched.drawMs, perTile.drawMs,
                 perTile.drawMs / std::max(1e-9, batched.drawMs), batched.updateMs + batched.drawMs,
                 perTile.updateMs + perTile.drawMs,
                 (perTile.updateMs + perTile.drawMs) / std::max(1e-9, batched.updateMs + batched.drawMs),
                 batched.wallMs, perTile.wallMs, perTile.wallMs / std::max(1e-9, batched.wallMs), batched.drawCalls,
                 perTile.drawCalls, perTile.drawCalls / std::max(1e-9, batched.drawCalls));
    // Releases the room while the window still exists; left to itself it would outlive main's
    // local window.
    world::room.reset();
    return 0;
}
