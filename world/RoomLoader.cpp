/*
 * Turns a Tiled map and its tileset into the global `room`, then animates, scrolls and draws it.
 * LoadRoomMap walks the map's layers in order: tile data becomes chunked vertex arrays and
 * collision boxes, and a rule picked by the layer's name fills the other lists. Elevator and door
 * boxes are appended after the tile boxes, and only then is the collision grid built, because it
 * stores indices into the finished list. UpdateRoomAnimations later rewrites quads the loader
 * made, and DestroyRoom writes the elevator states before it empties the room.
 */
#include "world/RoomLoader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <new>
#include <optional>

#include "core/SceneFlags.hpp"
#include "core/Letterbox.hpp"
#include "core/Present.hpp"
#include "core/Tween.hpp"
#include "world/Camera.hpp"
#include "world/ElevatorStates.hpp"
#include "core/Fatal.hpp"
#include "world/TiledJson.hpp"

namespace world {

std::optional<Room> room;
Biome lastBiome = Biome::BIOME_FOREST;

namespace {

// The biome each tileset paints. The Sanctum's rooms (21-23) have their own
// tileset but belong to the City: its music, statues and doors, also when the
// game starts there from a save. A tileset not listed keeps the last biome.
struct TilesetBiome {
    const char* tileset;
    Biome biome;
};
constexpr TilesetBiome kTilesetBiomes[] = {
    {"Forest", Biome::BIOME_FOREST},
    {"City", Biome::BIOME_CITY},
    {"Sanctum", Biome::BIOME_CITY},
};

// The whole name must match, case included. An empty result lets LoadRoomMap leave lastBiome as it
// was.
std::optional<Biome> BiomeOfTileset(const std::string& name)
{
    for (const TilesetBiome& row : kTilesetBiomes)
        if (name == row.tileset) return row.biome;
    return std::nullopt;
}

}  // namespace

std::string assetRoot;
// A reference to the flag in core, not a second flag: a write through either name is seen through
// both.
bool& showHitboxes = core::showHitboxes;

namespace {

// Debug fills: only the debug drawing shows them.
const sf::Color kZoneFill{0, 255, 0, 100};
const sf::Color kCollisionFill{255, 0, 0, 100};
const sf::Color kDeathZoneFill{0, 0, 255, 100};
const sf::Color kTransitionDoorFill{125, 125, 125, 100};
const sf::Color kCameraContainerFill{251, 0, 255, 50};
constexpr float kCollisionOutline = 2.f;
constexpr float kRangeOutline = 3.f;
constexpr float kInitialUpdateRange = 1440.f;
const sf::Vector2f kRangeCirclePosition{960.f, 540.f};
constexpr std::uint32_t kTiledFlipBits = 0xE0000000u;  // flips are not drawn; the bits are dropped

constexpr const char* kSpinnerPath = "Assets/Sprites/HUD/LoadingSpinner.png";
constexpr float kSpinnerScale = 3.f;
constexpr float kSpinnerDelay = 2.f;         // s before the spinner shows at all
constexpr float kSpinnerTurnSpeed = 200.f;   // degrees per s
constexpr float kSpinnerFadeRate = 100.f;
constexpr float kSpinnerInset = 0.8f;        // of the spinner's bounds, from the bottom-right corner
constexpr unsigned kCanvasWidth = 1920;
constexpr unsigned kCanvasHeight = 1080;

// T is deduced from the list as well as from the value, so only an rvalue compiles: callers pass a
// temporary or use std::move. Running out of memory ends in core::FatalExit with the caller's
// message; other exceptions pass through.
template <typename T>
void Append(std::vector<T>& list, T&& value, const char* failureMessage)
{
    try {
        list.push_back(std::forward<T>(value));
    } catch (const std::bad_alloc&) {
        core::FatalExit(failureMessage);
    }
}

// Converts map px to world px. At scale 3 a 32 x 16 object at (10, 20) becomes a 96 x 48 rectangle
// at (30, 60).
sf::RectangleShape MakeRect(const tiled::Object& object, float scale, sf::Color fill)
{
    sf::RectangleShape shape({object.width * scale, object.height * scale});
    shape.setPosition(object.x * scale, object.y * scale);
    shape.setFillColor(fill);
    return shape;
}

// The outline grows outward and SFML counts it in getGlobalBounds: a 96 x 96 box reports 100 x
// 100, starting 2 px further left and up. Use getPosition and getSize where the exact box matters.
sf::RectangleShape MakeCollisionRect(sf::Vector2f position, sf::Vector2f size)
{
    sf::RectangleShape shape(size);
    shape.setPosition(position);
    shape.setFillColor(kCollisionFill);
    shape.setOutlineColor(sf::Color::Red);
    shape.setOutlineThickness(kCollisionOutline);
    return shape;
}

sf::Vector2f PointOf(const tiled::Object& object, float scale) { return {object.x * scale, object.y * scale}; }

// The loading screen, alive only during a load.
struct LoadingScreen {
    // Null when the load runs without a window; UpdateLoadingScreen then draws nothing.
    sf::RenderWindow* window = nullptr;
    sf::Clock loadingClock;
    // Made when the spinner first shows (the frames before it are plain black,
    // and most loads end before it): an 8 MB render texture a quick load
    // never needs. Only with a window: loads without one make no GL context.
    std::optional<sf::RenderTexture> loadingCanvas;
    // Shows loadingCanvas and keeps a pointer to its texture, so it must not be drawn after the
    // canvas is gone.
    sf::Sprite loadingSprite;
    sf::Texture spinnerTexture;
    sf::Sprite spinnerSprite;
    // Seconds counted so far toward spinnerDelay; it stops growing once the delay is reached.
    float spinnerTimer = 0.f;
    float spinnerDelay = kSpinnerDelay;
    bool blankShown = false;  // the black frame of the hidden spinner is on screen
};

void OpenLoadingScreen(LoadingScreen& screen, sf::RenderWindow* window)
{
    screen.window = window;
    const sf::View& view = camera.view;
    std::printf("camera size : x = %f\ty = %f\n", view.getSize().x, view.getSize().y);
    // nothing is shown by a headless run, so it needs no spinner either
    if (window == nullptr || !core::IsPresenting()) {
        return;
    }
    // With the origin in the canvas middle, placing the sprite on the view centre covers the view
    // evenly, whatever scale UpdateLoadingScreen gives it.
    screen.loadingSprite.setOrigin(kCanvasWidth / 2.f, kCanvasHeight / 2.f);
    screen.loadingSprite.setPosition(view.getCenter());
    if (screen.spinnerTexture.loadFromFile(assetRoot + kSpinnerPath)) {
        screen.spinnerSprite.setTexture(screen.spinnerTexture, true);
        const sf::Vector2u size = screen.spinnerTexture.getSize();
        screen.spinnerSprite.setOrigin(size.x / 2.f, size.y / 2.f);
    } else {
        std::printf("\nerror function CreateSprite : no texture\n");
    }
    screen.spinnerSprite.setScale(kSpinnerScale, kSpinnerScale);
    // Alpha 0 is the hidden state UpdateLoadingScreen tests for; only its fade makes the spinner
    // visible.
    screen.spinnerSprite.setColor(sf::Color(255, 255, 255, 0));
    // Measured after setScale, so the inset uses the size as shown. For a picture 64 px wide the
    // bounds are 192 px, and 0.8 of that puts the spinner's centre 153.6 px from the right edge,
    // leaving a 57.6 px margin.
    const sf::FloatRect bounds = screen.spinnerSprite.getGlobalBounds();
    screen.spinnerSprite.setPosition(view.getSize().x - kSpinnerInset * bounds.width,
                                     view.getSize().y - kSpinnerInset * bounds.height);
    // Restarted last, so the time spent loading the spinner picture does not count toward the
    // delay.
    screen.loadingClock.restart();
}

// Creates the canvas on first need and reuses it afterwards. After a failure the optional is
// emptied again, so the next update makes a new attempt, and the caller shows plain black
// meanwhile.
bool MakeLoadingCanvas(LoadingScreen& screen)
{
    if (screen.loadingCanvas) {
        return true;
    }
    screen.loadingCanvas.emplace();
    if (!screen.loadingCanvas->create(kCanvasWidth, kCanvasHeight)) {
        screen.loadingCanvas.reset();
        return false;
    }
    // Must follow emplace(): the texture lives inside the canvas object, and the sprite only
    // points at it.
    screen.loadingSprite.setTexture(screen.loadingCanvas->getTexture(), true);
    return true;
}

// LoadRoomMap calls this once before each map layer, so the spinner advances in steps as long as
// one layer takes to load.
void UpdateLoadingScreen(LoadingScreen& screen)
{
    std::printf("Update loading screen !\n");
    if (screen.window == nullptr) {
        return;
    }
    // the view a shown spinner leaves on the window, which the next frame's
    // world is drawn with: set by a headless run too
    const sf::View windowView = core::Letterboxed(camera.view);
    if (!core::IsPresenting()) {
        screen.window->setView(windowView);
        return;
    }
    const float dt = screen.loadingClock.restart().asSeconds();
    // Fits the 1920 px canvas to the view's width: a view 960 px wide gives 0.5. The same factor
    // is used for the height.
    const float k = camera.view.getSize().x / static_cast<float>(kCanvasWidth);
    // The canvas is finalised before it is shown, so no vertical flip is needed.
    screen.loadingSprite.setScale(k, k);
    if (screen.spinnerTimer < screen.spinnerDelay) {
        screen.spinnerTimer += dt;
    }
    // Tested apart from the counting above, so the call that reaches the delay already turns the
    // spinner: from 1.9 s, a dt of 0.2 s reaches 2.1 s and rotates it by 40 degrees.
    if (screen.spinnerTimer >= screen.spinnerDelay) {
        screen.spinnerSprite.rotate(kSpinnerTurnSpeed * dt);
        core::FadeSpriteColor(screen.spinnerSprite, sf::Color::White, dt, kSpinnerFadeRate);
    }
    // Until the spinner fades in, every update would show the same black
    // frame; each one presented costs a whole frame of the 60 fps cap, which
    // made a quick door switch wait ~200 ms. One is shown, the rest skipped.
    const bool spinnerHidden = screen.spinnerSprite.getColor().a == 0;
    if (spinnerHidden && screen.blankShown) {
        return;
    }
    // Reached for the first black frame and for every frame with a visible spinner; other hidden
    // frames have returned above.
    screen.blankShown = spinnerHidden;
    sf::RenderWindow& window = *screen.window;
    window.clear(sf::Color::Black);
    window.setView(windowView);
    // a black canvas with an invisible spinner on a black window: nothing to draw
    if (!spinnerHidden && MakeLoadingCanvas(screen)) {
        screen.loadingCanvas->clear(sf::Color::Black);
        screen.loadingCanvas->draw(screen.spinnerSprite);
        screen.loadingCanvas->display();
        window.draw(screen.loadingSprite);
    }
    window.display();
}

// Tileset entries by tile id, and the animations by their first frame.
struct TilesetIndex {
    std::map<int, const tiled::TilesetTile*> collisionById;                // first entry with an object group
    std::map<int, std::vector<const tiled::TilesetTile*>> animationsByFirstFrame;
};

// The index holds pointers into tileset.tiles, so the tileset must outlive it and its tile list
// must not change. LoadRoomMap keeps both until the load is over.
TilesetIndex IndexTileset(const tiled::Tileset& tileset)
{
    TilesetIndex index;
    for (const tiled::TilesetTile& tile : tileset.tiles) {
        if (tile.hasObjectGroup) {
            // emplace leaves an existing key alone, so the first entry with a given id wins.
            index.collisionById.emplace(tile.id, &tile);
        }
        if (!tile.animation.empty()) {
            // The key is the first frame's tile id, not the entry's own id: an entry 7 with frames
            // 12 and 13 animates placed tiles 12. Several entries may share a first frame, and all
            // of them are kept.
            index.animationsByFirstFrame[tile.animation.front().tileid].push_back(&tile);
        }
    }
    return index;
}

// What the layer rules share during one load. It holds references to locals of LoadRoomMap and to
// the room being built, so it must not be kept after the load.
struct LoadContext {
    Room& room;
    const tiled::Map& map;
    const TilesetIndex& tileset;
    std::string mapName;
    // Stays 0 when the tileset picture could not be loaded; TileRect and TileIndexOf both allow
    // for that.
    int tileColumns = 0;  // of the tileset picture
    int tileRows = 0;
};

// With 10 columns and 32 px frames, tile 37 is in column 7, row 3, so its cut starts at (224, 96).
// Zero columns, as without a tileset picture, would divide by zero and gives the first cut
// instead.
sf::IntRect TileRect(int tileId, int columns, int frameSize)
{
    if (columns <= 0) {
        return {0, 0, frameSize, frameSize};
    }
    return {(tileId % columns) * frameSize, (tileId / columns) * frameSize, frameSize, frameSize};
}

// 0-based tile index of tile number g, or -1 when it cannot be shown.
int TileIndexOf(std::uint32_t g, const LoadContext& context)
{
    // A flipped tile such as 0x80000005 counts as number 5, so it gets index 4.
    const std::uint32_t number = g & ~kTiledFlipBits;
    if (number == 0) {
        return -1;
    }
    // Numbers count from 1 and 0 means an empty cell, so number 1 is tile 0. The single range
    // assumes one tileset per map.
    const long long index = static_cast<long long>(number) - 1;
    const long long count = static_cast<long long>(context.tileColumns) * context.tileRows;
    // Without a picture the count is 0 and would reject every tile, so the check is skipped: the
    // tiles then still bring their collision boxes.
    if (context.room.tilesetTexture && index >= count) {
        // A separate code from the -1 of an empty cell, so that BuildLayerTiles can count and
        // report such tiles. For drawing, both mean nothing to show.
        return -2;
    }
    return static_cast<int>(std::min<long long>(index, std::numeric_limits<int>::max()));
}

// Writes one square as two triangles, corners 0 1 2 and 0 2 3, counted clockwise from the
// top-left. The six vertices from `first` on must already exist, as the array is not grown here.
void SetQuad(sf::VertexArray& vertices, std::size_t first, sf::Vector2f position, float size, sf::IntRect rect)
{
    const float left = static_cast<float>(rect.left);
    const float top = static_cast<float>(rect.top);
    const float right = left + static_cast<float>(rect.width);
    const float bottom = top + static_cast<float>(rect.height);
    const sf::Vector2f corners[4] = {position, {position.x + size, position.y},
                                     {position.x + size, position.y + size}, {position.x, position.y + size}};
    const sf::Vector2f uvs[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) {
        vertices[first + k].position = corners[kOrder[k]];
        vertices[first + k].texCoords = uvs[kOrder[k]];
        vertices[first + k].color = sf::Color::White;
    }
}

// Changes only which part of the tileset a quad shows; its position and colour stay.
// UpdateRoomAnimations uses it for each frame switch.
void SetQuadTexCoords(sf::VertexArray& vertices, std::size_t first, sf::IntRect rect)
{
    const float left = static_cast<float>(rect.left);
    const float top = static_cast<float>(rect.top);
    const float right = left + static_cast<float>(rect.width);
    const float bottom = top + static_cast<float>(rect.height);
    const sf::Vector2f uvs[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    // Must stay the same order as in SetQuad, or an animated tile would show a torn picture after
    // its first frame switch.
    constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) {
        vertices[first + k].texCoords = uvs[kOrder[k]];
    }
}

// Adds the boxes the tileset defines for one placed tile. The caller passes exactly one
// destination: `boxes` for a room layer, `shapes` for an elevator cabin. A tile without an object
// group adds nothing.
void AppendTileCollisions(LoadContext& context, int tileId, int column, int row, std::vector<CollisionBox>* boxes,
                          std::vector<sf::RectangleShape>* shapes)
{
    const auto found = context.tileset.collisionById.find(tileId);
    if (found == context.tileset.collisionById.end()) {
        return;
    }
    const float scale = context.room.scale;
    const float size = static_cast<float>(context.room.tileSize);
    for (const tiled::Object& object : found->second->objects) {
        // The object's offset inside its tile is added before scaling: an object at (8, 16) in the
        // tile at column 2, row 1 lands at ((64 + 8) x 3, (32 + 16) x 3) = (216, 144).
        const sf::Vector2f position{(column * size + object.x) * scale, (row * size + object.y) * scale};
        sf::RectangleShape shape = MakeCollisionRect(position, {object.width * scale, object.height * scale});
        if (boxes != nullptr) {
            // The object's first property is the box kind, whatever that property is called; 0
            // gives a solid box.
            const int first = tiled::FirstPropertyInt(object.properties);
            Append(*boxes, CollisionBox{std::move(shape), first != 0 ? first : kCollisionSolid, true},
                   "Collisions reallocation failed !");
        } else if (shapes != nullptr) {
            // No kind is kept for a cabin's shapes: LoadRoomMap makes every elevator box solid
            // when it copies them into the room's list.
            Append(*shapes, std::move(shape), "Realloc elevator collisions failed ! \n");
        }
    }
}

// Works in two passes over the cells. The first counts the visible tiles of each chunk, the second
// fills the arrays sized from those counts, so both must skip exactly the same cells. The data
// must hold width x height numbers, row by row.
void BuildLayerTiles(LoadContext& context, const tiled::Layer& source, std::size_t layerIndex)
{
    Room& target = context.room;
    RoomLayer& layer = target.layers[layerIndex];
    layer.columns = source.width;
    layer.rows = source.height;
    // Rounded up so a partial chunk at the edge is kept: 40 columns give (40 + 15) / 16 = 3
    // chunks, the last one 8 columns wide.
    layer.chunkColumns = (source.width + kChunkTiles - 1) / kChunkTiles;
    layer.chunkRows = (source.height + kChunkTiles - 1) / kChunkTiles;
    layer.chunks.resize(static_cast<std::size_t>(layer.chunkColumns) * layer.chunkRows);
    const float scale = target.scale;
    const float tileWorld = static_cast<float>(target.tileSize) * scale;
    int beyondTileset = 0;
    std::uint32_t largest = 0;

    // Count first so every chunk's vertex array is sized once.
    std::vector<std::size_t> perChunk(layer.chunks.size(), 0);
    for (int r = 0; r < source.height; ++r) {
        for (int c = 0; c < source.width; ++c) {
            const std::uint32_t g = source.data[static_cast<std::size_t>(r) * source.width + c];
            if (TileIndexOf(g, context) >= 0) {
                ++perChunk[static_cast<std::size_t>(r / kChunkTiles) * layer.chunkColumns + c / kChunkTiles];
            }
        }
    }
    for (std::size_t k = 0; k < layer.chunks.size(); ++k) {
        layer.chunks[k].vertices.resize(perChunk[k] * 6);
        // The counts are spent once the array is sized; from here the same slot counts the tiles
        // already written to the chunk.
        perChunk[k] = 0;
    }

    for (int r = 0; r < source.height; ++r) {
        for (int c = 0; c < source.width; ++c) {
            const std::uint32_t g = source.data[static_cast<std::size_t>(r) * source.width + c];
            const int i = TileIndexOf(g, context);
            if (i == -2) {
                ++beyondTileset;
                // Flip bits are removed first, or a flipped tile would be reported as a huge
                // number.
                largest = std::max(largest, g & ~kTiledFlipBits);
                continue;
            }
            if (i < 0) {
                continue;
            }
            RoomTile tile;
            tile.position = {c * tileWorld, r * tileWorld};
            tile.tileId = i;
            tile.textureRect = TileRect(i, context.tileColumns, target.tileSize);
            // The tile at row 20, column 35 of a layer with 3 chunk columns is in chunk 1 x 3 + 2
            // = 5.
            tile.chunk = (r / kChunkTiles) * layer.chunkColumns + c / kChunkTiles;
            // Six vertices per tile, so the fourth tile of a chunk starts at vertex 18. Animations
            // find their quad again through this number.
            tile.vertex = static_cast<int>(perChunk[static_cast<std::size_t>(tile.chunk)] * 6);
            ++perChunk[static_cast<std::size_t>(tile.chunk)];
            SetQuad(layer.chunks[static_cast<std::size_t>(tile.chunk)].vertices, static_cast<std::size_t>(tile.vertex),
                    tile.position, tileWorld, tile.textureRect);
            // Taken before the append, when the list's size is the index this tile is about to
            // get.
            const int tileIndex = static_cast<int>(layer.tiles.size());
            Append(layer.tiles, std::move(tile), "Sprite reallocation failed !\n");

            AppendTileCollisions(context, i, c, r, &target.collisions, nullptr);

            // Looked up by the placed tile's index, which has to equal an animation's first frame.
            const auto animations = context.tileset.animationsByFirstFrame.find(i);
            if (animations != context.tileset.animationsByFirstFrame.end()) {
                for (const tiled::TilesetTile* entry : animations->second) {
                    TileAnimation animation;
                    animation.layerIndex = static_cast<int>(layerIndex);
                    animation.tileIndex = tileIndex;
                    // Longer animations are cut to the fixed array size of 100 frames; the frames
                    // after that are not shown.
                    animation.frameCount =
                        static_cast<int>(std::min<std::size_t>(entry->animation.size(), kMaxTileAnimationFrames));
                    for (int k = 0; k < animation.frameCount; ++k) {
                        constexpr float kMillisecondsPerSecond = 1000.f;
                        // Tiled gives milliseconds: 150 becomes 0.15 s.
                        animation.frameDurations[static_cast<std::size_t>(k)] =
                            static_cast<float>(entry->animation[static_cast<std::size_t>(k)].duration) /
                            kMillisecondsPerSecond;
                        animation.frameTileIds[static_cast<std::size_t>(k)] =
                            entry->animation[static_cast<std::size_t>(k)].tileid;
                    }
                    animation.frameSize = target.tileSize;
                    Append(target.tileAnimations, std::move(animation), "Realloc list of anim allocation failed !");
                }
            }
        }
    }
    // One line per layer with the count and the largest number, instead of one line per tile.
    if (beyondTileset > 0) {
        std::printf("%s: layer \"%s\" has %d tile numbers beyond the tileset (largest %u); they stay empty\n",
                    context.mapName.c_str(), source.name.c_str(), beyondTileset, static_cast<unsigned>(largest));
    }
}

// ---- object-group rules ------------------------------------------------------

void LoadTriggerLayer(LoadContext& context, const tiled::Layer& layer)
{
    for (const tiled::Object& object : layer.objects) {
        // isNearView stays false until the first UpdateRoomAnimations, so the debug view shows no
        // trigger before it.
        Trigger trigger;
        trigger.shape = MakeRect(object, context.room.scale, kZoneFill);
        trigger.name = object.name;
        trigger.value = tiled::FirstPropertyInt(object.properties);
        Append(context.room.triggers, std::move(trigger), "Trigger reallocation failed !");
    }
}

// Only point objects with one of the two names count. A door spawn is read by property name, while
// a checkpoint takes its id from the first property, so that property must stay first in the map.
void LoadPlayerLayer(LoadContext& context, const tiled::Layer& layer)
{
    for (const tiled::Object& object : layer.objects) {
        if (!object.point) {
            continue;
        }
        if (object.name == "PlayerDoorSpawn") {
            Append(context.room.doorSpawns,
                   DoorSpawn{PointOf(object, context.room.scale), tiled::IntProperty(object.properties, "id"),
                             tiled::IntProperty(object.properties, "LinkedDoorID")},
                   "Realloc player spawn failed");
        } else if (object.name == "PlayerCheckpoint") {
            Append(context.room.checkpointSpawns,
                   CheckpointSpawn{PointOf(object, context.room.scale), tiled::FirstPropertyInt(object.properties)},
                   "Realloc player spawn failed");
        }
    }
}

void LoadTransitionDoorLayer(LoadContext& context, const tiled::Layer& layer)
{
    for (const tiled::Object& object : layer.objects) {
        TransitionDoor door;
        door.shape = MakeRect(object, context.room.scale, kTransitionDoorFill);
        door.targetedRoom = tiled::IntProperty(object.properties, "TargetedRoom");
        door.targetedDoorId = tiled::IntProperty(object.properties, "targetedDoorID");
        door.id = tiled::IntProperty(object.properties, "id");
        door.cameraTransition = tiled::StringProperty(object.properties, "CameraTransition");
        Append(context.room.transitionDoors, std::move(door), "Realloc door map failed");
    }
}

// Expects three levels: the group holds one layer per door, and that layer holds one layer per
// part. In a part layer the point is the picture anchor and the other object the collision box;
// with several of a kind the last one wins.
void LoadDoorGroup(LoadContext& context, const tiled::Layer& group)
{
    for (const tiled::Layer& doorLayer : group.layers) {
        Door door;
        door.enemyToKill = tiled::IntProperty(doorLayer.properties, "enemyToKill");
        door.id = tiled::IntProperty(doorLayer.properties, "id");
        for (const tiled::Layer& partLayer : doorLayer.layers) {
            DoorPart part;
            for (const tiled::Object& object : partLayer.objects) {
                if (object.point) {
                    part.position = PointOf(object, context.room.scale);
                } else {
                    // A closed part starts with an active box and an open one with an inactive
                    // box. The box exists either way, so a door can switch later without changing
                    // the collision list.
                    const bool closed = tiled::IntProperty(object.properties, "isClosed") != 0;
                    part.collision = CollisionBox{MakeRect(object, context.room.scale, kCollisionFill), kCollisionSolid,
                                                  closed};
                    part.isClosed = closed;
                }
            }
            Append(door.parts, std::move(part), "Realloc door failed !\n");
        }
        Append(context.room.doors, std::move(door), "Realloc door failed !\n");
    }
}

void LoadEnemiesLayer(LoadContext& context, const tiled::Layer& layer)
{
    for (const tiled::Object& object : layer.objects) {
        // A spawn has to be a point object. A container is recognised by its name alone, and its
        // id, which a spawn's idContainer refers to, comes from its first property.
        if (object.point && object.name == "EnemySpawn") {
            Append(context.room.enemySpawns,
                   EnemySpawn{PointOf(object, context.room.scale), tiled::IntProperty(object.properties, "EnemyType"),
                              tiled::IntProperty(object.properties, "idContainer")},
                   "Enemies map reallocation failed !");
        } else if (object.name == "EnemiesContainer") {
            Append(context.room.enemyContainers,
                   EnemyContainer{MakeRect(object, context.room.scale, kZoneFill),
                                  tiled::FirstPropertyInt(object.properties)},
                   "Enemies container reallocation failed !");
        }
    }
}

void LoadDeathZoneLayer(LoadContext& context, const tiled::Layer& layer)
{
    for (const tiled::Object& object : layer.objects) {
        Append(context.room.deathZoneShapes, DeathZoneShape{MakeRect(object, context.room.scale, kDeathZoneFill), true},
               "Death zone reallocation failed !");
    }
}

void LoadCameraContainerLayer(LoadContext& context, const tiled::Layer& layer)
{
    for (const tiled::Object& object : layer.objects) {
        // A room has at most one camera container: if the layer holds several objects, the last
        // one stays.
        context.room.cameraContainer = MakeRect(object, context.room.scale, kCameraContainerFill);
    }
}

void LoadBackgroundGroup(LoadContext& context, const tiled::Layer& group)
{
    // An even number, so that half of the strip is a whole number of pictures. UpdateBackgrounds
    // shifts a strip by half its length, here two pictures, and the pattern lands on itself.
    constexpr int kLoopCopies = 4;
    const float scale = context.room.scale;
    for (const tiled::Layer& child : group.layers) {
        if (!child.hasImage) {
            continue;
        }
        Background background;
        background.texture = std::make_unique<sf::Texture>();
        const std::string path = assetRoot + "Assets/Maps/RoomBackground/" + child.image;
        bool loaded = false;
        // The limit counts only the path below assetRoot, so a long test folder does not make a
        // picture fail. The background is still added to the list, just without a picture.
        if (path.size() - assetRoot.size() > kMaxPathLength) {
            std::printf("%s: background path longer than %zu characters: %s\n", context.mapName.c_str(),
                        kMaxPathLength, child.image.c_str());
        } else {
            loaded = background.texture->loadFromFile(path);
        }
        if (loaded) {
            background.sprite.setTexture(*background.texture, true);
        }
        background.sprite.setScale(scale, scale);
        background.sprite.setPosition(child.offsetx * scale, child.offsety * scale);
        // The Tiled meaning of the factor: the picture follows the view by
        // (1 - factor) of its moves, so 0.5 scrolls at half the tiles' speed.
        background.driftX = 1.f - child.parallaxx;
        background.driftY = 1.f - child.parallaxy;
        background.loopX = tiled::IntProperty(child.properties, "LoopX") != 0;
        background.loopY = tiled::IntProperty(child.properties, "LoopY") != 0;
        background.followY = tiled::IntProperty(child.properties, "FollowY") != 0;
        // Without a texture there is no picture size to repeat, so the loop set-up is skipped.
        if (loaded) {
            const sf::IntRect rect = background.sprite.getTextureRect();
            // A picture that loops both ways gets copies in both directions:
            // with only the horizontal ones the vertical wrap below jumped a
            // one-picture-tall sprite by half and left a gap above it.
            if (background.loopX || background.loopY) {
                const int width = background.loopX ? kLoopCopies * rect.width : rect.width;
                // A negative height: the four stacked copies show mirrored.
                const int height = background.loopY ? -kLoopCopies * rect.height : rect.height;
                background.sprite.setTextureRect({rect.left, rect.top, width, height});
                // Without repeating, the part of the rectangle beyond the picture would show its
                // stretched edge pixels instead of further copies.
                background.texture->setRepeated(true);
            }
        }
        Append(context.room.backgrounds, std::move(background), "Realloc background failed !");
    }
}

void LoadPnjLayer(LoadContext& context, const tiled::Layer& layer)
{
    // The layer's presence alone sets this, even when it has no objects; the position then stays
    // (0, 0) and the zone empty.
    context.room.hasBlacksmith = true;
    for (const tiled::Object& object : layer.objects) {
        if (object.point) {
            context.room.blacksmithPosition = PointOf(object, context.room.scale);
        } else {
            context.room.blacksmithZone = MakeRect(object, context.room.scale, kZoneFill);
        }
    }
}

void LoadChestLayer(LoadContext& context, const tiled::Layer& layer)
{
    for (const tiled::Object& object : layer.objects) {
        if (!object.point) {
            continue;
        }
        Append(context.room.chestSpawns,
               ChestSpawn{PointOf(object, context.room.scale), tiled::IntProperty(object.properties, "Ability"),
                          tiled::IntProperty(object.properties, "Right") != 0},
               "Reallocate chest failed !");
    }
}

// Merges all tiles of the layer into one picture, so that the cabin moves and draws as a single
// sprite. It also collects the cabin's collision shapes and places the sprite at its starting
// stop.
void BuildElevatorCabin(LoadContext& context, Elevator& elevator, const tiled::Layer& tiles)
{
    Room& target = context.room;
    const float scale = target.scale;
    const float tileWorld = static_cast<float>(target.tileSize) * scale;
    std::optional<MergedSprite> cabin;
    for (int r = 0; r < tiles.height; ++r) {
        for (int c = 0; c < tiles.width; ++c) {
            const int i = TileIndexOf(tiles.data[static_cast<std::size_t>(r) * tiles.width + c], context);
            if (i < 0) {
                continue;
            }
            sf::Sprite tile;
            if (target.tilesetTexture) {
                tile.setTexture(*target.tilesetTexture);
            }
            tile.setTextureRect(TileRect(i, context.tileColumns, target.tileSize));
            tile.setScale(scale, scale);
            // Each tile is placed by its own cell, so MergeSprites can work out from the positions
            // how the tiles fit together.
            tile.setPosition(c * tileWorld, r * tileWorld);
            AppendTileCollisions(context, i, c, r, nullptr, &elevator.collisionShapes);
            if (!cabin) {
                cabin.emplace();
                cabin->texture = std::make_unique<sf::Texture>();
                cabin->sprite = tile;
                // The first tile stays on the tileset until a second one is merged in.
                if (target.tilesetTexture) {
                    // The first tile is cut into a texture of its own. A cabin of one tile never
                    // reaches MergeSprites, and the setTexture after the loop shows the cabin's
                    // whole texture, which must then hold just this tile.
                    sf::Image image = target.tilesetTexture->copyToImage();
                    const sf::IntRect rect = tile.getTextureRect();
                    sf::Image cut;
                    cut.create(static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height));
                    cut.copy(image, 0, 0, rect);
                    cabin->texture->loadFromImage(cut);
                    cabin->sprite.setTexture(*cabin->texture, true);
                }
            } else {
                // The old cabin's texture is drawn from here, so the merged picture must be
                // finished before the assignment below releases it. The result is already in world
                // px, so its sprite has scale 1.
                MergedSprite merged = MergeSprites(cabin->sprite, tile, sf::Color::Transparent);
                cabin = std::move(merged);
            }
        }
    }
    elevator.id = tiled::FirstPropertyInt(tiles.properties);
    if (cabin) {
        elevator.texture = std::move(cabin->texture);
        elevator.sprite = cabin->sprite;
        if (elevator.texture) {
            // The sprite must point at the texture the elevator now owns. The unique_ptr keeps its
            // address when the elevator is moved into the room's list.
            elevator.sprite.setTexture(*elevator.texture, true);
        }
    }
    // Local bounds, because an origin is set in unscaled coordinates. From here on the sprite's
    // position is the middle of the cabin's bottom edge, the point the stops are compared with.
    const sf::FloatRect local = elevator.sprite.getLocalBounds();
    elevator.sprite.setOrigin(local.width / 2.f, local.height);
    sf::Vector2f start{0.f, 0.f};
    // Only stops read so far are known, so the map must list the layer with the stops before the
    // cabin's tile layer. Without a stop 0 the cabin starts at (0, 0).
    for (const ElevatorStop& stop : elevator.stops) {
        if (stop.id == 0) {
            start = stop.position;
        }
    }
    elevator.sprite.setPosition(start);
}

// Each child layer is one elevator, and its own children are told apart by content: tile data is
// the cabin, "Lever group" holds one layer per lever, and any other layer gives the stops (points)
// and the ride zone (an object named "Trigger").
void LoadElevatorGroup(LoadContext& context, const tiled::Layer& group)
{
    for (const tiled::Layer& elevatorLayer : group.layers) {
        Elevator elevator;
        for (const tiled::Layer& child : elevatorLayer.layers) {
            if (child.hasData) {
                BuildElevatorCabin(context, elevator, child);
            } else if (child.name == "Lever group") {
                for (const tiled::Layer& leverLayer : child.layers) {
                    Lever lever;
                    // Keeps the debug colour right for a lever whose layer has no rectangle.
                    lever.zone.setFillColor(kZoneFill);
                    for (const tiled::Object& object : leverLayer.objects) {
                        if (object.point) {
                            lever.position = PointOf(object, context.room.scale);
                            lever.id = tiled::IntProperty(object.properties, "id");
                            lever.isActive = tiled::IntProperty(object.properties, "isActive") != 0;
                        } else {
                            lever.zone = MakeRect(object, context.room.scale, kZoneFill);
                            lever.zoneValue = tiled::FirstPropertyInt(object.properties);
                        }
                    }
                    // The state file names a lever by its index in this list, not by its id.
                    // Reordering the lever layers in a map would therefore give saved states to
                    // the wrong levers.
                    Append(elevator.levers, std::move(lever), "Realloc elevator lever failed !\n");
                }
            } else {
                for (const tiled::Object& object : child.objects) {
                    if (object.point) {
                        Append(elevator.stops,
                               ElevatorStop{PointOf(object, context.room.scale),
                                            tiled::IntProperty(object.properties, "id")},
                               "Realloc elevator pos failed !\n");
                    } else if (object.name == "Trigger") {
                        elevator.triggerZone = MakeRect(object, context.room.scale, kZoneFill);
                        elevator.triggerValue = tiled::FirstPropertyInt(object.properties);
                    }
                }
            }
        }
        elevator.isMoving = false;
        Append(context.room.elevators, std::move(elevator), "realloc elevator failed !");
    }
}

using LayerRule = void (*)(LoadContext&, const tiled::Layer&);
struct NamedRule {
    const char* name;
    LayerRule rule;
};
// Tested in this order; the first exact match runs.
constexpr NamedRule kLayerRules[] = {
    {"Elevator group", LoadElevatorGroup},
    {"Trigger", LoadTriggerLayer},
    {"Player", LoadPlayerLayer},
    {"TransitionDoor", LoadTransitionDoorLayer},
    {"Door group", LoadDoorGroup},
    {"Enemies", LoadEnemiesLayer},
    {"DeathZone", LoadDeathZoneLayer},
    {"CameraContainer", LoadCameraContainerLayer},
    {"Background", LoadBackgroundGroup},
    {"Pnj", LoadPnjLayer},
    {"Chest", LoadChestLayer},
};

sf::FloatRect ViewBounds(const sf::View& view)
{
    // A rotated view covers at most the circle around its half diagonal.
    const sf::Vector2f size = view.getSize();
    const sf::Vector2f center = view.getCenter();
    if (view.getRotation() == 0.f) {
        return {center.x - size.x / 2.f, center.y - size.y / 2.f, size.x, size.y};
    }
    // For a 1920 x 1080 view the radius is about 1101.5 px, so the square is 2203 px wide. It can
    // be larger than the rotated view needs, which costs a few extra chunks but leaves no gap.
    const float radius = std::sqrt(size.x * size.x + size.y * size.y) / 2.f;
    return {center.x - radius, center.y - radius, 2.f * radius, 2.f * radius};
}

}  // namespace

// DrawRoomLayer and DrawMiddleLayers add one per draw call; none of the functions here sets it
// back to zero.
DrawStats drawStats;

// Only the copies in the list change. The grid needs no rebuild, because BuildCollisionGrid keeps
// elevator boxes in its moving list and offers them for every area.
void SyncElevatorCollisions(Room& target, std::size_t elevatorIndex)
{
    if (elevatorIndex >= target.elevators.size()) {
        return;
    }
    const Elevator& elevator = target.elevators[elevatorIndex];
    // Stops at the shorter list, so shapes that have not been given an index yet are left out.
    for (std::size_t k = 0; k < elevator.collisionIndices.size() && k < elevator.collisionShapes.size(); ++k) {
        const int index = elevator.collisionIndices[k];
        if (index >= 0 && static_cast<std::size_t>(index) < target.collisions.size()) {
            target.collisions[static_cast<std::size_t>(index)].shape.setPosition(
                elevator.collisionShapes[k].getPosition());
            target.collisions[static_cast<std::size_t>(index)].shape.setSize(elevator.collisionShapes[k].getSize());
        }
    }
}

// The first spawn with the id wins. The pointer leads into the room's own list, so it must not be
// kept across a room change.
const CheckpointSpawn* FindCheckpointSpawn(const Room& target, int id)
{
    for (const CheckpointSpawn& spawn : target.checkpointSpawns) {
        if (spawn.id == id) {
            return &spawn;
        }
    }
    return nullptr;
}

// Compares the spawn's own id, not its linkedDoorId. The pointer is valid as long as the list is
// unchanged.
const DoorSpawn* FindDoorSpawn(const Room& target, int id)
{
    for (const DoorSpawn& spawn : target.doorSpawns) {
        if (spawn.id == id) {
            return &spawn;
        }
    }
    return nullptr;
}

std::string RoomMapPath(int roomNumber) { return "Assets/Maps/Rooms/Room" + std::to_string(roomNumber) + ".json"; }

bool RoomMapExists(int roomNumber)
{
    // With an error code the check does not throw on a file system error; it just answers false.
    std::error_code error;
    return std::filesystem::is_regular_file(assetRoot + RoomMapPath(roomNumber), error);
}

// Replaces the loaded room. On false `room` is empty, so the caller must be ready to go on without
// one. The tile size must not be 0, as the tileset picture's size is divided by it.
bool LoadRoomMap(sf::RenderWindow* window, const std::string& mapPath, int tileSize, float scale, int roomNumber)
{
    // Drops the previous room without writing its elevator states; call DestroyRoom first when
    // they are to be kept.
    room.reset();
    LoadingScreen screen;
    OpenLoadingScreen(screen, window);

    const auto map = tiled::LoadMap(assetRoot + mapPath);
    if (!map.value) {
        std::printf("%s\n", map.error.c_str());
        // rfind with position 0 tests only the start of the text, so the extra line with the room
        // number is printed just for files that were not found.
        if (map.error.rfind("Unable to find", 0) == 0) {
            std::printf("Room %d cannot be loaded: %s\n", roomNumber, mapPath.c_str());
        }
        return false;
    }

    // `target` refers to the object inside the optional and is invalid as soon as room.reset()
    // runs.
    Room& target = room.emplace();
    target.roomId = roomNumber;
    target.bossRoom = 0;
    std::string tilesetName;
    for (const tiled::Property& property : map.value->properties) {
        if (property.name == "tsx name") {
            // This one name selects both files and the biome: "Forest" leads to
            // Tileset-Forest.json, Forest.png and BIOME_FOREST. A property of another type counts
            // as an empty name.
            tilesetName = property.type == tiled::PropertyType::STRING ? property.stringValue : std::string{};
        } else if (property.name == "Boss room") {
            target.bossRoom = property.AsInt();
        }
    }
    target.tilesetName = tilesetName;
    if (const std::optional<Biome> biome = BiomeOfTileset(tilesetName)) lastBiome = *biome;
    target.biome = lastBiome;

    const std::string tilesetPath = "Assets/Maps/Tilesets/Tileset-" + tilesetName + ".json";
    const std::string imagePath = "Assets/Maps/Tilesets/" + tilesetName + ".png";
    const auto tileset = tiled::LoadTileset(assetRoot + tilesetPath);
    if (!tileset.value) {
        std::printf("%s\n", tileset.error.c_str());
        if (tileset.error.rfind("Unable to find", 0) == 0) {
            std::printf("Room %d cannot be loaded: %s needs %s\n", roomNumber, mapPath.c_str(), tilesetPath.c_str());
        }
        // Takes back the room begun above, so nothing meets one without layers.
        room.reset();
        return false;
    }
    target.tilesetTexture = std::make_unique<sf::Texture>();
    if (!target.tilesetTexture->loadFromFile(assetRoot + imagePath)) {
        std::printf("%s: tileset picture %s is missing; the tiles are not drawn\n", mapPath.c_str(), imagePath.c_str());
        // The load goes on without the picture: collisions, triggers and spawns still work, and
        // DrawRoomLayer returns early on the null pointer.
        target.tilesetTexture.reset();
    }

    target.scale = scale;
    target.tileSize = tileSize;
    target.updateRange = kInitialUpdateRange;
    target.rangeCircle.setRadius(kInitialUpdateRange);
    target.rangeCircle.setOrigin(kInitialUpdateRange, kInitialUpdateRange);
    target.rangeCircle.setPosition(kRangeCirclePosition);
    target.rangeCircle.setFillColor(sf::Color::Transparent);
    target.rangeCircle.setOutlineColor(sf::Color::Red);
    target.rangeCircle.setOutlineThickness(kRangeOutline);
    // A map 20 tiles wide with 32 px tiles at scale 3 is 1920 world px wide.
    target.pixelWidth = static_cast<int>(static_cast<float>(map.value->width) * static_cast<float>(tileSize) * scale);
    target.pixelHeight = static_cast<int>(static_cast<float>(map.value->height) * static_cast<float>(tileSize) * scale);

    const TilesetIndex index = IndexTileset(*tileset.value);
    LoadContext context{target, *map.value, index, mapPath, 0, 0};
    if (target.tilesetTexture) {
        // Whole tiles only: a picture 330 px wide counts as 10 columns of 32 px.
        context.tileColumns = static_cast<int>(target.tilesetTexture->getSize().x) / tileSize;
        context.tileRows = static_cast<int>(target.tilesetTexture->getSize().y) / tileSize;
    }

    for (const tiled::Layer& source : map.value->layers) {
        UpdateLoadingScreen(screen);
        RoomLayer layer;
        layer.name = source.name;
        // Every map layer gets an entry, also one without tiles. The list keeps the map's order,
        // which is the drawing order, and "Elevator group" marks the depth at which the cabins are
        // drawn.
        Append(target.layers, std::move(layer), "Layer reallocation failed !\n");
        if (source.hasData) {
            BuildLayerTiles(context, source, target.layers.size() - 1);
        }
        for (const NamedRule& rule : kLayerRules) {
            if (source.name == rule.name) {
                rule.rule(context, source);
                // Has to run before the elevator boxes are copied into the collision list below,
                // so that the copies start where the restored cabin stands.
                if (rule.rule == LoadElevatorGroup) {
                    ReadElevatorStates(target);
                }
                break;
            }
        }
    }

    // Boxes that move or switch go last: elevators first, then door parts.
    for (Elevator& elevator : target.elevators) {
        elevator.collisionIndices.clear();
        for (const sf::RectangleShape& shape : elevator.collisionShapes) {
            // The index is noted before the append, while the list's size is still the place the
            // copy will take.
            elevator.collisionIndices.push_back(static_cast<int>(target.collisions.size()));
            Append(target.collisions, CollisionBox{shape, kCollisionSolid, true},
                   "realloc for link elevator collisions with map collisions failed !\n");
        }
    }
    for (Door& door : target.doors) {
        for (DoorPart& part : door.parts) {
            part.collisionIndex = static_cast<int>(target.collisions.size());
            // The list holds a copy. Later changes to part.collision do not reach it; the box the
            // room collides with is the one at collisionIndex.
            Append(target.collisions, CollisionBox{part.collision},
                   "realloc for link door collisions with map collisions failed !\n");
        }
    }
    // Comes after the last append, so that all boxes are filed. From here on only elevator boxes
    // may move; a filed box that moved would be looked for in its old cells.
    BuildCollisionGrid(target);
    std::printf("nb of collisions : %d\n", static_cast<int>(target.collisions.size()));
    return true;
}

// Writes the elevator states while the room still exists, then empties it. A room without
// elevators writes no file, and a call without a room does nothing.
void DestroyRoom()
{
    if (!room) {
        return;
    }
    if (!room->elevators.empty()) {
        (void)WriteElevatorStates(*room);  // a failure has been told; the room goes anyway
    }
    room.reset();
}

// Marks the triggers near `center` and advances the tile animations by dt seconds. The animations
// run for the whole room; `range` limits only the triggers.
void UpdateRoomAnimations(sf::Vector2f center, float range, float dt)
{
    if (!room) {
        return;
    }
    Room& target = *room;
    target.rangeCircle.setPosition(center);
    if (range != target.updateRange) {
        target.rangeCircle.setRadius(range);
        // The origin has to follow the radius, or the circle would no longer be centred on its
        // position.
        target.rangeCircle.setOrigin(range, range);
        target.updateRange = range;
    }
    const sf::Vector2f circle = target.rangeCircle.getPosition();
    for (Trigger& trigger : target.triggers) {
        const sf::FloatRect box = trigger.shape.getGlobalBounds();
        const float dx = box.left + box.width / 2.f - circle.x;
        const float dy = box.top + box.height / 2.f - circle.y;
        // The box counts as a circle of radius (width + height) / 2, which is at least its half
        // diagonal: 200 against about 158 for a 300 x 100 box. A trigger reaching into the range
        // is thus not missed, though one slightly outside may be marked.
        trigger.isNearView = std::sqrt(dx * dx + dy * dy) < range + (box.width + box.height) / 2.f;
    }
    // In pixels here, divided by the frame size below. Without a picture it is 0, and TileRect
    // falls back to the first cut.
    const int columns = target.tilesetTexture ? static_cast<int>(target.tilesetTexture->getSize().x) : 0;
    for (TileAnimation& animation : target.tileAnimations) {
        if (animation.frameCount <= 0) {
            continue;
        }
        animation.timer += dt;
        // The time beyond the duration is dropped: at most one switch a frame.
        while (animation.timer > animation.frameDurations[static_cast<std::size_t>(animation.currentFrame)]) {
            // Wraps to the first frame after the last: with 4 frames, 3 is followed by 0.
            animation.currentFrame = (animation.currentFrame + 1) % animation.frameCount;
            animation.timer = 0.f;
            RoomLayer& layer = target.layers[static_cast<std::size_t>(animation.layerIndex)];
            RoomTile& tile = layer.tiles[static_cast<std::size_t>(animation.tileIndex)];
            const int id = animation.frameTileIds[static_cast<std::size_t>(animation.currentFrame)];
            // The tile record changes together with its quad, so logic that reads tileId sees the
            // frame that is drawn.
            tile.tileId = id;
            tile.textureRect = TileRect(id, animation.frameSize > 0 ? columns / animation.frameSize : 0,
                                        animation.frameSize);
            SetQuadTexCoords(layer.chunks[static_cast<std::size_t>(tile.chunk)].vertices,
                             static_cast<std::size_t>(tile.vertex), tile.textureRect);
            // The timer has just been set to 0, so this is true only when the new frame's duration
            // is 0 or less.
            if (animation.timer >= animation.frameDurations[static_cast<std::size_t>(animation.currentFrame)]) {
                break;  // a zero-length frame must not spin forever
            }
        }
    }
}

// Moves the backgrounds by the view's movement since the last call: with a parallax factor of 0.5,
// a view move of 10 px shifts a picture by 5 px. The caller keeps lastCameraCenter between calls;
// after a jump of the view it decides how far the pictures travel.
void UpdateBackgrounds(Room& target, const sf::View& view, sf::Vector2f& lastCameraCenter)
{
    // Rooms 12 and 22 keep their following pictures higher on the screen.
    constexpr int kFollowYHalfRooms[] = {12, 22};
    constexpr float kFollowYHalfOffset = 270.f;  // px above the view centre
    constexpr float kFollowYOffset = 540.f;
    const sf::Vector2f center = view.getCenter();
    const sf::Vector2f size = view.getSize();
    const sf::Vector2f last = lastCameraCenter;
    // While the view stands still, nothing is moved, wrapped or placed by followY.
    if (center.x != last.x || center.y != last.y) {
        const bool halfOffsetRoom = std::find(std::begin(kFollowYHalfRooms), std::end(kFollowYHalfRooms),
                                              target.roomId) != std::end(kFollowYHalfRooms);
        const float viewLeft = center.x - size.x / 2.f;
        const float viewTop = center.y - size.y / 2.f;
        const float viewBottom = center.y + size.y / 2.f;
        for (Background& background : target.backgrounds) {
            sf::Sprite& sprite = background.sprite;
            sprite.move((center.x - last.x) * background.driftX, (center.y - last.y) * background.driftY);
            const sf::FloatRect bounds = sprite.getGlobalBounds();
            if (background.loopX) {
                // Once the view's left edge passes the strip's middle, the strip moves on by half
                // its width. With a strip 7680 px wide at 0 and the view's left at 3900, it jumps
                // to 3840. The repeated pattern matches there, so the jump is not seen. One call
                // shifts by at most one half.
                if (viewLeft > bounds.left + bounds.width / 2.f) {
                    sprite.setPosition(bounds.left + bounds.width / 2.f, bounds.top);
                } else if (bounds.left > viewLeft) {
                    sprite.setPosition(bounds.left - bounds.width / 2.f, bounds.top);
                }
            }
            // Read again, because the horizontal wrap may just have moved the sprite.
            const sf::FloatRect moved = sprite.getGlobalBounds();
            if (background.loopY) {
                if (viewBottom > moved.top + moved.height) {
                    sprite.setPosition(sprite.getPosition().x, moved.top + moved.height / 2.f);
                } else if (moved.top > viewTop) {
                    sprite.setPosition(sprite.getPosition().x, moved.top - moved.height / 2.f);
                }
            }
            if (background.followY) {
                // Done last, so it overrides the vertical drift and wrap above: the picture's top
                // stays at a fixed distance above the view centre.
                sprite.setPosition(sprite.getPosition().x, center.y - (halfOffsetRoom ? kFollowYHalfOffset : kFollowYOffset));
            }
        }
    }
    lastCameraCenter = center;
}

// Draws only the chunks the target's current view touches, so the view must be set before the
// call. The cost follows the number of such chunks, one draw call each.
void DrawRoomLayer(sf::RenderTarget& target, const Room& source, std::size_t layerIndex)
{
    if (layerIndex >= source.layers.size() || !source.tilesetTexture) {
        return;
    }
    const RoomLayer& layer = source.layers[layerIndex];
    if (layer.tiles.empty() || layer.chunkColumns == 0) {
        return;
    }
    const sf::FloatRect visible = ViewBounds(target.getView());
    const float chunkWorld = kChunkTiles * static_cast<float>(source.tileSize) * source.scale;
    // A chunk is 1536 world px wide with 32 px tiles at scale 3. A view from 3000 to 4920 covers
    // floor(1.95) = 1 to floor(3.20) = 3, so columns 1 to 3 are drawn.
    const int firstColumn = std::max(0, static_cast<int>(std::floor(visible.left / chunkWorld)));
    const int lastColumn =
        std::min(layer.chunkColumns - 1, static_cast<int>(std::floor((visible.left + visible.width) / chunkWorld)));
    const int firstRow = std::max(0, static_cast<int>(std::floor(visible.top / chunkWorld)));
    // Floor matters for negative values: a view wholly above the map ends at row -1 and the loop
    // does not run, where plain truncation could give row 0.
    const int lastRow =
        std::min(layer.chunkRows - 1, static_cast<int>(std::floor((visible.top + visible.height) / chunkWorld)));
    sf::RenderStates states;
    states.texture = source.tilesetTexture.get();
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const TileChunk& chunk = layer.chunks[static_cast<std::size_t>(r) * layer.chunkColumns + c];
            if (chunk.vertices.getVertexCount() == 0) {
                continue;
            }
            target.draw(chunk.vertices, states);
            ++drawStats.drawCalls;
        }
    }
}

// Draws every layer of that name, in map order, and nothing when none matches.
void DrawLayersNamed(sf::RenderTarget& target, const std::string& name)
{
    if (!room) {
        return;
    }
    for (std::size_t i = 0; i < room->layers.size(); ++i) {
        if (room->layers[i].name == name) {
            DrawRoomLayer(target, *room, i);
        }
    }
}

// Draws the layers in map order, except those named "Background" and "Foreground", which
// DrawLayersNamed can draw by name.
void DrawMiddleLayers(sf::RenderTarget& target)
{
    if (!room) {
        return;
    }
    for (std::size_t i = 0; i < room->layers.size(); ++i) {
        const std::string& name = room->layers[i].name;
        if (name == "Background" || name == "Foreground") {
            continue;
        }
        // All cabins are drawn at the depth of this layer, in place of tiles.
        if (name == "Elevator group") {
            for (const Elevator& elevator : room->elevators) {
                target.draw(elevator.sprite);
                ++drawStats.drawCalls;
            }
            continue;
        }
        DrawRoomLayer(target, *room, i);
    }
}

void DrawRoomDebug(sf::RenderTarget& target)
{
    // Shows the shapes as the game state has them: inactive boxes, such as those of open doors,
    // and triggers outside the update range are left out.
    if (!core::showHitboxes || !room) {
        return;
    }
    for (const CollisionBox& box : room->collisions) {
        if (box.isActive) {
            target.draw(box.shape);
        }
    }
    for (const Trigger& trigger : room->triggers) {
        if (trigger.isNearView) {
            target.draw(trigger.shape);
        }
    }
    for (const DeathZoneShape& zone : room->deathZoneShapes) {
        if (zone.isShown) {
            target.draw(zone.shape);
        }
    }
    for (const TransitionDoor& door : room->transitionDoors) {
        target.draw(door.shape);
    }
    for (const EnemyContainer& container : room->enemyContainers) {
        target.draw(container.shape);
    }
    for (const Elevator& elevator : room->elevators) {
        target.draw(elevator.triggerZone);
        for (const Lever& lever : elevator.levers) {
            target.draw(lever.zone);
        }
    }
    if (room->cameraContainer) {
        target.draw(*room->cameraContainer);
    }
    target.draw(room->rangeCircle);
}

// Draws both sprites into one new texture the size of their common bounds, `second` on top. The
// returned sprite points at the returned texture, so the two must be kept together.
MergedSprite MergeSprites(const sf::Sprite& first, const sf::Sprite& second, sf::Color clearColor)
{
    const sf::FloatRect a = first.getGlobalBounds();
    const sf::FloatRect b = second.getGlobalBounds();
    const float left = std::min(a.left, b.left);
    const float top = std::min(a.top, b.top);
    const float right = std::max(a.left + a.width, b.left + b.width);
    const float bottom = std::max(a.top + a.height, b.top + b.height);

    sf::Sprite copyA = first;
    sf::Sprite copyB = second;
    // With the origin at the top-left corner, a copy's position is where its picture starts, which
    // the shift below relies on.
    copyA.setOrigin(0.f, 0.f);
    copyB.setOrigin(0.f, 0.f);
    // Both copies go left (and up) in whole pixels until one reaches 0.
    const float shiftX = std::max(0.f, std::ceil(std::min(copyA.getPosition().x, copyB.getPosition().x)));
    const float shiftY = std::max(0.f, std::ceil(std::min(copyA.getPosition().y, copyB.getPosition().y)));
    // Tiles at x = 96 and x = 192, each 96 px wide, shift by 96 and fill a canvas 192 px wide from
    // 0.
    copyA.move(-shiftX, -shiftY);
    copyB.move(-shiftX, -shiftY);

    MergedSprite result;
    result.texture = std::make_unique<sf::Texture>();
    const auto width = static_cast<unsigned>(std::fabs(right - left));
    const auto height = static_cast<unsigned>(std::fabs(bottom - top));
    sf::RenderTexture canvas;
    if (width > 0 && height > 0 && canvas.create(width, height)) {
        canvas.clear(clearColor);
        canvas.draw(copyA);
        canvas.draw(copyB);
        // display() has to finish the canvas before its texture is read. The texture is then
        // copied, because the canvas ends with this function.
        canvas.display();
        *result.texture = canvas.getTexture();
        result.sprite.setTexture(*result.texture, true);
    } else {
        std::printf("\nerror function CreateSprite : no texture\n");
    }
    // Puts the merged picture back where the two sprites stood, so the next merge can measure it
    // against further tiles.
    result.sprite.setPosition(left, top);
    return result;
}

}  // namespace world
