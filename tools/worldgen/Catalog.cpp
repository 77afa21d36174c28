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

TileCollision CollisionOf(int tileId) {
    if (tileId >= kGroundBlob && tileId < kGroundFill + 3) return TileCollision::SOLID;
    if (tileId >= kPlatformSingle && tileId <= kPlatformRight) return TileCollision::ONE_WAY;
    if (tileId >= kCabin + 3 && tileId < kCabin + 6) return TileCollision::CABIN;
    return TileCollision::NONE;
}

}  // namespace worldgen
