// The tile catalogue shared by the tileset painter, the room compiler, the
// minimap renderer and the world validator: which tile index plays which role.
// Every tileset ("Forest", "City") uses the same layout, so a room source does
// not care which biome it is painted in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace worldgen {

constexpr int kTileSize = 32;          // map px
constexpr int kRoomScale = 3;          // world px per map px
constexpr int kTilesetColumns = 16;
constexpr int kTilesetRows = 65;  // rows 0-9 the shared tiles, 10-39 and 48-64 the landmark blocks, 40-47 the macros
constexpr int kTileCount = kTilesetColumns * kTilesetRows;

// Neighbour bits of the 8-neighbourhood, set when the neighbour is of the same
// terrain. Diagonals only count when both cardinals next to them are set
// (the usual 47-case "blob" reduction).
constexpr int kN = 1, kE = 2, kS = 4, kW = 8, kNE = 16, kSE = 32, kSW = 64, kNW = 128;

int ReduceBlobMask(int mask);
// The 47 reduced masks in a fixed order; the index in this list is the tile's
// offset inside a blob block.
const std::vector<int>& BlobMasks();
int BlobIndex(int reducedMask);

// Tile index layout (0-based tile ids; the map stores id + 1).
constexpr int kGroundBlob = 0;          // 47 tiles, solid
constexpr int kGroundFill = 47;         // 3 more full-interior variants, solid
constexpr int kWallBlob = 50;           // 47 tiles, back wall, no collision
constexpr int kWallFill = 97;           // 3 more back-wall interior variants
constexpr int kPlatformSingle = 100;    // one-way platforms, kind 1
constexpr int kPlatformLeft = 101;
constexpr int kPlatformMiddle = 102;
constexpr int kPlatformRight = 103;
constexpr int kSpikes = 104;            // thorns (Forest) / spikes (City), no collision
constexpr int kLiquidTop = 105;         // 4 animation frames
constexpr int kLiquidBody = 109;        // 4 animation frames
constexpr int kTorch = 113;             // 4 animation frames (torch / street lamp)
constexpr int kBanner = 117;            // 4 animation frames (vines / banner)
constexpr int kTuft = 121;              // 3 variants: grass (Forest) / weeds (City)
constexpr int kHang = 124;              // 2 variants: roots (Forest) / chains (City)
constexpr int kSign = 126;
constexpr int kShroom = 127;            // mushroom / crate
constexpr int kPipeH = 128;
constexpr int kPipeV = 129;
constexpr int kPipeElbow = 130;
constexpr int kRock = 131;              // rock / valve
constexpr int kCabin = 132;             // 3 x 2 elevator cabin: 132..134 roof row, 135..137 floor row
constexpr int kWindow = 138;
constexpr int kFlower = 139;
constexpr int kLampPost = 140;          // 4 animation frames: a lantern on a post, for torches in the open
// Signposts with a painted sign of what lies ahead (a board on a post, like
// kSign): ability gates say what they need, hub exits where they lead.
constexpr int kSignDash = 144;          // two chevrons with speed lines: a gap for the dash
constexpr int kSignRun = 145;           // three long chevrons: a leap that needs the run
constexpr int kSignChest = 146;         // a chest: an ability waits that way
constexpr int kSignStatue = 147;        // a statue: a checkpoint that way
constexpr int kSignUp = 148;            // an arrow up: the way back up
constexpr int kSignPond = 149;          // a drop of water: the pond
constexpr int kSignThorns = 150;        // thorns: danger ahead
constexpr int kSignCloud = 151;         // a cloud under an arrow up: a climb that needs the cloud
constexpr int kUsedTiles = 152;

// Ground fill in macro-tiles: kGroundMacros pictures of kMacroSize x
// kMacroSize tiles each, side by side in sheet rows 40-43. A fill cell shows
// the tile of its place in its macro cell, and each macro cell picks its
// picture from a hash, so the earth's stones and roots run across tile
// borders and no period shows. Solid, like the other ground.
constexpr int kMacroSize = 4;
constexpr int kGroundMacros = 3;
constexpr int kGroundMacroRow = 40;
constexpr int GroundMacroTile(int macro, int dx, int dy) {
    return (kGroundMacroRow + dy) * kTilesetColumns + macro * kMacroSize + dx;
}
static_assert(kGroundMacros * kMacroSize <= kTilesetColumns, "the macros sit side by side in one band of rows");
// The back wall's fill in the same way, in sheet rows 44-47 (no collision).
constexpr int kWallMacros = 3;
constexpr int kWallMacroRow = 44;
constexpr int WallMacroTile(int macro, int dx, int dy) {
    return (kWallMacroRow + dy) * kTilesetColumns + macro * kMacroSize + dx;
}
static_assert(kWallMacros * kMacroSize <= kTilesetColumns, "the macros sit side by side in one band of rows");

// Landmarks: the one big thing a room is remembered by (a giant tree, a
// waterfall, a bell...), painted as one block of tiles in the sheet and
// stamped by a room's `landmark` line into a tile layer behind the hero.
// They have no collision. A block's rows lie kTilesetColumns ids apart.
// An animated landmark keeps its `frames` pictures side by side, frame k
// w tiles right of frame k - 1; the rooms stamp frame 0 and the tileset
// animates each of its tiles through the others.
struct Landmark {
    const char* name;
    bool city;        // painted in the City and Sanctum sheets, else in the Forest's
    int column, row;  // the block's top-left tile in the sheet
    int w, h;         // tiles
    int frames = 1;
    int TileAt(int dx, int dy, int frame = 0) const { return (row + dy) * kTilesetColumns + column + frame * w + dx; }
};
const std::vector<Landmark>& Landmarks();
const Landmark* FindLandmark(const std::string& name);

constexpr int kLiquidFrames = 4;
constexpr int kAnimFrameMs = 160;

// Collision of the one-way platform tiles: a thin strip at the top, thicker
// than the hero's fastest fall per frame (20 world px = 6.7 map px).
constexpr int kPlatformBoxHeight = 10;  // map px
// The elevator cabin (3 x 2 tiles). The game re-lays its boxes at cabin top +
// 111 world px = 37 map px, i.e. 5 map px into the picture's second row, where
// the floor plate is painted. A tile layer sits on the grid, but the cabin is
// drawn on its stop: the stops sit kCabinLift above the grid cell's bottom,
// so the plate (picture y 32 + 5) lines up with the top of a floor tile. The
// tileset box (laid on the grid on a room's first visit) is raised by the
// same lift, so both visits put the floor at the same height.
constexpr int kCabinFloorY = 5;          // floor plate in the picture's second row, map px
constexpr int kCabinRelayDrop = 37;      // cabin top -> re-laid floor box, map px (111 world px)
constexpr int kCabinLift = 5;            // grid cell bottom - stop y, map px
constexpr int kCabinBoxY = kCabinFloorY - kCabinLift;  // tileset box, local y in a second-row tile
constexpr int kCabinBoxHeight = 10;
static_assert(kCabinRelayDrop == kTileSize + kCabinFloorY, "the plate is where the game re-lays the boxes");

// The game's view at a spot, in map px, for the tools that look at a room as
// the player does: 1920 x 1080 world px (640 x 360 map px), shrunk to the
// container when the container is smaller, fitted to the container in the
// boss arenas; aimed a little above the hero's feet and kept inside the
// container (centred on it along a side it cannot fill).
struct ViewRect { double x = 0, y = 0, w = 0, h = 0; };
constexpr double kViewMapWidth = 640, kViewMapHeight = 360;  // map px
constexpr double kViewAimRaise = 0.14;                       // of the view height, as the camera aims
ViewRect GameViewAt(ViewRect container, double feetX, double feetY, bool fitted);

// What a tile does for collision: none, solid (kind 0) or one-way (kind 1).
enum class TileCollision { NONE, SOLID, ONE_WAY, CABIN };
TileCollision CollisionOf(int tileId);

}  // namespace worldgen
