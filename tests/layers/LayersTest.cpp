// The game's folders are layers and a file only includes its own layer or
// the ones below it. The order is written here once; every source of every
// game folder is read and each quoted include is checked against it.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string_view folder;
    int level;  // a file may include folders of its own level or lower
};

// Bottom to top. hud and ui are one layer: both draw over the game and sit
// under the scenes of app/.
constexpr std::array<Layer, 8> kLayers = {{
    {"core", 0},
    {"world", 1},
    {"player", 2},
    {"objects", 3},
    {"enemies", 4},
    {"hud", 5},
    {"ui", 5},
    {"app", 6},
}};

std::optional<int> LevelOf(std::string_view folder)
{
    for (const Layer& layer : kLayers) {
        if (layer.folder == folder)
            return layer.level;
    }
    return std::nullopt;
}

// One include that breaks the order, as "file:line -> included path".
struct Breach {
    std::string where;
    std::string included;
};

// The breaches in one file's text. `folder` is the file's own layer. A quoted
// include with a folder part must name a layer at or below the file's own; a
// folder that is not a layer at all (tools/, tests/) is a breach too. Angle
// includes are libraries; includes without a folder do not occur in the game.
std::vector<Breach> BreachesIn(std::string_view folder, const std::string& name, const std::string& text)
{
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"/]+)/([^"]+)\")");
    std::vector<Breach> found;
    const std::optional<int> own = LevelOf(folder);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, kInclude))
            continue;
        const std::optional<int> target = LevelOf(m[1].str());
        if (!own || !target || *target > *own)
            found.push_back({name + ":" + std::to_string(number), m[1].str() + "/" + m[2].str()});
    }
    return found;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Layers, TheCheckerCatchesUpwardAndOutsideIncludes)
{
    struct Case {
        std::string_view folder;
        std::string text;
        int breaches;
    };
    const Case cases[] = {
        {"core", "#include \"core/Tween.hpp\"\n#include <SFML/Graphics.hpp>\n", 0},
        {"core", "#include \"world/Room.hpp\"\n", 1},
        {"core", "  #  include \"ui/SettingsFiles.hpp\"  // spaced out\n", 1},
        {"world", "#include \"app/Events.hpp\"\n#include \"core/Anim.hpp\"\n", 1},
        {"player", "#include \"enemies/Effects.hpp\"\n", 1},
        {"enemies", "#include \"hud/Hud.hpp\"\n#include \"player/Player.hpp\"\n", 1},
        {"hud", "#include \"ui/Minimap.hpp\"\n", 0},  // one layer
        {"ui", "#include \"hud/Hud.hpp\"\n#include \"enemies/Enemies.hpp\"\n", 0},
        {"ui", "#include \"app/Events.hpp\"\n", 1},
        {"app", "#include \"ui/Console.hpp\"\n#include \"core/Fatal.hpp\"\n", 0},
        {"objects", "#include \"tools/worldgen/Catalog.hpp\"\n", 1},  // not a game folder
        {"objects", "// no directive: #include \"app/Events.hpp\"\n", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(BreachesIn(c.folder, "sample", c.text).size()), c.breaches)
            << c.folder << ": " << c.text;
    }
    const std::vector<Breach> two = BreachesIn("core", "x.cpp", "\n#include \"app/A.hpp\"\n#include \"ui/B.hpp\"\n");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].where, "x.cpp:2");
    EXPECT_EQ(two[0].included, "app/A.hpp");
    EXPECT_EQ(two[1].where, "x.cpp:3");
}

TEST(Layers, NoGameSourceIncludesAHigherLayer)
{
    const fs::path root(VK_SOURCE_DIR);
    std::vector<Breach> breaches;
    for (const Layer& layer : kLayers) {
        const fs::path folder = root / layer.folder;
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        int sources = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp"))
                continue;
            ++sources;
            const std::string name = fs::relative(entry.path(), root).generic_string();
            for (Breach& b : BreachesIn(layer.folder, name, ReadFile(entry.path())))
                breaches.push_back(std::move(b));
        }
        // an empty folder would let the check pass for the wrong reason
        EXPECT_GT(sources, 0) << layer.folder;
    }
    for (const Breach& b : breaches)
        ADD_FAILURE() << b.where << " includes " << b.included;
    EXPECT_TRUE(breaches.empty());
}

}  // namespace
