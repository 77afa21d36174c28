#pragma once
#include <SFML/Graphics.hpp>

#include <cstddef>
#include <memory>
#include <string>

#include "world/Room.hpp"

namespace world {

// The longest asset path the rooms may name, characters (the map format's
// readers kept them in fixed buffers).
inline constexpr std::size_t kMaxPathLength = 259;

// "Assets/Maps/Rooms/RoomN.json": where room N's map lives.
[[nodiscard]] std::string RoomMapPath(int roomNumber);
// Whether room N has a map file at all (under assetRoot). A save naming a room
// without one names no room of this game.
[[nodiscard]] bool RoomMapExists(int roomNumber);

// Reads one Tiled map (and its tileset, pictures, elevator state file) into
// `room`. False when the room cannot be built: one line naming the file and
// the fault has been printed and `room` is empty. The window shows the
// loading screen meanwhile; pass nullptr to load without one (tests, tools).
bool LoadRoomMap(sf::RenderWindow* window, const std::string& mapPath, int tileSize, float scale, int roomNumber);

// Releases the room (writing its elevator state file first when it has
// elevators).
void DestroyRoom();

// Once a frame: the near-the-view flags and the tile animations.
void UpdateRoomAnimations(sf::Vector2f center, float range, float dt);

// Moves the parallax pictures with the view: each by its drift times the
// view centre's move since `lastCameraCenter`, then the looping and
// following pictures jump to keep covering the view. `lastCameraCenter`
// becomes the view centre.
void UpdateBackgrounds(Room& target, const sf::View& view, sf::Vector2f& lastCameraCenter);

// Tile drawing: one draw call per layer (one tileset per room).
void DrawRoomLayer(sf::RenderTarget& target, const Room& source, std::size_t layerIndex);
// Layers named `name` / all layers except "Background" and "Foreground" (the
// "Elevator group" layer draws the cabins instead).
void DrawLayersNamed(sf::RenderTarget& target, const std::string& name);
void DrawMiddleLayers(sf::RenderTarget& target);

// Draw calls issued by the room drawing since the counter was last zeroed
// (the benchmark reads it).
struct DrawStats {
    long long drawCalls = 0;
};
extern DrawStats drawStats;

// Boxes, zones and the range circle, only while core::showHitboxes is set.
void DrawRoomDebug(sf::RenderTarget& target);
// The same flag under the room module's name (it is core::showHitboxes).
extern bool& showHitboxes;

// One picture made of two sprites (elevator cabins, doors). The result owns its
// texture; the sources are left alone (drop them to "destroy" them).
struct MergedSprite {
    std::unique_ptr<sf::Texture> texture;
    sf::Sprite sprite;
};
[[nodiscard]] MergedSprite MergeSprites(const sf::Sprite& first, const sf::Sprite& second, sf::Color clearColor);

}  // namespace world
