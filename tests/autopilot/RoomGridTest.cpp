// The autopilot's planner on small drawn rooms: which moves it finds for the
// hero it owns (walk, jump, dash, running leap, drop), and where it finds no
// way at all, so a run never throws the hero into a pit it cannot cross.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/autopilot/RoomGrid.hpp"
#include "player/Player.hpp"
#include "world/Room.hpp"

namespace {

using autopilot::Abilities;
using autopilot::Cell;
using autopilot::Leg;
using autopilot::Move;
using autopilot::RoomGrid;

// A room from rows of cells: '#' solid, '=' one-way platform (its top edge),
// '^' a death zone, anything else air. One character is one 32 px tile (96
// world px at the room's scale).
world::Room Draw(const std::vector<std::string>& rows) {
    world::Room room;
    const float tile = static_cast<float>(room.tileSize) * room.scale;
    room.pixelWidth = static_cast<int>(rows.front().size() * static_cast<std::size_t>(tile));
    room.pixelHeight = static_cast<int>(rows.size() * static_cast<std::size_t>(tile));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            const sf::Vector2f at{static_cast<float>(c) * tile, static_cast<float>(r) * tile};
            if (ch == '#' || ch == '=') {
                world::CollisionBox box;
                box.kind = ch == '#' ? world::kCollisionSolid : world::kCollisionOneWay;
                box.shape.setSize({tile, ch == '#' ? tile : tile / 4.f});
                box.shape.setPosition(at);
                room.collisions.push_back(box);
            } else if (ch == '^') {
                world::Trigger zone;
                zone.name = "DeathZone";
                zone.shape.setSize({tile, tile});
                zone.shape.setPosition(at);
                room.triggers.push_back(zone);
            }
        }
    return room;
}

// The goal: the body-sized box over cell (c, r).
sf::FloatRect Over(const RoomGrid& grid, Cell cell) {
    const sf::Vector2f feet = grid.FeetOf(cell);
    return {feet.x - grid.Tile() / 4.f, feet.y - grid.Tile(), grid.Tile() / 2.f, grid.Tile() / 2.f};
}

bool Has(const std::vector<Leg>& path, Move move) {
    for (const Leg& leg : path)
        if (leg.move == move) return true;
    return false;
}

// Two thorn pits under a tunnel two tiles high: no room to jump.
const std::vector<std::string> kTunnel = {
    "##############",
    "#............#",
    "#............#",
    "####..####...#",
    "####^^####...#",
    "##############",
};

TEST(RoomGridPlan, ThornPitUnderALowCeilingNeedsTheDash) {
    const world::Room room = Draw(kTunnel);
    const RoomGrid walker(room, {});
    const Cell start{1, 2}, far{8, 2};
    EXPECT_FALSE(walker.Path(start, Over(walker, far)).has_value()) << "a jump under a 2-tile ceiling cannot clear 2 tiles";

    const RoomGrid dasher(room, {.dash = true});
    const auto path = dasher.Path(start, Over(dasher, far));
    ASSERT_TRUE(path.has_value());
    ASSERT_TRUE(Has(*path, Move::DASH));
    for (const Leg& leg : *path)
        if (leg.move == Move::DASH) {
            EXPECT_EQ(leg.from, (Cell{3, 2})) << "the dash leaves from the pit's lip";
            EXPECT_EQ(leg.to, (Cell{6, 2}));
        }
    // walking never steps into the pit's cells
    for (const Leg& leg : *path) {
        EXPECT_FALSE(leg.to.c == 4 || leg.to.c == 5) << leg.to.c;
    }
}

// A ten-tile thorn ravine in the open, with a long road behind its lip.
const std::vector<std::string> kRavine = {
    "...........................",
    "...........................",
    "...........................",
    "...........................",
    "...........................",
    "#######..........##########",
    "#######^^^^^^^^^^##########",
    "###########################",
};

TEST(RoomGridPlan, TenTileRavineNeedsARunningLeapWithARunUp) {
    const world::Room room = Draw(kRavine);
    const Cell start{1, 4}, far{22, 4};
    const RoomGrid dasher(room, {.dash = true});
    EXPECT_FALSE(dasher.Path(start, Over(dasher, far)).has_value()) << "neither a jump nor a dash crosses 10 tiles";

    const RoomGrid runner(room, {.dash = true, .run = true});
    const auto path = runner.Path(start, Over(runner, far));
    ASSERT_TRUE(path.has_value());
    ASSERT_TRUE(Has(*path, Move::RUN_JUMP));
    for (const Leg& leg : *path)
        if (leg.move == Move::RUN_JUMP) {
            EXPECT_EQ(leg.from, (Cell{6, 4})) << "the leap leaves from the lip";
        }

    // the same ravine with a wall three tiles behind the lip: no room to get up to speed
    std::vector<std::string> cramped = kRavine;
    for (int r = 0; r < 5; ++r) cramped[static_cast<std::size_t>(r)][3] = '#';
    const world::Room shortRoad = Draw(cramped);
    const RoomGrid hemmed(shortRoad, {.dash = true, .run = true});
    EXPECT_FALSE(hemmed.Path({5, 4}, Over(hemmed, far)).has_value());
}

TEST(RoomGridPlan, ClimbsWhatAJumpReachesAndDropsThroughPlatforms) {
    // a cliff three tiles up is a jump; four tiles up is out of reach
    const world::Room three = Draw({
        "........",
        "........",
        "........",
        "....####",
        "....####",
        "....####",
        "########",
    });
    const RoomGrid low(three, {});
    const auto up3 = low.Path({1, 5}, Over(low, {6, 2}));
    ASSERT_TRUE(up3.has_value());
    EXPECT_TRUE(Has(*up3, Move::JUMP));
    const world::Room four = Draw({
        "........",
        "........",
        "....####",
        "....####",
        "....####",
        "....####",
        "########",
    });
    const RoomGrid high(four, {.dash = true, .run = true});
    EXPECT_FALSE(high.Path({1, 5}, Over(high, {6, 1})).has_value()) << "no ability climbs four tiles";

    const world::Room shelf = Draw({
        "........",
        "...===..",
        "........",
        "........",
        "########",
    });
    const RoomGrid platforms(shelf, {});
    const auto down = platforms.Path({4, 0}, Over(platforms, {4, 3}));
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->front().move, Move::DROP) << "DOWN + JUMP is the way down through a platform";
}

TEST(RoomGridLeaps, FollowTheHerosReach) {
    const player::PlayerTuning tuning{};
    const float walk = tuning.moveSpeed / 60.f, run = player::kRunSpeedFactor * walk;
    const float tile = 96.f;
    // with the sky open: a jump rises three tiles, not four
    EXPECT_GT(RoomGrid::LeapLength(autopilot::kJumpRise, 3, walk), 0.f);
    EXPECT_EQ(RoomGrid::LeapLength(autopilot::kJumpRise, 4, walk), 0.f);
    // a level walking jump clears 7 tiles but not 8; a running one 12 but not 13
    EXPECT_GT(RoomGrid::LeapLength(autopilot::kJumpRise, 0, walk), 7.f * tile);
    EXPECT_LT(RoomGrid::LeapLength(autopilot::kJumpRise, 0, walk), 8.f * tile);
    EXPECT_GT(RoomGrid::LeapLength(autopilot::kJumpRise, 0, run), 12.f * tile);
    EXPECT_LT(RoomGrid::LeapLength(autopilot::kJumpRise, 0, run), 13.f * tile);
    // a low ceiling cuts the leap short, and under no headroom there is no rise at all
    EXPECT_LT(RoomGrid::LeapLength(1, 0, walk), RoomGrid::LeapLength(autopilot::kJumpRise, 0, walk));
    EXPECT_EQ(RoomGrid::LeapLength(0, 1, walk), 0.f);
    // coming down further lasts longer
    EXPECT_GT(RoomGrid::LeapLength(autopilot::kJumpRise, -2, walk), RoomGrid::LeapLength(autopilot::kJumpRise, 0, walk));
}

}  // namespace
