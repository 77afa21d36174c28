// The map loader and the object-group rules, on the hand-written fixture maps.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include <cctype>

#include <filesystem>

#include "WorldFixture.hpp"
#include "world/Camera.hpp"
#include "world/ElevatorStates.hpp"
#include "world/Room.hpp"
#include "world/RoomLoader.hpp"
#include "world/TiledJson.hpp"

namespace {

// Loads small fixture maps into the global world::room and checks the result, from sizes, tiles
// and collision boxes to triggers, doors, elevators and animations. The room tests go through the
// fixture's Load, which runs world::LoadRoomMap on a file in a test asset tree, and then read
// world::room. Broken maps are written into that tree and must leave the room empty and print a
// message naming the file. The reader tests skip the disk and hand JSON text to
// world::tiled::ParseMap and ParseTileset, which give a value or an error text. Room positions are
// scaled by this factor, so one 32 px cell covers 96 units.
constexpr float kS = 3.f;  // room scale

// Room and camera are globals that outlive a test, so the fixture sets a known view before each
// one and empties the room after it. Tests assert that Load succeeded before they dereference
// world::room, because a refused load leaves the optional empty.
class RoomLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        worldtest::PrepareAssetTree();
        world::camera.view = sf::View({960.f, 540.f}, {1920.f, 1080.f});
    }
    void TearDown() override
    {
        world::room.reset();  // no state file written for the test rooms
        // The asset root is cleared before the tree is deleted, so no later test starts with a
        // root that names a missing folder.
        world::assetRoot.clear();
        worldtest::RemoveAssetTree();
    }
    // The number serves twice, as part of the file name and as the room id, so Load(901) reads
    // Room901.json and the room must then report 901. The result is in world::room; the return
    // value says whether there is one.
    static bool Load(int number)
    {
        return world::LoadRoomMap(nullptr, "Assets/Maps/Rooms/Room" + std::to_string(number) + ".json", 32, kS,
                                  number);
    }
    static sf::FloatRect Box(const sf::RectangleShape& shape) { return shape.getGlobalBounds(); }
    // Built from position and size rather than getGlobalBounds, which would also take in an
    // outline or a transform of the shape. The expected numbers are therefore the plain box
    // itself.
    static sf::FloatRect Rect(const sf::RectangleShape& shape) { return {shape.getPosition(), shape.getSize()}; }
};

TEST_F(RoomLoad, MapFieldsTilesetAndSizes)
{
    ASSERT_TRUE(Load(901));
    const world::Room& room = *world::room;
    EXPECT_EQ(room.roomId, 901);
    // The map is 5 x 4 cells, so the room is 5 x 32 x 3 = 480 wide and 4 x 32 x 3 = 384 high,
    // already scaled.
    EXPECT_EQ(room.pixelWidth, 5 * 32 * 3);
    EXPECT_EQ(room.pixelHeight, 4 * 32 * 3);
    EXPECT_EQ(room.bossRoom, 0);
    EXPECT_EQ(room.tilesetName, "Test");
    ASSERT_TRUE(room.tilesetTexture);
    EXPECT_EQ(room.updateRange, 1440.f);
    // Every top-level layer in map order, including the object layers.
    std::vector<std::string> names;
    for (const world::RoomLayer& layer : room.layers) {
        names.push_back(layer.name);
    }
    // "Background" stands in the list twice, so a name does not identify a layer. The tests below
    // use indices for this reason: 1 is "Main" and 2 is "Trigger", and a layer added in front of
    // them would shift both.
    EXPECT_EQ(names, (std::vector<std::string>{"Background", "Main", "Trigger", "Player", "TransitionDoor",
                                               "Door group", "Enemies", "DeathZone", "CameraContainer",
                                               "Background", "Pnj", "Chest", "Elevator group", "Misc",
                                               "Foreground"}));
}

TEST_F(RoomLoad, TilesCutFromTheTilesetAndBeyondItStayEmpty)
{
    ASSERT_TRUE(Load(901));
    const world::RoomLayer& main = world::room->layers[1];
    // 99 is beyond the 20-tile set: skipped; the other 8 non-zero cells stay.
    ASSERT_EQ(main.tiles.size(), 9u);
    // Row-major order: (1,1) number 3, then (0,2), (1,2), (3,2), then row 3.
    EXPECT_EQ(main.tiles[0].position, sf::Vector2f(96.f, 96.f));
    // Map cells number tiles from 1, since 0 means an empty cell, while tileId counts from 0: cell
    // number 3 becomes id 2.
    EXPECT_EQ(main.tiles[0].tileId, 2);
    // Tile number 11 shows the first tile of the second row of a 320 px wide picture.
    EXPECT_EQ(main.tiles[3].tileId, 10);
    // A 320 px wide picture holds 10 tiles of 32 px per row, so id 10 falls on column 10 % 10 = 0
    // and row 10 / 10 = 1, which gives the cut at (0, 32).
    EXPECT_EQ(main.tiles[3].textureRect, sf::IntRect(0, 32, 32, 32));
    EXPECT_EQ(main.tiles[4].textureRect, sf::IntRect(0, 0, 32, 32));
    // The vertices carry the same cut, scaled x 3.
    const world::RoomTile& tile = main.tiles[3];
    // A tile does not own its vertices; it keeps the index of its chunk and of its first vertex
    // there. That vertex is the top left corner and the one two further on is the opposite corner,
    // so the cell (3, 2) runs from (288, 192) to (384, 288). Texture coordinates stay in picture
    // pixels and are not scaled.
    const sf::VertexArray& vertices = main.chunks[static_cast<std::size_t>(tile.chunk)].vertices;
    EXPECT_EQ(vertices[static_cast<std::size_t>(tile.vertex)].position, sf::Vector2f(3 * 96.f, 2 * 96.f));
    EXPECT_EQ(vertices[static_cast<std::size_t>(tile.vertex)].texCoords, sf::Vector2f(0.f, 32.f));
    EXPECT_EQ(vertices[static_cast<std::size_t>(tile.vertex) + 2].position, sf::Vector2f(4 * 96.f, 3 * 96.f));
    // Object layers have no tiles.
    EXPECT_TRUE(world::room->layers[2].tiles.empty());
}

// Elevators and doors refer to their boxes by index into this one list, so the order is part of
// the contract. Tile boxes take 0 to 7, the cabin's three boxes 8 to 10 and the two door parts 11
// and 12, 13 in all.
TEST_F(RoomLoad, CollisionListIsTilesThenElevatorsThenDoors)
{
    ASSERT_TRUE(Load(901));
    const auto& boxes = world::room->collisions;
    ASSERT_EQ(boxes.size(), 1u + 2u + 5u + 3u + 2u);
    // The "Background" tile layer's solid tile comes first: collisions are built in any tile layer.
    EXPECT_EQ(Rect(boxes[0].shape), sf::FloatRect(4 * 96.f, 0.f, 96.f, 96.f));
    // One-way platforms keep the first property of their collision object as kind.
    EXPECT_EQ(boxes[1].kind, world::kCollisionOneWay);
    // The box follows the collision object drawn in the tileset, not the whole tile: it is 24
    // high, 8 px x 3, at the top of a 96 high cell.
    EXPECT_EQ(Rect(boxes[1].shape), sf::FloatRect(0.f, 2 * 96.f, 96.f, 24.f));
    EXPECT_EQ(boxes[3].kind, world::kCollisionSolid);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(boxes[i].isActive);
    }
    // Elevator boxes: one per cabin tile, at the tile's place in the map, kind 0, active.
    for (std::size_t k = 0; k < 3; ++k) {
        // The cabin tiles lie in the row that starts at 64 px, and their box starts 5 px lower:
        // (64 + 5) x 3 = 207. With a height of 27 x 3 = 81 it ends at 288, the lower edge of that
        // row.
        EXPECT_EQ(Rect(boxes[8 + k].shape), sf::FloatRect(k * 96.f, (64 + 5) * kS, 96.f, 27 * kS));
        EXPECT_EQ(boxes[8 + k].kind, world::kCollisionSolid);
    }
    EXPECT_EQ(world::room->elevators[0].collisionIndices, (std::vector<int>{8, 9, 10}));
    // Door parts last, active as their "isClosed".
    const world::Door& door = world::room->doors[0];
    EXPECT_EQ(door.parts[0].collisionIndex, 11);
    EXPECT_EQ(door.parts[1].collisionIndex, 12);
    // An open part keeps its box in the list and just has it switched off. Leaving it out would
    // shift the indices held by the parts after it.
    EXPECT_FALSE(boxes[11].isActive);
    EXPECT_TRUE(boxes[12].isActive);
    EXPECT_EQ(Rect(boxes[12].shape), sf::FloatRect(80 * kS, 10 * kS, 20 * kS, 60 * kS));
}

TEST_F(RoomLoad, TriggersPlayerSpawnsAndTransitionDoors)
{
    ASSERT_TRUE(Load(901));
    const world::Room& room = *world::room;
    ASSERT_EQ(room.triggers.size(), 3u);
    EXPECT_EQ(room.triggers[0].name, "DeathZone");
    EXPECT_EQ(room.triggers[0].value, 0);  // no property
    EXPECT_EQ(Rect(room.triggers[0].shape), sf::FloatRect(300.f, 0.f, 90.f, 60.f));
    EXPECT_EQ(room.triggers[1].value, 4);
    // First property in file order (a bool) wins; a point gives a 0-size box.
    EXPECT_EQ(room.triggers[2].value, 1);
    EXPECT_EQ(room.triggers[2].shape.getSize(), sf::Vector2f(0.f, 0.f));

    // The rectangle named "PlayerDoorSpawn" adds nothing.
    ASSERT_EQ(room.doorSpawns.size(), 1u);
    // The door crossing in the game scene test ends on this spawn: its hero comes to rest at x 60
    // in room 901.
    EXPECT_EQ(room.doorSpawns[0].position, sf::Vector2f(60.f, 288.f));
    EXPECT_EQ(room.doorSpawns[0].id, 1);
    EXPECT_EQ(room.doorSpawns[0].linkedDoorId, 1);
    ASSERT_EQ(room.checkpointSpawns.size(), 2u);
    EXPECT_EQ(room.checkpointSpawns[0].id, 1);
    EXPECT_EQ(room.checkpointSpawns[1].id, 0);  // no property: 0
    // The lookup returns a pointer, so the test must stop here on null before the next line reads
    // through it.
    ASSERT_NE(world::FindCheckpointSpawn(room, 0), nullptr);
    EXPECT_EQ(world::FindCheckpointSpawn(room, 0)->position, sf::Vector2f(180.f, 288.f));

    ASSERT_EQ(room.transitionDoors.size(), 2u);
    const world::TransitionDoor& door = room.transitionDoors[0];
    EXPECT_EQ(door.targetedRoom, 902);
    EXPECT_EQ(door.targetedDoorId, 2);
    EXPECT_EQ(door.id, 1);
    EXPECT_EQ(door.cameraTransition, "Right");
    // A text where a number is expected reads as 0; a missing text is empty.
    EXPECT_EQ(room.transitionDoors[1].targetedRoom, 0);
    EXPECT_EQ(room.transitionDoors[1].cameraTransition, "");
}

TEST_F(RoomLoad, DoorsEnemiesZonesContainerChestsAndBlacksmith)
{
    ASSERT_TRUE(Load(901));
    const world::Room& room = *world::room;
    ASSERT_EQ(room.doors.size(), 1u);
    const world::Door& door = room.doors[0];
    EXPECT_EQ(door.enemyToKill, 2);
    EXPECT_EQ(door.id, 4);
    EXPECT_FALSE(door.isOpen);
    EXPECT_FALSE(door.isLocked);
    ASSERT_EQ(door.parts.size(), 2u);
    EXPECT_EQ(door.parts[0].position, sf::Vector2f(150.f, 30.f));
    EXPECT_FALSE(door.parts[0].isClosed);
    EXPECT_TRUE(door.parts[1].isClosed);

    // Only the point named "EnemySpawn" spawns; the one in "Misc" is ignored.
    ASSERT_EQ(room.enemySpawns.size(), 1u);
    // The spawn's containerId of 1 matches the id of the one enemy container checked below; the
    // two lists are tied together by that number.
    EXPECT_EQ(room.enemySpawns[0].enemyKind, 3);
    EXPECT_EQ(room.enemySpawns[0].containerId, 1);
    EXPECT_EQ(room.enemySpawns[0].position, sf::Vector2f(300.f, 288.f));
    ASSERT_EQ(room.enemyContainers.size(), 1u);
    EXPECT_EQ(room.enemyContainers[0].id, 1);

    ASSERT_EQ(room.deathZoneShapes.size(), 1u);
    // The second "CameraContainer" object is the container.
    ASSERT_TRUE(room.cameraContainer.has_value());
    // The container comes from its own map object and not from the map's size: 3840 x 2160 here,
    // although the tiles cover just 480 x 384.
    EXPECT_EQ(Rect(*room.cameraContainer), sf::FloatRect(0.f, 0.f, 3840.f, 2160.f));

    ASSERT_EQ(room.chestSpawns.size(), 1u);
    EXPECT_EQ(room.chestSpawns[0].ability, 2);
    EXPECT_TRUE(room.chestSpawns[0].isRight);
    // An empty "Pnj" layer still makes a blacksmith room, with him at (0, 0).
    EXPECT_TRUE(room.hasBlacksmith);
    EXPECT_EQ(room.blacksmithPosition, sf::Vector2f(0.f, 0.f));
}

TEST_F(RoomLoad, BackgroundsDriftByOneMinusTheParallaxFactor)
{
    ASSERT_TRUE(Load(901));
    const auto& backgrounds = world::room->backgrounds;
    // The child without an image is skipped; a missing picture keeps its slot, bare.
    ASSERT_EQ(backgrounds.size(), 4u);
    const world::Background& far = backgrounds[0];
    EXPECT_FLOAT_EQ(far.driftX, 0.5f);
    EXPECT_FLOAT_EQ(far.driftY, 0.75f);
    EXPECT_TRUE(far.loopX);
    EXPECT_EQ(far.sprite.getPosition(), sf::Vector2f(30.f, -60.f));
    EXPECT_EQ(far.sprite.getTextureRect(), sf::IntRect(0, 0, 400, 50));  // four pictures side by side
    // The repeated cut is 400 px wide before scaling, so the sprite covers 400 x 3 = 1200 units.
    EXPECT_EQ(far.sprite.getGlobalBounds().width, 1200.f);
    // Missing parallax means factor 1: no drift. LoopY stacks mirrored copies.
    const world::Background& near = backgrounds[1];
    EXPECT_EQ(near.driftX, 0.f);
    EXPECT_EQ(near.driftY, 0.f);
    // In SFML a negative height in the texture rectangle draws the picture upside down, which is
    // why the stacked 200 px appear here as -200.
    EXPECT_EQ(near.sprite.getTextureRect(), sf::IntRect(0, 0, 100, -200));
    EXPECT_EQ(backgrounds[2].sprite.getTexture(), nullptr);
    // The factor 0.8 has no exact float form, so 1 minus it is only close to 0.2 and an exact
    // comparison could fail.
    EXPECT_NEAR(backgrounds[3].driftX, 0.2f, 1e-6f);
}

// The first stop in the list has id 1, yet the cabin must start on the stop with id 0. Taking the
// first list entry as the start would put it in the wrong place.
TEST_F(RoomLoad, ElevatorCabinMergedAndPlacedOnStopZero)
{
    ASSERT_TRUE(Load(901));
    ASSERT_EQ(world::room->elevators.size(), 1u);
    const world::Elevator& elevator = world::room->elevators[0];
    EXPECT_EQ(elevator.id, 5);
    ASSERT_EQ(elevator.stops.size(), 2u);
    EXPECT_EQ(elevator.stops[0].id, 1);
    EXPECT_EQ(elevator.triggerValue, 7);
    ASSERT_EQ(elevator.levers.size(), 2u);
    EXPECT_EQ(elevator.levers[0].id, 1);
    EXPECT_TRUE(elevator.levers[0].isActive);
    EXPECT_EQ(elevator.levers[0].zoneValue, 3);
    EXPECT_FALSE(elevator.levers[1].isActive);
    // Three tiles, one picture of 3 x 96 by 96, bottom centre on the stop with id 0.
    ASSERT_NE(elevator.sprite.getTexture(), nullptr);
    EXPECT_EQ(elevator.sprite.getTexture()->getSize(), sf::Vector2u(288, 96));
    EXPECT_EQ(elevator.sprite.getPosition(), sf::Vector2f(192.f, 384.f));
    // With the origin at the bottom centre, a 288 x 96 picture placed at (192, 384) has its left
    // edge at 192 - 144 = 48 and its top at 384 - 96 = 288.
    EXPECT_EQ(elevator.sprite.getGlobalBounds(), sf::FloatRect(48.f, 288.f, 288.f, 96.f));
    EXPECT_EQ(world::GetCurrentStop(elevator), 0);
    // The picture really holds the tiles (tile id 6's colour, transparent nowhere).
    const sf::Image picture = elevator.sprite.getTexture()->copyToImage();
    // The tiles are 96 wide in the merged picture, so x 150 lies in the middle one, which covers
    // 96 to 191. Reading the texture back shows that the tiles were really drawn and not just
    // given room.
    EXPECT_EQ(picture.getPixel(150, 50), worldtest::CellColor(6));
}

TEST_F(RoomLoad, TileAnimationsLoopAtMostOneFrameAPerUpdate)
{
    ASSERT_TRUE(Load(901));
    ASSERT_EQ(world::room->tileAnimations.size(), 1u);
    const world::TileAnimation& animation = world::room->tileAnimations[0];
    EXPECT_EQ(animation.frameCount, 3);
    EXPECT_FLOAT_EQ(animation.frameDurations[2], 0.2f);
    // The animation stores an index into the layer's tiles, and the tile leads on to its chunk.
    // These references point into world::room, so they hold only as long as no other room is
    // loaded.
    const world::RoomTile& tile = world::room->layers[1].tiles[static_cast<std::size_t>(animation.tileIndex)];
    const sf::VertexArray& vertices = world::room->layers[1].chunks[static_cast<std::size_t>(tile.chunk)].vertices;
    // Reads the vertex afresh on each call, so it shows the column now on screen: a frame change
    // rewrites the texture coordinates in place.
    auto shownLeft = [&] { return vertices[static_cast<std::size_t>(tile.vertex)].texCoords.x; };

    const float dt = 1.f / 60.f;
    int frames = 0;
    // The bound of 100 updates ends the loop even if the animation never moves, and the range
    // check below then fails.
    while (world::room->tileAnimations[0].currentFrame == 0 && frames < 100) {
        world::UpdateRoomAnimations({0.f, 0.f}, 1000.f, dt);
        ++frames;
    }
    // 0.1 s: the switch comes on the first update past it (6 or 7 by the float sum).
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 7);
    EXPECT_EQ(shownLeft(), 3 * 32.f);
    // One long update switches one frame only.
    world::UpdateRoomAnimations({0.f, 0.f}, 1000.f, 5.f);
    EXPECT_EQ(world::room->tileAnimations[0].currentFrame, 2);
    EXPECT_EQ(shownLeft(), 4 * 32.f);
    // The last frame lasts 0.2 s, so 0.21 s is just enough to leave it and wrap round to frame 0.
    world::UpdateRoomAnimations({0.f, 0.f}, 1000.f, 0.21f);
    EXPECT_EQ(world::room->tileAnimations[0].currentFrame, 0);
    EXPECT_EQ(shownLeft(), 2 * 32.f);
}

TEST_F(RoomLoad, TriggersNearTheViewAreFlagged)
{
    ASSERT_TRUE(Load(901));
    // The range passed in replaces the 1440 set by the load, both in updateRange and in the
    // circle's radius. A time step of 0 keeps the tile animations out of this test.
    world::UpdateRoomAnimations({5000.f, 5000.f}, 100.f, 0.f);
    EXPECT_FALSE(world::room->triggers[0].isNearView);
    EXPECT_EQ(world::room->updateRange, 100.f);
    EXPECT_EQ(world::room->rangeCircle.getRadius(), 100.f);
    // The trigger spans x 300 to 390 and y 0 to 60. The point (345, 100) is level with its middle
    // and 40 below its lower edge, well within the range of 100.
    world::UpdateRoomAnimations({345.f, 100.f}, 100.f, 0.f);
    EXPECT_TRUE(world::room->triggers[0].isNearView);
}

// lastBiome outlives the room and supplies the biome when the tileset name decides nothing. "Boss"
// is loaded once after City and once after Forest; a fixed biome for that name would pass one of
// the two and fail the other.
TEST_F(RoomLoad, BiomeFromTheTilesetNameOtherNamesKeepThePreviousOne)
{
    world::lastBiome = world::Biome::BIOME_FOREST;
    ASSERT_TRUE(Load(902));
    EXPECT_EQ(world::room->biome, world::Biome::BIOME_CITY);
    ASSERT_TRUE(Load(903));  // "Boss"
    EXPECT_EQ(world::room->biome, world::Biome::BIOME_CITY);
    EXPECT_EQ(world::room->bossRoom, 1);
    world::lastBiome = world::Biome::BIOME_FOREST;
    ASSERT_TRUE(Load(903));
    EXPECT_EQ(world::room->biome, world::Biome::BIOME_FOREST);
}

// The Sanctum's own tileset paints City rooms: a game started from a save in
// one of them (nothing loaded before) has the City's biome, not the Forest's.
TEST_F(RoomLoad, TheSanctumTilesetIsCityEvenAsTheFirstRoomLoaded)
{
    // Without this line a City value left behind by an earlier test would let the checks pass even
    // if the name "Sanctum" were not recognised.
    world::lastBiome = world::Biome::BIOME_FOREST;
    ASSERT_TRUE(Load(905));
    EXPECT_EQ(world::room->tilesetName, "Sanctum");
    EXPECT_EQ(world::room->biome, world::Biome::BIOME_CITY);
    EXPECT_EQ(world::lastBiome, world::Biome::BIOME_CITY);
}

// Room 901 has a blacksmith, an elevator and three triggers, and 902 is loaded straight over it
// with no reset between. Anything the loader forgot to clear would show up here.
TEST_F(RoomLoad, ANewRoomStartsEmpty)
{
    ASSERT_TRUE(Load(901));
    ASSERT_TRUE(Load(902));
    EXPECT_FALSE(world::room->hasBlacksmith);
    EXPECT_TRUE(world::room->elevators.empty());
    EXPECT_TRUE(world::room->triggers.empty());
    EXPECT_EQ(world::room->collisions.size(), 30u);
}

// ---- bad input ----------------------------------------------------------------

TEST_F(RoomLoad, MissingFilesPrintTheWarningLineAndLoadNothing)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Load(999));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Unable to find map file.\n"), std::string::npos);
    EXPECT_FALSE(world::room.has_value());

    // Without "tsx name" the tileset file is "Tileset-.json", which does not exist.
    testing::internal::CaptureStdout();
    // Here the map file exists and the load fails one step later, at the tileset. The room must
    // still be empty, so a half-built one may not stay behind.
    EXPECT_FALSE(Load(904));
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Unable to find external tileset file.\n"), std::string::npos);
    EXPECT_NE(out.find("Assets/Maps/Tilesets/Tileset-.json"), std::string::npos);
    EXPECT_FALSE(world::room.has_value());
}

// One refused map. The label becomes part of the test's name, and the text is the complete file, a
// std::string because most cases are joined from kHead and a literal.
struct BadMap {
    const char* label;
    std::string text;
    const char* expected;  // part of the one-line message
};

// Takes SetUp, TearDown and Load from RoomLoad and adds just the parameter, so each case runs on
// its own new asset tree and all can write the same Room950.json.
class BadMaps : public RoomLoad, public ::testing::WithParamInterface<BadMap> {};

TEST_P(BadMaps, OneLineNamingTheFileAndNoRoom)
{
    const BadMap& bad = GetParam();
    worldtest::WriteFile(worldtest::AssetTree() / "Assets/Maps/Rooms/Room950.json", bad.text);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Load(950)) << bad.label;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Room950.json"), std::string::npos) << out;
    EXPECT_NE(out.find(bad.expected), std::string::npos) << out;
    EXPECT_FALSE(world::room.has_value());
}

// Leaves the JSON object open after the properties, so a case has to add its "layers" member and
// the closing brace. The map is 2 x 1, so a complete data list holds two numbers, and the named
// tileset "Test" is one the fixtures have.
const std::string kHead = R"({"width":2,"height":1,"properties":[{"name":"tsx name","type":"string","value":"Test"}],)";

// Each text has one fault, so the message can be tied to it. The huge map, for instance, is valid
// JSON, but 2000000000 x 32 x 3 pixels would overflow a 32-bit int, so it has to be refused before
// any size is computed.
INSTANTIATE_TEST_SUITE_P(
    Files, BadMaps,
    ::testing::Values(
        BadMap{"empty", "", "not valid JSON"},
        BadMap{"truncated", kHead + R"("layers":[{"name":"Main","data":[1,)", "not valid JSON"},
        BadMap{"array root", "[1,2]", "not a Tiled JSON object"},
        BadMap{"no layers", R"({"width":2,"height":1})", "lacks \"layers\""},
        BadMap{"no width", R"({"height":1,"layers":[]})", "lacks \"width\""},
        BadMap{"width text", R"({"width":"two","height":1,"layers":[]})", "\"width\" is not a number"},
        BadMap{"huge map", R"({"width":2000000000,"height":1,"layers":[]})", "impossible size"},
        BadMap{"negative size", R"({"width":-3,"height":1,"layers":[]})", "impossible size"},
        BadMap{"layers object", kHead + R"("layers":{}})", "\"layers\" is not a list"},
        BadMap{"layer without name", kHead + R"("layers":[{"data":[0,0],"width":2,"height":1}]})",
               "lacks \"name\""},
        BadMap{"name number", kHead + R"("layers":[{"name":5}]})", "\"name\" is not a text"},
        BadMap{"short data", kHead + R"("layers":[{"name":"Main","data":[1],"width":2,"height":1}]})",
               "holds 1 tile numbers instead of 2 x 1"},
        BadMap{"negative tile", kHead + R"("layers":[{"name":"Main","data":[1,-4],"width":2,"height":1}]})",
               "tile number"},
        BadMap{"text tile", kHead + R"("layers":[{"name":"Main","data":[1,"x"],"width":2,"height":1}]})",
               "tile number"},
        BadMap{"base64", kHead + R"("layers":[{"name":"Main","data":"AAAA","encoding":"base64"}]})",
               "encoded tile data"},
        BadMap{"object x text",
               kHead + R"("layers":[{"name":"Enemies","objects":[{"name":"EnemySpawn","x":"left","y":0}]}]})",
               "\"x\" is not a number"},
        BadMap{"objects not a list", kHead + R"("layers":[{"name":"Trigger","objects":7}]})",
               "\"objects\" is not a list"},
        BadMap{"property not an object", kHead + R"("layers":[{"name":"Trigger","properties":[3]}]})",
               "is not an object"}),
    // readable, stable names (the default prints the parameter's raw bytes)
    [](const ::testing::TestParamInfo<BadMap>& info) {
        std::string name;
        for (const char* c = info.param.label; *c != '\0'; ++c) {
            // GoogleTest accepts only letters, digits and underscores in these names, so the
            // spaces of a label are replaced. The cast matters because isalnum is undefined for a
            // negative char.
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        // The index keeps names unique even if two labels come out the same; "no width" becomes
        // "no_width_4".
        return name + "_" + std::to_string(info.index);
    });

TEST_F(RoomLoad, OddButReadableInputFollowsTheRules)
{
    // Unknown layer names, objects without sizes, tile numbers far beyond the
    // tileset, flip bits, properties of unexpected types: a room, no crash.
    const std::string map = kHead + R"("layers":[
        {"name":"Strange layer","data":[4294967295,3221225473],"width":2,"height":1},
        {"name":"Trigger","objects":[{"name":"T","x":1,"y":2}]},
        {"name":"Enemies","objects":[{"name":"EnemySpawn","point":true,"x":1,"y":1,
            "properties":[{"name":"EnemyType","type":"string","value":"Frog"},{"name":"idContainer","type":"float","value":2.9}]}]},
        {"name":"Chest","objects":[{"name":"","point":true,"x":0,"y":0,"properties":[{"name":"Ability","type":"class","value":{}}]}]}
    ]})";
    worldtest::WriteFile(worldtest::AssetTree() / "Assets/Maps/Rooms/Room951.json", map);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Load(951));
    const std::string out = testing::internal::GetCapturedStdout();
    const world::Room& room = *world::room;
    // 0xFFFFFFFF is beyond the tileset even without its flip bits; 0xC0000001 is tile 1 flipped, drawn unflipped.
    ASSERT_EQ(room.layers[0].tiles.size(), 1u);
    EXPECT_EQ(room.layers[0].tiles[0].tileId, 0);
    EXPECT_NE(out.find("beyond the tileset"), std::string::npos);
    // The unknown layer name does not stop its tile from being solid: the one tile that was kept
    // brings the one box.
    EXPECT_EQ(room.collisions.size(), 1u);
    ASSERT_EQ(room.triggers.size(), 1u);
    EXPECT_EQ(room.triggers[0].shape.getSize(), sf::Vector2f(0.f, 0.f));
    ASSERT_EQ(room.enemySpawns.size(), 1u);
    EXPECT_EQ(room.enemySpawns[0].enemyKind, 0);
    // The float 2.9 is cut to 2, not rounded, while the text "Frog" and the object given as
    // "Ability" hold no number and read as 0.
    EXPECT_EQ(room.enemySpawns[0].containerId, 2);
    EXPECT_EQ(room.chestSpawns[0].ability, 0);
}

TEST(TiledReader, PropertiesKeepFileOrderAndTypes)
{
    const auto result = world::tiled::ParseMap(
        R"({"width":1,"height":1,"layers":[{"name":"L","properties":[
            {"name":"b","type":"bool","value":true},{"name":"a","type":"int","value":-7},
            {"name":"s","type":"string","value":"Up"},{"name":"f","type":"float","value":-2.5}]}]})",
        "inline");
    ASSERT_TRUE(result.value) << result.error;
    const auto& properties = result.value->layers[0].properties;
    // "b" stands before "a" in the file, so a reader that sorted by name would return -7 here
    // instead of 1 for true.
    EXPECT_EQ(world::tiled::FirstPropertyInt(properties), 1);
    EXPECT_EQ(world::tiled::IntProperty(properties, "a"), -7);
    // -2.5 becomes -2: the cut goes towards zero, where rounding down would give -3.
    EXPECT_EQ(world::tiled::IntProperty(properties, "f"), -2);
    EXPECT_EQ(world::tiled::IntProperty(properties, "s"), 0);
    // The last argument is the fallback for a property that does not exist. The text property
    // above does exist and reads as 0.
    EXPECT_EQ(world::tiled::IntProperty(properties, "missing", 9), 9);
    EXPECT_EQ(world::tiled::StringProperty(properties, "s"), "Up");
    EXPECT_EQ(world::tiled::StringProperty(properties, "a"), "");
}

TEST(TiledReader, TilesetCollisionsAndAnimations)
{
    const auto result = world::tiled::ParseTileset(
        R"({"tiles":[{"id":3,"objectgroup":{"objects":[{"x":1,"y":2,"width":3,"height":4}]},
                     "animation":[{"tileid":3,"duration":50},{"tileid":9,"duration":70}]}]})",
        "inline");
    ASSERT_TRUE(result.value) << result.error;
    ASSERT_EQ(result.value->tiles.size(), 1u);
    const auto& tile = result.value->tiles[0];
    EXPECT_TRUE(tile.hasObjectGroup);
    EXPECT_EQ(tile.objects[0].height, 4.f);
    ASSERT_EQ(tile.animation.size(), 2u);
    EXPECT_EQ(tile.animation[1].tileid, 9);
    // The reader keeps the file's whole milliseconds; the room's frameDurations are in seconds, as
    // the 0.2 in the animation test shows.
    EXPECT_EQ(tile.animation[1].duration, 70);

    const auto bad = world::tiled::ParseTileset(R"({"tiles":[{"animation":[]}]})", "T.json");
    EXPECT_FALSE(bad.value);
    // Entries are counted from 1 in messages, so the first element of the list is "tile entry 1".
    EXPECT_EQ(bad.error, "T.json: tile entry 1: lacks \"id\"");
}

// Numbers at the edges of what the reader takes: whole numbers above the int
// range are capped, below it kept for AsInt to clamp, floats truncated,
// tile numbers only whole ones from 0 to 2^32 - 1.
TEST(TiledReader, NumbersAtTheEdges)
{
    // Pastes the value into the map as raw JSON, so its spelling reaches the parser: "1" and "1.0"
    // are different types. If parsing fails, the expectation records it and an empty property
    // comes back, so the empty optional is not read.
    const auto property = [](const std::string& value) {
        const auto result = world::tiled::ParseMap(
            R"({"width":1,"height":1,"layers":[{"name":"L","properties":[{"name":"p","value":)" + value + "}]}]}",
            "inline");
        EXPECT_TRUE(result.value) << value << ": " << result.error;
        return result.value ? result.value->layers[0].properties[0] : world::tiled::Property{};
    };
    // Two results are kept apart: intValue is what the reader stores, asInt what callers get after
    // clamping. They differ for -2147483649, which is stored as it is and comes out of AsInt as
    // the lowest int.
    struct PropertyCase {
        const char* text;
        world::tiled::PropertyType type;
        long long intValue;
        int asInt;
    };
    using world::tiled::PropertyType;
    // 18446744073709551615 is 2^64 - 1 and would turn into -1 in a plain signed conversion, so it
    // must be capped first. A float far outside the range, such as -1e30, gives 0 and is not
    // clamped. The lowest int is written as a subtraction because 2147483648 does not fit an int
    // literal.
    const PropertyCase properties[] = {
        {"0", PropertyType::INT, 0, 0},
        {"-0", PropertyType::INT, 0, 0},
        {"2147483647", PropertyType::INT, 2147483647, 2147483647},
        {"2147483648", PropertyType::INT, 2147483647, 2147483647},
        {"9223372036854775807", PropertyType::INT, 2147483647, 2147483647},
        {"18446744073709551615", PropertyType::INT, 2147483647, 2147483647},
        {"-2147483649", PropertyType::INT, -2147483649LL, -2147483647 - 1},
        {"-9223372036854775808", PropertyType::INT, std::numeric_limits<long long>::min(), -2147483647 - 1},
        {"3.99", PropertyType::FLOAT, 3, 3},
        {"-1e30", PropertyType::FLOAT, 0, 0},
        {"1.0", PropertyType::FLOAT, 1, 1},
        {"false", PropertyType::BOOL, 0, 0},
        {"null", PropertyType::OTHER, 0, 0},
        {"[1]", PropertyType::OTHER, 0, 0},
        {R"("7")", PropertyType::STRING, 0, 0},
    };
    for (const PropertyCase& c : properties) {
        SCOPED_TRACE(c.text);
        const world::tiled::Property p = property(c.text);
        EXPECT_EQ(p.type, c.type);
        EXPECT_EQ(p.intValue, c.intValue);
        EXPECT_EQ(p.AsInt(), c.asInt);
    }

    const auto tiles = [](const std::string& cells, int width) {
        return world::tiled::ParseMap(R"({"width":)" + std::to_string(width) + R"(,"height":1,"layers":[{"name":"G",)" +
                                          R"("width":)" + std::to_string(width) + R"(,"height":1,"data":[)" + cells +
                                          "]}]}",
                                      "M.json");
    };
    // 2147483649 is tile 1 with the top flip bit set. The reader passes such bits on unchanged; it
    // is the room loader that removes them.
    const auto good = tiles("0,4294967295,2147483649", 3);
    ASSERT_TRUE(good.value) << good.error;
    EXPECT_EQ(good.value->layers[0].data, (std::vector<std::uint32_t>{0u, 4294967295u, 2147483649u}));
    const std::string notATile = "M.json: layer 1 \"G\": holds a tile number that is not a whole number from 0 to 4294967295";
    // Tile numbers are stricter than properties, where true and null are read as 1 or 0.
    // 4294967296 is 2^32 and would wrap to 0, an empty cell, if it were simply stored in 32 bits.
    for (const char* bad : {"4294967296", "-1", "1.5", "true", "\"3\"", "null"}) {
        SCOPED_TRACE(bad);
        const auto result = tiles(bad, 1);
        EXPECT_FALSE(result.value);
        EXPECT_EQ(result.error, notATile);
    }
    const auto short1 = tiles("1,2", 3);
    EXPECT_EQ(short1.error, "M.json: layer 1 \"G\": holds 2 tile numbers instead of 3 x 1");

    // texts that are not JSON, or not a map, name the file and never throw
    struct TextCase {
        const char* text;
        const char* errorStart;
    };
    const TextCase texts[] = {
        {"", "M.json: not valid JSON ("},
        {"{", "M.json: not valid JSON ("},
        {R"({"width":1e400,"height":1,"layers":[]})", "M.json: not valid JSON ("},
        {R"({"width":1,"height":1,"layers":[]} trailing)", "M.json: not valid JSON ("},
        {"[1,2]", "M.json: not a Tiled JSON object"},
        {R"({"width":"1","height":1,"layers":[]})", "M.json: map: \"width\" is not a number"},
        {R"({"width":1,"height":1})", "M.json: map: lacks \"layers\""},
        {R"({"width":1,"height":1,"layers":{}})", "M.json: map: \"layers\" is not a list"},
        {R"({"width":1,"height":1,"layers":[{"name":5}]})", "M.json: layer 1: \"name\" is not a text"},
        {R"({"width":1,"height":1,"layers":[{"name":"L","data":"eJw="}]})",
         "M.json: layer 1 \"L\": encoded tile data is not supported"},
    };
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.text);
        const auto result = world::tiled::ParseMap(c.text, "M.json");
        EXPECT_FALSE(result.value);
        // rfind with position 0 can match only at the very start, so 0 means the error begins with
        // the expected text. The rest, such as the parser's own words after the bracket, is free
        // to differ.
        EXPECT_EQ(result.error.rfind(c.errorStart, 0), 0u) << result.error;
    }
    // Forty groups are opened, and the same number closed again, so the text is valid JSON and the
    // refusal can come only from the depth limit. Nested groups need such a limit, since reading
    // them recursively uses stack for each level.
    std::string deep = R"({"width":1,"height":1,"layers":)";
    for (int i = 0; i < 40; ++i) deep += R"([{"name":"g","layers":)";
    deep += "[]";
    for (int i = 0; i < 40; ++i) deep += "}]";
    deep += "}";
    const auto tooDeep = world::tiled::ParseMap(deep, "M.json");
    EXPECT_FALSE(tooDeep.value);
    EXPECT_NE(tooDeep.error.find("groups are nested too deeply"), std::string::npos) << tooDeep.error;
}

// The red square covers (100, 50) to (110, 60) and the green one (120, 60) to (130, 65). Their
// union starts at (100, 50) and measures 30 x 15, gap included.
TEST(MergeSprites, UnionOfBothPicturesAtTheirPlaces)
{
    sf::Image red;
    red.create(10, 10, sf::Color::Red);
    sf::Image green;
    green.create(10, 5, sf::Color::Green);
    sf::Texture a;
    sf::Texture b;
    ASSERT_TRUE(a.loadFromImage(red));
    ASSERT_TRUE(b.loadFromImage(green));
    sf::Sprite first(a);
    first.setPosition(100.f, 50.f);
    sf::Sprite second(b);
    second.setPosition(120.f, 60.f);
    const world::MergedSprite merged = world::MergeSprites(first, second, sf::Color::Transparent);
    ASSERT_NE(merged.sprite.getTexture(), nullptr);
    EXPECT_EQ(merged.sprite.getPosition(), sf::Vector2f(100.f, 50.f));
    // An sf::Sprite only points at its texture, so the result carries the texture along with it;
    // the sprite may not be used after that texture is gone.
    EXPECT_EQ(merged.texture->getSize(), sf::Vector2u(30, 15));
    const sf::Image picture = merged.texture->copyToImage();
    EXPECT_EQ(picture.getPixel(5, 5), sf::Color::Red);
    // Picture pixel (25, 12) is the place (125, 62) in the room, inside the green area. Pixel (15,
    // 2) is (115, 52), which neither sprite covers.
    EXPECT_EQ(picture.getPixel(25, 12), sf::Color::Green);
    EXPECT_EQ(picture.getPixel(15, 2).a, 0);  // the clear colour between them
}

}  // namespace
