// The planner's cloud legs on drawn walls: a sheer wall a jump cannot climb
// is climbed with the cloud (a jump, a cloud at its top, a second jump), a
// wall a plain jump climbs is climbed without it, one taller than two jumps
// is not climbed at all, and no cloud is planned where the first jump has no
// room overhead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/autopilot/RoomGrid.hpp"
#include "world/Room.hpp"

namespace {

using autopilot::Abilities;
using autopilot::Cell;
using autopilot::Leg;
using autopilot::Move;
using autopilot::RoomGrid;

constexpr int kWidth = 10;     // cells
constexpr int kWallLeft = 6;   // the wall fills columns 6..8
constexpr int kRoofTop = 4;    // air rows over the wall's top (its top row is 4)

// A room with a floor and, on its right, a sheer wall `height` cells tall
// whose top is open; with `roof`, a ceiling over the floor left of the wall,
// two cells above it.
world::Room Wall(int height, bool roof = false) {
    std::vector<std::string> rows;
    rows.push_back(std::string(kWidth, '#'));
    for (int r = 1; r < kRoofTop; ++r) rows.push_back("#........#");
    for (int r = 0; r < height; ++r) rows.push_back("#.....####");
    rows.push_back(std::string(kWidth, '#'));
    if (roof) rows[rows.size() - 4] = std::string(kWidth, '#');  // a tunnel two cells tall along the floor
    world::Room room;
    const float tile = static_cast<float>(room.tileSize) * room.scale;
    room.pixelWidth = static_cast<int>(kWidth * tile);
    room.pixelHeight = static_cast<int>(static_cast<float>(rows.size()) * tile);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == '#') {
                world::CollisionBox box;
                box.kind = world::kCollisionSolid;
                box.shape.setSize({tile, tile});
                box.shape.setPosition(static_cast<float>(c) * tile, static_cast<float>(r) * tile);
                room.collisions.push_back(box);
            }
    return room;
}

Cell FloorCell(int height) { return {2, kRoofTop + height - 1}; }  // feet on the floor, left of the wall
Cell TopCell() { return {kWallLeft + 1, kRoofTop - 1}; }           // feet on the wall's top

sf::FloatRect Over(const RoomGrid& grid, Cell cell) {
    const sf::Vector2f feet = grid.FeetOf(cell);
    return {feet.x - grid.Tile() / 4.f, feet.y - grid.Tile(), grid.Tile() / 2.f, grid.Tile() / 2.f};
}

int Count(const std::vector<Leg>& legs, Move move) {
    int n = 0;
    for (const Leg& leg : legs) n += leg.move == move ? 1 : 0;
    return n;
}

const Abilities kBeforeTheCloud{.dash = true, .run = true};
const Abilities kWithTheCloud{.dash = true, .run = true, .cloud = true};

TEST(CloudLegs, AFiveTileWallNeedsTheCloudAndTakesOneCloudJump) {
    const world::Room room = Wall(5);
    const RoomGrid before(room, kBeforeTheCloud);
    EXPECT_FALSE(before.Path(FloorCell(5), Over(before, TopCell())).has_value())
        << "no jump climbs five tiles";
    const RoomGrid with(room, kWithTheCloud);
    const auto path = with.Path(FloorCell(5), Over(with, TopCell()));
    ASSERT_TRUE(path.has_value());
    ASSERT_EQ(Count(*path, Move::CLOUD_JUMP), 1);
    for (const Leg& leg : *path)
        if (leg.move == Move::CLOUD_JUMP) {
            EXPECT_EQ(leg.from.r - leg.to.r, 5) << "from the floor to the wall's top in one leg";
            EXPECT_GE(leg.to.c, kWallLeft);
            EXPECT_LE(leg.to.c - leg.from.c, 4) << "the second jump carries it at most four cells across";
        }
}

TEST(CloudLegs, WallsByHeight) {
    struct Case {
        int height;
        bool climbed;    // with the cloud
        int cloudJumps;  // on the way
    } const cases[] = {
        {3, true, 0},   // a plain jump: the cloud is not spent
        {4, true, 1},
        {6, true, 1},   // two full jumps: 6.4 tiles
        {7, false, 0},  // beyond two jumps
    };
    for (const Case& c : cases) {
        const world::Room room = Wall(c.height);
        const RoomGrid grid(room, kWithTheCloud);
        const auto path = grid.Path(FloorCell(c.height), Over(grid, TopCell()));
        EXPECT_EQ(path.has_value(), c.climbed) << "a wall " << c.height << " tiles tall";
        if (path) {
            EXPECT_EQ(Count(*path, Move::CLOUD_JUMP), c.cloudJumps) << "a wall " << c.height << " tiles tall";
        }
    }
}

TEST(CloudLegs, NoCloudUnderARoof) {
    // the first jump goes straight up three cells: a roof two cells over the floor stops it
    const world::Room open = Wall(5), roofed = Wall(5, true);
    const RoomGrid openGrid(open, kWithTheCloud), roofedGrid(roofed, kWithTheCloud);
    for (int c = 1; c < kWallLeft; ++c) {
        const Cell at{c, FloorCell(5).r};
        EXPECT_EQ(Count(roofedGrid.MovesFrom(at), Move::CLOUD_JUMP), 0) << "column " << c;
    }
    int openClouds = 0;
    for (int c = 1; c < kWallLeft; ++c) openClouds += Count(openGrid.MovesFrom({c, FloorCell(5).r}), Move::CLOUD_JUMP);
    EXPECT_GT(openClouds, 0) << "the same floor without the roof has cloud legs";
}

}  // namespace
