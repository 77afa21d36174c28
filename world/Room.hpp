#pragma once
#include <SFML/Graphics.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The one loaded room: every array of world geometry and placement data built
// from one Tiled map. Positions and sizes are world pixels (map pixels x
// `scale`) unless a field says otherwise; the origin is the map's top-left.
// Rectangles keep their debug fill colours so the debug view looks the same.

namespace world {

enum class Biome : int { BIOME_FOREST = 0, BIOME_CITY = 1 };

constexpr float kRoomScale = 3.f;        // world px per map px, every room
constexpr int kTileSize = 32;            // map px; the map's own tile size fields are ignored
constexpr float kTileWorldSize = kTileSize * kRoomScale;  // 96 world px
constexpr int kMaxTileAnimationFrames = 100;

// CollisionBox.kind values (the first property of the tileset's collision object).
constexpr int kCollisionSolid = 0;    // walls, floors, ceilings for everyone
constexpr int kCollisionOneWay = 1;   // platform: the hero lands on it and may drop through; enemies ignore it

// One placed tile, kept for logic (minimap, tools, the per-tile reference of
// the benchmark); the drawing goes through RoomLayer::vertices.
struct RoomTile {
    sf::Vector2f position;    // world px, top-left
    int tileId = 0;           // 0-based index into the tileset image
    sf::IntRect textureRect;  // the 32 x 32 cut of tilesetTexture
    int chunk = 0;            // into RoomLayer::chunks
    int vertex = 0;           // first of its 6 vertices in that chunk
};

// Tiles are drawn in square chunks, each one vertex array of triangles, so a
// frame draws only the chunks under the view and the draw call count depends
// on the view's size, not the room's.
constexpr int kChunkTiles = 16;  // chunk side in tiles

struct TileChunk {
    sf::VertexArray vertices{sf::Triangles};
};

struct RoomLayer {
    std::string name;
    std::vector<RoomTile> tiles;  // empty for layers without tile data, row-major
    int columns = 0;              // layer size in tiles (chunks cover it)
    int rows = 0;
    int chunkColumns = 0;
    int chunkRows = 0;
    std::vector<TileChunk> chunks;  // chunkRows x chunkColumns, row-major
};

struct CollisionBox {
    sf::RectangleShape shape;
    int kind = kCollisionSolid;
    bool isActive = true;  // doors switch theirs
};

struct Trigger {
    sf::RectangleShape shape;
    std::string name;  // "DeathZone", "Locked Door trigger", "Interaction spawn", "Chest trigger", ...
    int value = 0;     // first property of the object, 0 without one
    bool isNearView = false;
};

// An animated tile: rewrites the texture coordinates of one cell of a layer.
struct TileAnimation {
    int layerIndex = 0;  // into Room::layers
    int tileIndex = 0;   // into that layer's tiles (and its vertices / 6)
    int currentFrame = 0;
    int frameCount = 0;  // 1 .. kMaxTileAnimationFrames
    std::array<float, kMaxTileAnimationFrames> frameDurations{};  // s
    float timer = 0.f;   // s on the current frame
    std::array<int, kMaxTileAnimationFrames> frameTileIds{};
    int frameSize = kTileSize;
};

struct EnemySpawn {
    sf::Vector2f position;
    int enemyKind = 0;  // enemies::EnemyKind
    int containerId = 0;
};

struct EnemyContainer {
    sf::RectangleShape shape;
    int id = 0;
};

struct DeathZoneShape {
    sf::RectangleShape shape;
    bool isShown = true;  // debug drawing only
};

struct TransitionDoor {
    sf::RectangleShape shape;
    std::string cameraTransition;  // "Left", "Right", "Up", "Down"
    int targetedRoom = 0;
    int targetedDoorId = 0;
    int id = 0;
};

struct DoorPart {
    sf::Vector2f position;  // picture anchor
    CollisionBox collision{sf::RectangleShape{}, kCollisionSolid, false};
    int collisionIndex = -1;  // where its copy stands in Room::collisions
    bool isClosed = false;
};

struct Door {
    bool isOpen = false;
    bool isLocked = false;
    std::vector<DoorPart> parts;
    int enemyToKill = 0;
    int state = 0;  // kills counted since the lock
    int id = 0;
};

struct DoorSpawn {
    sf::Vector2f position;
    int id = 0;
    int linkedDoorId = 0;
};

struct CheckpointSpawn {
    sf::Vector2f position;
    int id = 0;  // "checkpointID" of the save file
};

struct ChestSpawn {
    sf::Vector2f position;
    int ability = 0;
    bool isRight = false;
};

struct Background {
    std::unique_ptr<sf::Texture> texture;  // never moves: the sprite points at it
    sf::Sprite sprite;
    // How far the picture moves with the view, per px of view movement:
    // 1 - parallax factor (the Tiled meaning: factor 0.5 scrolls at half the
    // tiles' speed on screen, factor 1 stays glued to the tiles).
    float driftX = 0.f;
    float driftY = 0.f;
    bool loopX = false;
    bool loopY = false;
    bool followY = false;
};

struct ElevatorStop {
    sf::Vector2f position;
    int id = 0;  // the stop with id 0 is where the cabin starts
};

struct Lever {
    int id = 0;  // id of the stop the lever belongs to
    sf::Vector2f position;
    sf::RectangleShape zone;
    int zoneValue = 0;
    bool isActive = false;
};

struct Elevator {
    std::unique_ptr<sf::Texture> texture;  // the merged cabin picture
    sf::Sprite sprite;                     // origin at the middle of its bottom edge
    int id = 0;
    std::vector<ElevatorStop> stops;
    // Boxes that ride with the cabin. Each has a copy in Room::collisions at
    // collisionIndices[k]; whoever moves these calls SyncElevatorCollisions.
    std::vector<sf::RectangleShape> collisionShapes;
    std::vector<int> collisionIndices;
    sf::RectangleShape triggerZone;
    int triggerValue = 0;
    std::vector<Lever> levers;
    bool isMoving = false;
};

// A broad phase over Room::collisions: the boxes that never move (tiles,
// door parts, which only switch on and off) filed by grid cell at load, and
// the ones that ride elevators kept aside and always offered. A question about
// a rectangle then looks at a handful of boxes, not all of a room's hundreds.
inline constexpr float kCollisionCellSize = 4.f * kTileWorldSize;  // world px
struct CollisionGrid {
    int columns = 0;
    int rows = 0;
    std::vector<std::vector<int>> cells;  // row-major, indices into Room::collisions
    std::vector<int> moving;              // elevator boxes
    std::size_t filedCount = 0;           // boxes known when it was built; any added later are always offered
};

struct Room {
    int roomId = 0;
    float scale = kRoomScale;
    int tileSize = kTileSize;
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::unique_ptr<sf::Texture> tilesetTexture;
    std::string tilesetName;
    Biome biome = Biome::BIOME_FOREST;
    int bossRoom = 0;

    std::vector<RoomLayer> layers;
    // Tile collisions in layer order, then elevator boxes, then door parts.
    std::vector<CollisionBox> collisions;
    CollisionGrid collisionGrid;  // built once collisions are complete
    std::vector<Trigger> triggers;
    std::vector<TileAnimation> tileAnimations;
    std::vector<EnemySpawn> enemySpawns;
    std::vector<EnemyContainer> enemyContainers;
    std::vector<DeathZoneShape> deathZoneShapes;
    std::vector<TransitionDoor> transitionDoors;
    std::vector<Door> doors;
    std::vector<DoorSpawn> doorSpawns;
    std::vector<CheckpointSpawn> checkpointSpawns;
    std::vector<ChestSpawn> chestSpawns;
    std::optional<sf::RectangleShape> cameraContainer;
    std::vector<Background> backgrounds;
    std::vector<Elevator> elevators;

    bool hasBlacksmith = false;
    sf::Vector2f blacksmithPosition{0.f, 0.f};  // feet point
    std::optional<sf::RectangleShape> blacksmithZone;

    float updateRange = 1440.f;  // px around the view centre, 1.21 x the view width each frame
    sf::CircleShape rangeCircle;
};

// Prefix of every file the room module reads or writes ("" in the game, so
// the paths are the relative "Assets/..." ones; tests point it at a fixture
// tree).
extern std::string assetRoot;

// The loaded room; empty between UnloadRoom and the next LoadNextTargetRoom
// (and outside the game scene).
extern std::optional<Room> room;

// The biome survives from room to room: a tileset that is neither "City" nor
// "Forest" keeps the previous room's biome.
extern Biome lastBiome;

// Copies the elevator's collisionShapes onto their boxes in Room::collisions.
void SyncElevatorCollisions(Room& target, std::size_t elevatorIndex);

// Lookups that many modules share. nullptr / nullopt when there is none.
[[nodiscard]] const CheckpointSpawn* FindCheckpointSpawn(const Room& target, int id);
[[nodiscard]] const DoorSpawn* FindDoorSpawn(const Room& target, int id);

// Files every box of room.collisions into room.collisionGrid (the elevator
// boxes into its moving list). Called by the loader once the list is final.
void BuildCollisionGrid(Room& room);
// Appends to `out`, sorted and without repeats, the index of every box of
// room.collisions that may intersect `area`: those in the grid cells it
// touches, and every moving box. Boxes outside it certainly do not.
void CollectCollisionCandidates(const Room& room, const sf::FloatRect& area, std::vector<int>& out);

}  // namespace world
