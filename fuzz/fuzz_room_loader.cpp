// The room loader on top of the Tiled reader, with the built tilesets and
// pictures (needs a display for the textures: run under Xvfb). Oracle: a
// room is built exactly when the loader says so, and a refusal prints its
// line; a built room releases cleanly.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzCommon.hpp"
#include "tests/support/GlDriverResident.hpp"
#include <SFML/Window/Context.hpp>

#include "world/Room.hpp"
#include "world/RoomLoader.hpp"

namespace {

namespace fs = std::filesystem;

// Assets/ of the work folder: the built tree's folders linked in, except the
// rooms (the input goes there) and the saves (written by the release).
void PrepareTree()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    const fs::path assets = vkfuzz::WorkFolder() / "Assets";
    fs::create_directories(assets / "Maps/Rooms");
    fs::create_directories(assets / "Saves/Elevator");
    for (const auto& entry : fs::directory_iterator(VK_ASSETS)) {
        const std::string name = entry.path().filename().string();
        if (name != "Maps" && name != "Saves") {
            fs::create_directory_symlink(entry.path(), assets / name);
        }
    }
    for (const auto& entry : fs::directory_iterator(fs::path(VK_ASSETS) / "Maps")) {
        if (entry.path().filename() != "Rooms") {
            fs::create_directory_symlink(entry.path(), assets / "Maps" / entry.path().filename());
        }
    }
    world::assetRoot = vkfuzz::WorkFolder().string() + "/";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const sf::Context context;  // loads the GL driver, which is then pinned
    vktest::KeepGlDriverResident();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PrepareTree();
    const std::string mapPath = "Assets/Maps/Rooms/Room1.json";
    vkfuzz::WriteFile(world::assetRoot + mapPath, std::string(reinterpret_cast<const char*>(data), size));
    vkfuzz::StdoutCapture capture;
    const bool loaded = world::LoadRoomMap(nullptr, mapPath, world::kTileSize, world::kRoomScale, 1);
    VK_FUZZ_CHECK(loaded == world::room.has_value(), "a room exactly when loaded");
    if (loaded) {
        world::DestroyRoom();
        VK_FUZZ_CHECK(!world::room.has_value(), "released");
    }
    const std::string out = capture.Text();
    if (!loaded) {
        VK_FUZZ_CHECK(out.find(": ") != std::string::npos, "a refusal prints its line");
    }
    return 0;
}
