// The inputs that once crashed, froze or overflowed a reader, replayed
// through the real readers (tests/fixtures/<reader>/). Each must now end in
// a refusal with a line naming the file, or a sane result, quickly.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../support/AnimReaders.hpp"
#include "../world/WorldFixture.hpp"
#include "world/RoomLoader.hpp"
#include "world/TiledJson.hpp"

namespace {

namespace fs = std::filesystem;

fs::path FixtureFolder(const char* reader) { return fs::path(VK_SOURCE_DIR) / "tests/fixtures" / reader; }

std::vector<fs::path> Fixtures(const char* reader, const std::string& suffix)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(FixtureFolder(reader))) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A number beyond a double ("1e400") threw an exception the reader did not
// catch: std::terminate. As a map and as a tileset, every fixture is now a
// refusal naming the file, or a value.
TEST(ReproFixtures, TiledJsonNumbersOutOfRangeAreRefusedWithTheFileName)
{
    const std::vector<fs::path> files = Fixtures("tiled", ".json");
    ASSERT_GE(files.size(), 4u);
    for (const fs::path& file : files) {
        const std::string text = Read(file);
        const std::string name = file.filename().string();
        const auto map = world::tiled::ParseMap(text, name);
        const auto tileset = world::tiled::ParseTileset(text, name);
        EXPECT_FALSE(map.value.has_value()) << name;
        EXPECT_FALSE(tileset.value.has_value()) << name;
        EXPECT_EQ(map.error.rfind(name + ": ", 0), 0u) << map.error;
        EXPECT_EQ(tileset.error.rfind(name + ": ", 0), 0u) << tileset.error;
    }
}

// The same faults reached through the room loader, as Room1.json.
TEST(ReproFixtures, RoomLoaderRefusesTheCrashingMapsWithOneLine)
{
    worldtest::PrepareAssetTree();
    const std::vector<fs::path> files = Fixtures("room", ".json");
    ASSERT_GE(files.size(), 2u);
    for (const fs::path& file : files) {
        worldtest::WriteFile(worldtest::AssetTree() / "Assets/Maps/Rooms/Room1.json", Read(file));
        ::testing::internal::CaptureStdout();
        const bool loaded = world::LoadRoomMap(nullptr, "Assets/Maps/Rooms/Room1.json", world::kTileSize,
                                               world::kRoomScale, 1);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(loaded) << file;
        EXPECT_FALSE(world::room.has_value()) << file;
        EXPECT_NE(out.find("Room1.json: "), std::string::npos) << file << "\n" << out;
    }
    world::assetRoot.clear();
    worldtest::RemoveAssetTree();
}

struct AnimCase {
    fs::path file;
    int reader;
    std::string text;
};

std::vector<AnimCase> AnimCases()
{
    std::vector<AnimCase> cases;
    for (const fs::path& file : Fixtures("anim", ".TrashForestAnimData.txt")) {
        cases.push_back({file, 0, Read(file)});
    }
    // raw fuzz inputs: the first byte picks the reader
    for (const fs::path& file : Fixtures("anim", ".bin")) {
        const std::string bytes = Read(file);
        if (!bytes.empty()) {
            cases.push_back({file, static_cast<unsigned char>(bytes[0]) % vktest::kAnimReaderCount, bytes.substr(1)});
        }
    }
    return cases;
}

// Rates of 1e9 and more froze the frame step (the timer stopped changing),
// 1e8 made it crawl, and sizes near the int range overflowed the frame
// arithmetic or made each frame lookup take 70 ms. Every fixture is now read
// into sane clips, each refusal named with the file, and a minute of play plus
// a huge stall steps every clip at once.
TEST(ReproFixtures, AnimDataValuesAreBoundedAndEveryClipStepsQuickly)
{
    // A private working folder: the readers' files are written where they
    // look, and must not land in the built Assets tree.
    const fs::path previous = fs::current_path();
    const fs::path work = fs::temp_directory_path() / ("vk-anim-replay-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::current_path(work);
    const std::vector<AnimCase> cases = AnimCases();
    ASSERT_GE(cases.size(), 10u);
    constexpr int kMinuteOfFrames = 3600;
    constexpr double kBudgetSeconds = 2.0;  // for all clips of one file; a hang never ends
    for (const AnimCase& c : cases) {
        ::testing::internal::CaptureStdout();
        std::vector<core::AnimClip> clips = vktest::ReadThroughReader(c.reader, c.text);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const auto start = std::chrono::steady_clock::now();
        for (core::AnimClip& clip : clips) {
            EXPECT_LE(clip.frameRate, static_cast<unsigned>(core::kMaxFrameRate)) << c.file;
            EXPECT_LE(clip.frameCount, static_cast<unsigned>(core::kMaxFrameCount)) << c.file;
            EXPECT_LE(clip.frameRect.width, core::kMaxSheetSide) << c.file;
            EXPECT_LE(clip.frameRect.height, core::kMaxSheetSide) << c.file;
            vktest::StepClip(clip, kMinuteOfFrames);
            EXPECT_LT(clip.currentFrame, std::max(clip.frameCount, 1u)) << c.file;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, kBudgetSeconds) << c.file;
        if (c.file.filename().string().find("overflow") != std::string::npos ||
            c.file.filename().string().find("hang") != std::string::npos) {
            EXPECT_NE(out.find(std::string(vktest::kAnimReaderPaths[static_cast<std::size_t>(c.reader)]) + ": "),
                      std::string::npos)
                << c.file << ": the refusal names the file\n" << out;
        }
    }
    fs::current_path(previous);
    fs::remove_all(work);
}

}  // namespace
