// The built rooms' tiles as a player sees them up close: the ground's and
// the back wall's fill never show the same tile twice side by side (no
// one-tile repeat), the
// City's masonry blocks cut by a tile border keep one shade on both sides,
// and rock walled in by the back wall shows no speck of backdrop at its
// rounded corners.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Catalog.hpp"

namespace {

constexpr int kRooms = 23;
constexpr int kT = worldgen::kTileSize;

struct BuiltRoom {
    int w = 0, h = 0;
    std::vector<int> ground, wall;            // gids of the "Ground" and the first "Background" tile layer
    std::vector<std::vector<int>> tileLayers;  // every tile layer, drawing order
    sf::Image tiles;
    bool city = false;
};

BuiltRoom Load(int n) {
    BuiltRoom r;
    std::ifstream in(std::string(VK_BINARY_DIR) + "/Assets/Maps/Rooms/Room" + std::to_string(n) + ".json");
    const nlohmann::json map = nlohmann::json::parse(in);
    r.w = map["width"];
    r.h = map["height"];
    std::string tsx;
    for (const auto& p : map["properties"])
        if (p["name"] == "tsx name") tsx = p["value"];
    r.city = tsx != "Forest";
    EXPECT_TRUE(r.tiles.loadFromFile(std::string(VK_BINARY_DIR) + "/Assets/Maps/Tilesets/" + tsx + ".png"));
    for (const auto& layer : map["layers"]) {
        if (layer["type"] != "tilelayer") continue;
        std::vector<int> data = layer["data"].get<std::vector<int>>();
        if (layer["name"] == "Ground") r.ground = data;
        if (layer["name"] == "Background" && r.wall.empty()) r.wall = data;
        r.tileLayers.push_back(std::move(data));
    }
    return r;
}

template <class TileOf>
bool InMacros(int gid, int macros, TileOf tileOf) {
    const int id = gid - 1;
    for (int m = 0; m < macros; ++m)
        for (int dy = 0; dy < worldgen::kMacroSize; ++dy)
            for (int dx = 0; dx < worldgen::kMacroSize; ++dx)
                if (id == tileOf(m, dx, dy)) return true;
    return false;
}
bool IsMacroFill(int gid) { return InMacros(gid, worldgen::kGroundMacros, worldgen::GroundMacroTile); }
bool IsWallFill(int gid) { return InMacros(gid, worldgen::kWallMacros, worldgen::WallMacroTile); }

// Fill cells of one layer, and how many side-by-side pairs of them show the
// same tile (the first few named in `repeats`).
struct Repeats { int fills = 0, pairs = 0; std::vector<std::string> where; };
void CountRepeats(int room, const BuiltRoom& r, const std::vector<int>& layer, bool (*isFill)(int), Repeats& out) {
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const int gid = layer[static_cast<size_t>(y * r.w + x)];
            if (!isFill(gid)) continue;
            ++out.fills;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                if (x + dx >= r.w || y + dy >= r.h) continue;
                const int other = layer[static_cast<size_t>((y + dy) * r.w + x + dx)];
                if (!isFill(other)) continue;
                ++out.pairs;
                if (other == gid && out.where.size() < 5)
                    out.where.push_back("Room" + std::to_string(room) + " (" + std::to_string(x) + "," + std::to_string(y) + ")");
            }
        }
}

sf::Color TilePixel(const BuiltRoom& r, int gid, int x, int y) {
    const int id = gid - 1;
    return r.tiles.getPixel(static_cast<unsigned>((id % worldgen::kTilesetColumns) * kT + x),
                            static_cast<unsigned>((id / worldgen::kTilesetColumns) * kT + y));
}

TEST(TileSeams, FillNeverRepeatsATileSideBySide) {
    Repeats ground, wall;
    for (int n = 1; n <= kRooms; ++n) {
        const BuiltRoom r = Load(n);
        CountRepeats(n, r, r.ground, IsMacroFill, ground);
        CountRepeats(n, r, r.wall, IsWallFill, wall);
    }
    // the rooms are mostly rock and back wall: thousands of fill cells, so the test cannot pass on none
    EXPECT_GT(ground.pairs, 1000);
    EXPECT_GT(wall.pairs, 1000);
    EXPECT_TRUE(ground.where.empty()) << "same ground fill tile side by side at " << ::testing::PrintToString(ground.where);
    EXPECT_TRUE(wall.where.empty()) << "same back-wall fill tile side by side at " << ::testing::PrintToString(wall.where);
}

// An odd course's block that reaches over a tile's side: the mean colour of
// its half in the left tile against its half in the right one.
TEST(TileSeams, CityBlocksKeepTheirShadeAcrossTileBorders) {
    constexpr int kCourse = 8, kHalfBlock = 8, kTolerance = 10;  // px, px, per channel
    int compared = 0;
    std::vector<std::string> split;
    for (int n = 11; n <= kRooms; ++n) {
        const BuiltRoom r = Load(n);
        ASSERT_TRUE(r.city);
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x + 1 < r.w; ++x) {
                const int a = r.ground[static_cast<size_t>(y * r.w + x)], b = r.ground[static_cast<size_t>(y * r.w + x + 1)];
                if (!IsMacroFill(a) || !IsMacroFill(b)) continue;
                for (int course = 1; course < kT / kCourse; course += 2) {
                    long sum[2][3] = {};
                    for (int py = course * kCourse + 1; py < course * kCourse + kCourse - 2; ++py)
                        for (int px = 0; px < kHalfBlock - 1; ++px) {
                            const sf::Color left = TilePixel(r, a, kT - kHalfBlock + px, py), right = TilePixel(r, b, px, py);
                            sum[0][0] += left.r; sum[0][1] += left.g; sum[0][2] += left.b;
                            sum[1][0] += right.r; sum[1][1] += right.g; sum[1][2] += right.b;
                        }
                    const long count = (kCourse - 3) * (kHalfBlock - 1);
                    ++compared;
                    for (int ch = 0; ch < 3; ++ch)
                        if (std::abs(sum[0][ch] - sum[1][ch]) / count > kTolerance && split.size() < 5)
                            split.push_back("Room" + std::to_string(n) + " (" + std::to_string(x) + "," + std::to_string(y) + ") course " +
                                            std::to_string(course));
                }
            }
    }
    EXPECT_GT(compared, 1000);
    EXPECT_TRUE(split.empty()) << "a block changes shade at the tile border: " << ::testing::PrintToString(split);
}

TEST(TileSeams, RockWalledInByTheBackWallShowsNoBackdrop) {
    int walledCells = 0, seeThrough = 0;
    std::string first;
    for (int n = 1; n <= kRooms; ++n) {
        const BuiltRoom r = Load(n);
        auto solid = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= r.w || y >= r.h) return true;
            const int gid = r.ground[static_cast<size_t>(y * r.w + x)];
            return gid > 0 && worldgen::CollisionOf(gid - 1) == worldgen::TileCollision::SOLID;
        };
        auto walled = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= r.w || y >= r.h) return true;
            return solid(x, y) || r.wall[static_cast<size_t>(y * r.w + x)] > 0;
        };
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                if (!solid(x, y)) continue;
                bool inside = true, open = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        inside = inside && walled(x + dx, y + dy);
                        open = open || !solid(x + dx, y + dy);
                    }
                if (!inside || !open) continue;  // rock against the open air, or deep inside the rock
                ++walledCells;
                for (int py = 0; py < kT; ++py)
                    for (int px = 0; px < kT; ++px) {
                        bool covered = false;
                        for (const auto& layer : r.tileLayers) {
                            const int gid = layer[static_cast<size_t>(y * r.w + x)];
                            if (gid > 0 && TilePixel(r, gid, px, py).a > 0) { covered = true; break; }
                        }
                        if (!covered && seeThrough++ == 0)
                            first = "Room" + std::to_string(n) + " cell (" + std::to_string(x) + "," + std::to_string(y) + ")";
                    }
            }
    }
    EXPECT_GT(walledCells, 100);
    EXPECT_EQ(seeThrough, 0) << "first at " << first;
}

}  // namespace

namespace {

// Landmark blocks share their sheet with the tiles every room uses and with
// each other: one painted over another would show a torn picture in a room.
TEST(LandmarkBlocks, StayInsideTheirBandAndNeverOverlapInASheet) {
    const auto& list = worldgen::Landmarks();
    ASSERT_GE(list.size(), 2u);
    constexpr int kFirstLandmarkRow = 10;  // rows 0-9: the shared tiles
    for (const auto& l : list) {
        SCOPED_TRACE(l.name);
        EXPECT_GE(l.column, 0);
        EXPECT_GE(l.frames, 1);
        EXPECT_LE(l.column + l.w * l.frames, worldgen::kTilesetColumns);
        // above the macro bands (ground and back wall), or below them
        const int macrosEnd = worldgen::kWallMacroRow + worldgen::kMacroSize;
        const bool above = l.row >= kFirstLandmarkRow && l.row + l.h <= worldgen::kGroundMacroRow;
        const bool below = l.row >= macrosEnd && l.row + l.h <= worldgen::kTilesetRows;
        EXPECT_TRUE(above || below) << "rows " << l.row << ".." << l.row + l.h - 1;
        EXPECT_EQ(worldgen::FindLandmark(l.name), &l);
        for (int f = 0; f < l.frames; ++f)
            for (int dy = 0; dy < l.h; ++dy)
                for (int dx = 0; dx < l.w; ++dx) EXPECT_EQ(worldgen::CollisionOf(l.TileAt(dx, dy, f)), worldgen::TileCollision::NONE);
    }
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j) {
            const auto& a = list[i];
            const auto& b = list[j];
            if (a.city != b.city) continue;  // painted in different sheets
            const int aw = a.w * a.frames, bw = b.w * b.frames;  // every frame's picture
            const bool apart = a.column + aw <= b.column || b.column + bw <= a.column || a.row + a.h <= b.row || b.row + b.h <= a.row;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
    EXPECT_EQ(worldgen::FindLandmark("no such thing"), nullptr);
}

}  // namespace

namespace {

// An animated landmark (the waterfall) moves in the game: each tile of its
// first picture carries an animation through all its frames, and the frames
// are different pictures.
TEST(LandmarkBlocks, AnimatedOnesCarryTheirFramesAndMove) {
    int animated = 0;
    for (const auto& l : worldgen::Landmarks()) {
        if (l.frames < 2) continue;
        ++animated;
        SCOPED_TRACE(l.name);
        const std::string sheet = l.city ? "City" : "Forest";
        std::ifstream in(std::string(VK_BINARY_DIR) + "/Assets/Maps/Tilesets/Tileset-" + sheet + ".json");
        const nlohmann::json tileset = nlohmann::json::parse(in);
        sf::Image pixels;
        ASSERT_TRUE(pixels.loadFromFile(std::string(VK_BINARY_DIR) + "/Assets/Maps/Tilesets/" + sheet + ".png"));
        std::map<int, std::vector<int>> animations;
        for (const auto& tile : tileset["tiles"])
            if (tile.contains("animation"))
                for (const auto& frame : tile["animation"]) animations[tile["id"].get<int>()].push_back(frame["tileid"].get<int>());
        int moving = 0;
        for (int dy = 0; dy < l.h; ++dy)
            for (int dx = 0; dx < l.w; ++dx) {
                std::vector<int> expected;
                for (int f = 0; f < l.frames; ++f) expected.push_back(l.TileAt(dx, dy, f));
                EXPECT_EQ(animations[l.TileAt(dx, dy)], expected) << "tile " << dx << "," << dy;
                int differing = 0;
                for (int y = 0; y < kT; ++y)
                    for (int x = 0; x < kT; ++x) {
                        auto at = [&](int id) {
                            return pixels.getPixel(static_cast<unsigned>((id % worldgen::kTilesetColumns) * kT + x),
                                                   static_cast<unsigned>((id / worldgen::kTilesetColumns) * kT + y));
                        };
                        differing += at(l.TileAt(dx, dy, 0)) != at(l.TileAt(dx, dy, 1));
                    }
                moving += differing > 0;
            }
        // the water moves in (nearly) every tile of the fall
        EXPECT_GT(moving, l.w * l.h / 2);
    }
    EXPECT_GE(animated, 1);
}

}  // namespace
