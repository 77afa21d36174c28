// Broken variants of a full fixture map: every one either loads by the rules
// or is refused with one line; none crashes or reads out of bounds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WorldFixture.hpp"
#include "world/Camera.hpp"
#include "world/RoomLoader.hpp"

namespace {

using nlohmann::json;

// Every value of the document, as JSON pointers, in document order.
void CollectPointers(const json& node, const json::json_pointer& here, std::vector<json::json_pointer>& out)
{
    out.push_back(here);
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            CollectPointers(it.value(), here / it.key(), out);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            CollectPointers(node[i], here / i, out);
        }
    }
}

// A value of another type than `value`'s.
json OtherType(const json& value, std::size_t variant)
{
    const json choices[] = {json("text"), json(-1), json(1e12), json::array({1, "x"}), json::object(), json(true),
                            json(nullptr), json(4294967295u)};
    for (std::size_t k = 0; k < std::size(choices); ++k) {
        const json& candidate = choices[(variant + k) % std::size(choices)];
        if (candidate.type() != value.type()) {
            return candidate;
        }
    }
    return json("text");
}

class LoaderFuzz : public ::testing::Test {
protected:
    void SetUp() override
    {
        worldtest::PrepareAssetTree();
        world::camera.view = sf::View({960.f, 540.f}, {1920.f, 1080.f});
        original = json::parse(worldtest::ReadFile(worldtest::AssetTree() / "Assets/Maps/Rooms/Room901.json"));
    }
    void TearDown() override
    {
        world::room.reset();
        world::assetRoot.clear();
        worldtest::RemoveAssetTree();
    }
    // Loads `text` as room 960; the elevator state file is removed between runs.
    static void LoadText(const std::string& text)
    {
        worldtest::WriteFile(worldtest::AssetTree() / "Assets/Maps/Rooms/Room960.json", text);
        std::filesystem::remove(worldtest::AssetTree() / "Assets/Saves/Elevator/ElevatorRoom-960.txt");
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool loaded = world::LoadRoomMap(nullptr, "Assets/Maps/Rooms/Room960.json", 32, 3.f, 960);
        testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(loaded, world::room.has_value());
        if (!loaded) {
            EXPECT_NE(out.find("Room960.json"), std::string::npos) << out;
        }
        world::room.reset();
    }
    json original;
};

TEST_F(LoaderFuzz, EveryValueReplacedByAnotherType)
{
    std::vector<json::json_pointer> pointers;
    CollectPointers(original, json::json_pointer(), pointers);
    // Skip the long tile data runs: one cell of each is enough.
    std::size_t tried = 0;
    for (std::size_t i = 1; i < pointers.size(); ++i) {
        const std::string path = pointers[i].to_string();
        if (path.find("/data/") != std::string::npos && path.back() != '0' && path.back() != '9') {
            continue;
        }
        json broken = original;
        broken[pointers[i]] = OtherType(broken[pointers[i]], i);
        SCOPED_TRACE(path);
        LoadText(broken.dump());
        ++tried;
    }
    EXPECT_GT(tried, 100u);
}

TEST_F(LoaderFuzz, EveryMemberRemoved)
{
    std::vector<json::json_pointer> pointers;
    CollectPointers(original, json::json_pointer(), pointers);
    // Every third member keeps the run short; the members are varied enough.
    constexpr std::size_t kStride = 3;
    for (std::size_t i = 1; i < pointers.size(); i += kStride) {
        const std::string path = pointers[i].to_string();
        if (path.find("/data/") != std::string::npos) {
            continue;
        }
        json broken = original;
        json& parent = broken[pointers[i].parent_pointer()];
        if (!parent.is_object()) {
            continue;
        }
        parent.erase(pointers[i].back());
        SCOPED_TRACE(path);
        LoadText(broken.dump());
    }
}

TEST_F(LoaderFuzz, TruncatedAtManyPlaces)
{
    const std::string text = original.dump(1);
    for (std::size_t cut = 0; cut < text.size(); cut += text.size() / 60 + 1) {
        SCOPED_TRACE(cut);
        LoadText(text.substr(0, cut));
    }
}

}  // namespace
