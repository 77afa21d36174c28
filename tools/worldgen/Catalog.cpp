#include "Catalog.hpp"

#include <algorithm>

namespace worldgen {

int ReduceBlobMask(int mask) {
    int reduced = mask & (kN | kE | kS | kW);
    auto keep = [&](int diagonal, int a, int b) {
        if ((mask & diagonal) && (mask & a) && (mask & b)) reduced |= diagonal;
    };
    keep(kNE, kN, kE);
    keep(kSE, kS, kE);
    keep(kSW, kS, kW);
    keep(kNW, kN, kW);
    return reduced;
}

const std::vector<int>& BlobMasks() {
    static const std::vector<int> masks = [] {
        std::vector<int> list;
        for (int m = 0; m < 256; ++m) {
            int r = ReduceBlobMask(m);
            if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
        }
        std::sort(list.begin(), list.end());
        return list;
    }();
    return masks;
}

int BlobIndex(int reducedMask) {
    const auto& masks = BlobMasks();
    auto it = std::find(masks.begin(), masks.end(), reducedMask);
    return it == masks.end() ? 0 : static_cast<int>(it - masks.begin());
}

const std::vector<Landmark>& Landmarks() {
    // blocks below the shared tiles (rows 10-39, and 48 on past the macros); none overlaps another in its sheet
    static const std::vector<Landmark> list = {
        {"tree", false, 0, 10, 10, 10},      // room 1: a giant hollow tree
        {"roots", false, 10, 10, 6, 10},     // room 2: the tree's roots through the hub's ceiling
        {"crystals", false, 0, 20, 6, 4},    // room 3: a glowing crystal cluster
        {"shrine", false, 6, 20, 6, 5},      // room 7: a carved arch with glowing runes
        {"falls", false, 0, 48, 3, 17, 4},   // room 4: an underground waterfall, 4 frames
        {"mushrooms", false, 0, 25, 6, 5},   // room 9: giant glowing mushrooms
        {"bell", true, 0, 10, 6, 6},         // room 16: the bell tower's bell
        {"rose", true, 6, 10, 5, 5},         // room 18: a round stained-glass window
        {"bones", false, 6, 25, 6, 4},       // room 5: the bones of a great beast
        {"face", false, 6, 29, 5, 6},        // room 8: a stone face carved into the rock
        {"tower", false, 0, 30, 5, 9},       // room 10: a ruined watchtower
        {"washing", true, 0, 16, 8, 3},      // room 11: washing on lines across the street
        {"furnace", true, 0, 19, 6, 6},      // room 20: a foundry's furnace
        {"goddess", true, 6, 19, 4, 7},      // room 21: the Goddess in stone
        {"organ", true, 10, 16, 6, 7},       // room 22: the Sanctum's organ
    };
    return list;
}

const Landmark* FindLandmark(const std::string& name) {
    for (const Landmark& l : Landmarks())
        if (name == l.name) return &l;
    return nullptr;
}

TileCollision CollisionOf(int tileId) {
    if (tileId >= kGroundBlob && tileId < kGroundFill + 3) return TileCollision::SOLID;
    if (tileId >= GroundMacroTile(0, 0, 0) && tileId <= GroundMacroTile(kGroundMacros - 1, kMacroSize - 1, kMacroSize - 1) &&
        tileId % kTilesetColumns < kGroundMacros * kMacroSize)
        return TileCollision::SOLID;
    if (tileId >= kPlatformSingle && tileId <= kPlatformRight) return TileCollision::ONE_WAY;
    if (tileId >= kCabin + 3 && tileId < kCabin + 6) return TileCollision::CABIN;
    return TileCollision::NONE;
}

ViewRect GameViewAt(ViewRect container, double feetX, double feetY, bool fitted) {
    const double kx = container.w / kViewMapWidth, ky = container.h / kViewMapHeight;
    const double fit = (fitted || kx < 1 || ky < 1) ? std::min(kx, ky) : 1.0;
    const double w = kViewMapWidth * fit, h = kViewMapHeight * fit;
    auto keep = [](double centre, double half, double lo, double hi) {
        if (hi - lo <= 2 * half) return (lo + hi) / 2;
        return std::clamp(centre, lo + half, hi - half);
    };
    const double cx = keep(feetX, w / 2, container.x, container.x + container.w);
    const double cy = keep(feetY - kViewAimRaise * h, h / 2, container.y, container.y + container.h);
    return {cx - w / 2, cy - h / 2, w, h};
}

}  // namespace worldgen
