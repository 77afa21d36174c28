// Every built room goes through the game's own map loader: it must load, print
// nothing but the loader's normal progress line, and come out with the pieces
// the world design promises (camera bounds, door arrivals, statues, chests).
// The loader writes room 12's elevator state file, so every test runs in a
// scratch Assets tree and the build's own saves stay untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/ScratchAssets.hpp"
#include "enemies/Enemies.hpp"
#include "enemies/Slime.hpp"
#include "world/Camera.hpp"
#include "world/ElevatorStates.hpp"
#include "world/Room.hpp"
#include "world/RoomLoader.hpp"

namespace {

constexpr int kRoomCount = 23;
constexpr float kScale = 3.f;

class BuiltRooms : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { world::camera.view = sf::View({960.f, 540.f}, {1920.f, 1080.f}); }
    // The room record is dropped without DestroyRoom: only the map loader is
    // under test, not the other modules' cleanup.
    void TearDown() override { world::room.reset(); }

    vktest::ScratchAssets scratch;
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
    vktest::ScratchAssets scratch;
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
    // no state file in the scratch saves: the cabin rests on stop 0
    EXPECT_EQ(e.sprite.getPosition(), e.stops[1].position);
    world::room.reset();
}

// Whether a room box other than the cabin's covers the point.
bool RoomFloorAt(const world::Room& room, const world::Elevator& cabin, float x, float y)
{
    for (std::size_t i = 0; i < room.collisions.size(); ++i) {
        bool own = false;
        for (int index : cabin.collisionIndices) own = own || index == static_cast<int>(i);
        if (!own && room.collisions[i].isActive && room.collisions[i].shape.getGlobalBounds().contains(x, y)) return true;
    }
    return false;
}

// The hero walks in and out of the cabin: wherever the cabin rests, its floor
// boxes are level with the room floor beside it, on the first visit (boxes
// where the map put them) and on later ones (boxes re-laid from the state file).
TEST(BuiltRoom12, CabinFloorIsFlushWithTheLandingAtEachStop)
{
    struct Case {
        const char* what;
        const char* stateFile;  // nullptr: first visit
        int stopId;
    };
    const Case cases[] = {
        {"first visit", nullptr, 0},
        {"later visit, cabin down", "#Elevator ID : 0\nPos ID : 0\n- Lever ID : 0\nLever is active : 1\n"
                                    "- Lever ID : 1\nLever is active : 1\n\n", 0},
        {"later visit, cabin up", "#Elevator ID : 0\nPos ID : 1\n- Lever ID : 0\nLever is active : 1\n"
                                  "- Lever ID : 1\nLever is active : 1\n\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vktest::ScratchAssets scratch;
        if (c.stateFile != nullptr) vktest::ScratchAssets::WriteFile(world::ElevatorStatePath(12), c.stateFile);
        world::camera.view = sf::View({960.f, 540.f}, {1920.f, 1080.f});
        testing::internal::CaptureStdout();
        ASSERT_TRUE(world::LoadRoomMap(nullptr, "Assets/Maps/Rooms/Room12.json", 32, kScale, 12));
        testing::internal::GetCapturedStdout();
        const world::Room& room = *world::room;
        const world::Elevator& e = room.elevators.at(0);
        sf::Vector2f stop{};
        for (const world::ElevatorStop& s : e.stops) {
            if (s.id == c.stopId) stop = s.position;
        }
        ASSERT_EQ(e.sprite.getPosition(), stop);
        ASSERT_EQ(e.collisionShapes.size(), 3u);
        const float floorTop = e.collisionShapes[0].getGlobalBounds().top;
        for (const sf::RectangleShape& box : e.collisionShapes) {
            EXPECT_EQ(box.getGlobalBounds().top, floorTop);
        }
        // the boxes lie inside the cabin picture, under its roof
        const sf::FloatRect picture = e.sprite.getGlobalBounds();
        EXPECT_GT(floorTop, picture.top);
        EXPECT_LT(floorTop, picture.top + picture.height);
        // a landing beside the cabin: room floor just under the cabin floor's
        // height, open air just above it (one side is enough: the top stop
        // has its landing on the right only)
        bool flush = false;
        for (float x : {picture.left - 1.f, picture.left + picture.width + 1.f}) {
            flush = flush || (RoomFloorAt(room, e, x, floorTop + 1.f) && !RoomFloorAt(room, e, x, floorTop - 1.f));
        }
        EXPECT_TRUE(flush) << "cabin floor at y " << floorTop << " at stop " << c.stopId;
        world::room.reset();
    }
}

// How far a freshly created Slime's first spit flies towards `target` before
// it bursts on a solid box (at most until it passes the target sideways).
float FirstSpitFlight(sf::Vector2f slimeFeet, int containerId, int biome, sf::Vector2f target)
{
    const int index = enemies::EnemyCount<enemies::Slime>();
    if (!enemies::AddEnemyFromSpawn(static_cast<int>(enemies::EnemyKind::SLIME), slimeFeet, containerId, biome)) return -1.f;
    enemies::Slime& slime = enemies::EnemyAt<enemies::Slime>(index);
    constexpr float kDt = 1.f / 60.f;
    constexpr int kFrames = 600;
    bool fired = false;
    sf::Vector2f from;
    for (int frame = 0; frame < kFrames; ++frame) {
        enemies::UpdateEnemy(slime, kDt, target);
        if (slime.projectiles.items.empty()) continue;
        const enemies::Projectile& spit = slime.projectiles.items.front();
        const sf::Vector2f at = spit.sprite.getPosition();
        if (!fired) {
            fired = true;
            from = at;
        }
        const bool passed = (from.x - target.x) * (at.x - target.x) <= 0.f;
        if (spit.isSpent || passed) return std::hypot(at.x - from.x, at.y - from.y);
    }
    return fired ? 1e9f : -1.f;
}

// The game's own Slime in room 11: at the lip of the balcony (where the Slime
// used to stand) its spit at a hero in the street bursts on the balcony at
// once; the Slime down in the street reaches the same hero.
TEST(BuiltRoom11, TheStreetSlimeReachesTheHeroTheBalconySlimeDidNot)
{
    vktest::ScratchAssets scratch;
    world::camera.view = sf::View({960.f, 540.f}, {1920.f, 1080.f});
    testing::internal::CaptureStdout();
    ASSERT_TRUE(world::LoadRoomMap(nullptr, "Assets/Maps/Rooms/Room11.json", 32, kScale, 11));
    enemies::LoadEnemyAssets();
    testing::internal::GetCapturedStdout();
    const world::EnemySpawn* street = nullptr;
    for (const world::EnemySpawn& spawn : world::room->enemySpawns) {
        if (spawn.enemyKind == static_cast<int>(enemies::EnemyKind::SLIME)) street = &spawn;
    }
    ASSERT_NE(street, nullptr);
    constexpr float kTile = 32.f * kScale;
    const int biome = static_cast<int>(world::room->biome);
    // the hero in the street, six tiles left of the balcony (feet on row 10)
    const sf::Vector2f hero{26.5f * kTile, 10.f * kTile - 90.f};
    // the balcony: row 6, columns 30 .. 35; the lip's Slime body (84 px) ends at its edge
    const float lip = FirstSpitFlight({30.f * kTile + 42.f, 6.f * kTile}, street->containerId, biome, hero);
    const float down = FirstSpitFlight(street->position, street->containerId, biome, hero);
    ASSERT_GE(lip, 0.f) << "the balcony Slime never spat";
    ASSERT_GE(down, 0.f) << "the street Slime never spat";
    EXPECT_LT(lip, kTile) << "the model of the fault: the spit bursts on the lip";
    EXPECT_GT(down, 4.f * kTile) << "the street Slime's spit stops short of the hero";
    enemies::ClearEnemies();
    world::room.reset();
}

}  // namespace
