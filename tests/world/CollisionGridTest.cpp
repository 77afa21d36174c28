// The broad phase over a room's boxes: every box that meets a rectangle is
// among its candidates (checked against a scan of all boxes over many
// rectangles), in list order, and boxes that ride an elevator are offered
// wherever they have gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

#include "world/Room.hpp"

namespace {

world::CollisionBox Box(float x, float y, float w, float h) {
    world::CollisionBox box;
    box.shape.setPosition(x, y);
    box.shape.setSize({w, h});
    return box;
}

// A 60 x 20 tile room: a floor, scattered blocks, a box sticking out past the
// right edge (a door part), and an elevator box.
world::Room MakeRoom() {
    world::Room room;
    room.pixelWidth = static_cast<int>(60 * world::kTileWorldSize);
    room.pixelHeight = static_cast<int>(20 * world::kTileWorldSize);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0.f, static_cast<float>(room.pixelWidth));
    std::uniform_real_distribution<float> y(0.f, static_cast<float>(room.pixelHeight));
    std::uniform_real_distribution<float> size(20.f, 900.f);
    room.collisions.push_back(Box(0.f, static_cast<float>(room.pixelHeight) - 96.f, static_cast<float>(room.pixelWidth), 96.f));
    for (int i = 0; i < 300; ++i) room.collisions.push_back(Box(x(random), y(random), size(random), size(random)));
    room.collisions.push_back(Box(static_cast<float>(room.pixelWidth) - 20.f, 500.f, 200.f, 300.f));
    world::Elevator elevator;
    elevator.collisionIndices.push_back(static_cast<int>(room.collisions.size()));
    room.collisions.push_back(Box(1000.f, 1500.f, 288.f, 30.f));
    room.elevators.push_back(std::move(elevator));
    world::BuildCollisionGrid(room);
    return room;
}

TEST(CollisionGrid, OffersEveryBoxThatMeetsTheArea) {
    const world::Room room = MakeRoom();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(-500.f, static_cast<float>(room.pixelWidth) + 500.f);
    std::uniform_real_distribution<float> y(-500.f, static_cast<float>(room.pixelHeight) + 500.f);
    std::uniform_real_distribution<float> size(1.f, 700.f);
    std::vector<int> candidates;
    std::size_t offered = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const sf::FloatRect area{x(random), y(random), size(random), size(random)};
        candidates.clear();
        world::CollectCollisionCandidates(room, area, candidates);
        ASSERT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
        ASSERT_EQ(std::adjacent_find(candidates.begin(), candidates.end()), candidates.end()) << "a repeat";
        for (std::size_t i = 0; i < room.collisions.size(); ++i) {
            if (area.intersects(room.collisions[i].shape.getGlobalBounds())) {
                ASSERT_TRUE(std::binary_search(candidates.begin(), candidates.end(), static_cast<int>(i)))
                    << "box " << i << " meets the area at " << area.left << "," << area.top << " but is not offered";
            }
        }
        offered += candidates.size();
    }
    // a broad phase that offers everything would pass the above: it must narrow
    EXPECT_LT(offered / 2000, room.collisions.size() / 4);
}

TEST(CollisionGrid, ElevatorBoxesAreOfferedWhereverTheyRide) {
    world::Room room = MakeRoom();
    const int elevatorBox = room.elevators[0].collisionIndices[0];
    room.collisions[static_cast<std::size_t>(elevatorBox)].shape.setPosition(4000.f, 200.f);  // the cabin went up
    std::vector<int> candidates;
    world::CollectCollisionCandidates(room, {4010.f, 190.f, 50.f, 50.f}, candidates);
    EXPECT_TRUE(std::binary_search(candidates.begin(), candidates.end(), elevatorBox));
    candidates.clear();
    world::CollectCollisionCandidates(room, {10.f, 10.f, 5.f, 5.f}, candidates);
    EXPECT_TRUE(std::binary_search(candidates.begin(), candidates.end(), elevatorBox));
}

TEST(CollisionGrid, BoxesAddedAfterTheBuildAreAlwaysOffered) {
    world::Room room = MakeRoom();
    const int added = static_cast<int>(room.collisions.size());
    room.collisions.push_back(Box(3000.f, 600.f, 50.f, 50.f));
    std::vector<int> candidates;
    world::CollectCollisionCandidates(room, {3010.f, 610.f, 10.f, 10.f}, candidates);
    EXPECT_TRUE(std::binary_search(candidates.begin(), candidates.end(), added));
}

TEST(CollisionGrid, AnEmptyRoomOffersNothing) {
    world::Room room;
    world::BuildCollisionGrid(room);
    std::vector<int> candidates{42};
    world::CollectCollisionCandidates(room, {0.f, 0.f, 100.f, 100.f}, candidates);
    EXPECT_EQ(candidates, std::vector<int>{42}) << "appends, keeps what was there";
}

}  // namespace
