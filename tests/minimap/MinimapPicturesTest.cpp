// The minimap's room pictures as the content tools wrote them: each one is the
// room's silhouette read from its tiles, not a painting or a plain box.
#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr int kTile = 32;                              // map px
constexpr double kFitWidth = 1700, kFitHeight = 950;   // canvas px a picture fills
constexpr double kMinAgreement = 0.98;                 // markers may cover a few cells

json Load(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    return json::parse(in);
}

enum class Cell { OPEN, INTERIOR, SOLID, OTHER };

struct RoomGrid {
    int w = 0, h = 0;
    std::vector<Cell> cells;
    Cell At(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return Cell::SOLID;
        return cells[static_cast<size_t>(y) * w + x];
    }
    // the cell and its eight neighbours are all of one kind: its middle pixel
    // cannot be touched by a rim, a platform or a neighbour's rounding
    bool Deep(int x, int y, Cell kind) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(x + dx, y + dy) != kind) return false;
        return true;
    }
};

// Full-tile collision boxes in the room's tileset: its solid tiles.
std::set<int> SolidTiles(const std::string& tileset) {
    std::set<int> solid;
    const json ts = Load("Assets/Maps/Tilesets/Tileset-" + tileset + ".json");
    for (const auto& tile : ts["tiles"]) {
        if (!tile.contains("objectgroup")) continue;
        for (const auto& box : tile["objectgroup"]["objects"])
            if (box["width"].get<double>() >= kTile && box["height"].get<double>() >= kTile) solid.insert(tile["id"].get<int>());
    }
    return solid;
}

RoomGrid ReadGrid(const json& map) {
    RoomGrid g;
    g.w = map["width"];
    g.h = map["height"];
    std::string tileset;
    for (const auto& p : map["properties"])
        if (p["name"] == "tsx name") tileset = p["value"];
    const std::set<int> solid = SolidTiles(tileset);
    g.cells.assign(static_cast<size_t>(g.w) * g.h, Cell::OPEN);
    for (const auto& layer : map["layers"]) {
        if (layer["type"] != "tilelayer") continue;
        const auto& data = layer["data"];
        for (size_t i = 0; i < data.size(); ++i) {
            const int gid = data[i];
            if (gid <= 0) continue;
            if (layer["name"] == "Background" && g.cells[i] == Cell::OPEN) g.cells[i] = Cell::INTERIOR;
            if (layer["name"] == "Ground") g.cells[i] = solid.count(gid - 1) ? Cell::SOLID : Cell::OTHER;
        }
    }
    return g;
}

struct Sampled {
    int solid = 0, open = 0;      // deep cells looked at
    int agree = 0;
};

// Looks at the middle pixel of every deep solid and deep open cell with the
// room drawn at `q` canvas px per map px, shifted by (ox, oy) for the padding.
Sampled Sample(const RoomGrid& g, const sf::Image& pic, double q, int ox, int oy) {
    Sampled s;
    sf::Color solidColour = sf::Color::Transparent;
    bool haveSolid = false;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            const bool deepSolid = g.Deep(x, y, Cell::SOLID), deepOpen = g.Deep(x, y, Cell::OPEN);
            if (!deepSolid && !deepOpen) continue;
            const int px = ox + static_cast<int>((x + 0.5) * kTile * q), py = oy + static_cast<int>((y + 0.5) * kTile * q);
            if (px < 0 || py < 0 || px >= static_cast<int>(pic.getSize().x) || py >= static_cast<int>(pic.getSize().y)) continue;
            const sf::Color c = pic.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py));
            if (deepSolid) {
                ++s.solid;
                if (!haveSolid && c.a == 255) { solidColour = c; haveSolid = true; }
                if (c.a == 255 && c == solidColour) ++s.agree;
            } else {
                ++s.open;
                if (c.a == 0) ++s.agree;
            }
        }
    return s;
}

class MinimapPicture : public ::testing::TestWithParam<int> {};

TEST_P(MinimapPicture, IsTheRoomsSilhouetteFromItsTiles) {
    const int room = GetParam();
    const json map = Load("Assets/Maps/Rooms/Room" + std::to_string(room) + ".json");
    sf::Image pic;
    ASSERT_TRUE(pic.loadFromFile("Assets/Sprites/Minimap/Rooms/MiniMapRoom" + std::to_string(room) + ".png"));
    const RoomGrid g = ReadGrid(map);
    const double q = std::min(kFitWidth / (g.w * kTile), kFitHeight / (g.h * kTile));
    const int bodyW = static_cast<int>(std::lround(g.w * kTile * q)), bodyH = static_cast<int>(std::lround(g.h * kTile * q));
    const int padW = static_cast<int>(pic.getSize().x) - bodyW, padH = static_cast<int>(pic.getSize().y) - bodyH;
    ASSERT_GE(padW, 0);
    ASSERT_GE(padH, 0);
    // a statue room is padded on one side of each axis: take the shift that fits
    Sampled best;
    double bestShare = -1;
    for (int ox : {0, padW})
        for (int oy : {0, padH}) {
            const Sampled s = Sample(g, pic, q, ox, oy);
            const double share = s.solid + s.open ? static_cast<double>(s.agree) / (s.solid + s.open) : 0;
            if (share > bestShare) { bestShare = share; best = s; }
        }
    ASSERT_GT(best.solid, 0);
    EXPECT_GE(bestShare, kMinAgreement) << best.agree << " of " << best.solid + best.open << " cells";
}

INSTANTIATE_TEST_SUITE_P(Rooms1To20, MinimapPicture, ::testing::Range(1, 21));

}  // namespace
