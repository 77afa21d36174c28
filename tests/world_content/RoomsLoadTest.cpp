// Every built room goes through the game's own map loader: it must load, print
// nothing but the loader's normal progress line, and come out with the pieces
// the world design promises (camera bounds, door arrivals, statues, chests).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "world/Camera.hpp"
#include "world/Room.hpp"
#include "world/RoomLoader.hpp"

namespace {

constexpr int kRoomCount = 23;
constexpr float kScale = 3.f;

class BuiltRooms : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { world::camera.view = sf::View({960.f, 540.f}, {1920.f, 1080.f}); }
    // The room record is dropped without DestroyRoom so that no elevator
    // state file is written into the build's save folder.
    void TearDown() override { world::room.reset(); }
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST_P(BuiltRooms, LoadsCleanlyWithItsPieces)
{
    const int n = GetParam();
    testing::internal::CaptureStdout();
    const bool loaded = world::LoadRoomMap(nullptr, "Assets/Maps/Rooms/Room" + std::to_string(n) + ".json", 32, kScale, n);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded) << printed;
    // the loader's normal progress lines (and room 12's elevator state file
    // trace); anything else is a complaint about the map
    const std::vector<std::string> normal = {"nb of collisions : ", "camera size : ", "Update loading screen !",
                                             "Path : Assets/Saves/Elevator/ElevatorRoom-", "Entered in file !",
                                             "Buffer : #", "Elevator ID : 0"};
    for (const std::string& line : Lines(printed)) {
        bool known = false;
        for (const std::string& prefix : normal) known = known || line.rfind(prefix, 0) == 0;
        EXPECT_TRUE(known) << "room " << n << " printed: " << line;
    }
    const world::Room& room = *world::room;
    EXPECT_EQ(room.biome, n <= 10 ? world::Biome::BIOME_FOREST : world::Biome::BIOME_CITY);
    EXPECT_EQ(room.bossRoom != 0, n == 14 || n == 23);
    ASSERT_TRUE(room.cameraContainer.has_value());
    EXPECT_GE(room.cameraContainer->getSize().x, 1920.f);
    EXPECT_GE(room.cameraContainer->getSize().y, 1080.f);
    EXPECT_FALSE(room.collisions.empty());
    EXPECT_FALSE(room.backgrounds.empty());
    EXPECT_FALSE(room.transitionDoors.empty());
    // each door's own arrival spawn links back to a door of this room
    for (const world::DoorSpawn& spawn : room.doorSpawns) {
        bool linked = false;
        for (const world::TransitionDoor& door : room.transitionDoors) linked = linked || door.id == spawn.linkedDoorId;
        EXPECT_TRUE(linked) << "room " << n << " spawn " << spawn.id;
    }
    for (const world::EnemySpawn& enemy : room.enemySpawns) {
        bool contained = false;
        for (const world::EnemyContainer& c : room.enemyContainers) contained = contained || c.id == enemy.containerId;
        EXPECT_TRUE(contained) << "room " << n << " enemy kind " << enemy.enemyKind;
    }
    const bool statueRoom = n == 2 || n == 4 || n == 13 || n == 16 || n == 21;
    if (n == 1 || statueRoom) {
        ASSERT_EQ(room.checkpointSpawns.size(), 1u) << "room " << n;
        EXPECT_EQ(room.checkpointSpawns[0].id, 0);
    } else {
        EXPECT_TRUE(room.checkpointSpawns.empty()) << "room " << n;
    }
    const bool chestRoom = n == 7 || n == 9 || n == 18;
    ASSERT_EQ(room.chestSpawns.size(), chestRoom ? 1u : 0u) << "room " << n;
    if (chestRoom) {
        EXPECT_EQ(room.chestSpawns[0].ability, n == 7 ? 0 : (n == 9 ? 1 : 2));
    }
    EXPECT_EQ(room.hasBlacksmith != 0, n == 13);
    EXPECT_EQ(room.elevators.size(), n == 12 ? 1u : 0u);
    EXPECT_EQ(room.doors.empty(), n != 14 && n != 23);
    EXPECT_FALSE(room.tileAnimations.empty()) << "room " << n << " has no animated tile";
}

INSTANTIATE_TEST_SUITE_P(AllRooms, BuiltRooms, ::testing::Range(1, kRoomCount + 1));

// The elevator of room 12 comes out with its stops, levers and cabin boxes
// where the world design put them: a long ride, the cabin resting on stop 0.
TEST(BuiltRoom12, ElevatorRide)
{
    world::camera.view = sf::View({960.f, 540.f}, {1920.f, 1080.f});
    testing::internal::CaptureStdout();
    ASSERT_TRUE(world::LoadRoomMap(nullptr, "Assets/Maps/Rooms/Room12.json", 32, kScale, 12));
    testing::internal::GetCapturedStdout();
    const world::Elevator& e = world::room->elevators.at(0);
    ASSERT_EQ(e.stops.size(), 2u);
    EXPECT_EQ(e.stops[0].id, 1);
    EXPECT_EQ(e.stops[1].id, 0);
    const float tiles = std::abs(e.stops[0].position.y - e.stops[1].position.y) / (32.f * kScale);
    EXPECT_GE(tiles, 63.f);
    EXPECT_EQ(e.levers.size(), 2u);
    EXPECT_EQ(e.collisionShapes.size(), 3u);
    // a state file left by a play session moves the cabin; without one it rests on stop 0
    if (!std::filesystem::exists("Assets/Saves/Elevator/ElevatorRoom-12.txt")) {
        EXPECT_EQ(e.sprite.getPosition(), e.stops[1].position);
    }
    world::room.reset();
}

}  // namespace
