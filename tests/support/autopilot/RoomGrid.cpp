#include "RoomGrid.hpp"

#include <cmath>
#include <deque>
#include <map>

namespace autopilot {

namespace {

constexpr int kHeroCells = 2;       // the hero is under 2 tiles tall
constexpr int kJumpRise = 3;        // cells a jump climbs (300 px apex, 96 px tiles: the third only just)
constexpr int kJumpFall = 4;        // cells below the take-off a jump may land
constexpr int kJumpAcross = 5;      // cells a running jump surely crosses at one height
constexpr int kJumpAcrossHigh = 3;  // ... while climbing to the top of its rise
constexpr float kEdgeSlack = 4.f;   // px below a platform's top still counted as its cell

}  // namespace

RoomGrid::RoomGrid(const world::Room& room, Abilities abilities) : abilities_(abilities) {
    tile_ = static_cast<float>(room.tileSize) * room.scale;
    columns_ = static_cast<int>(std::ceil(static_cast<float>(room.pixelWidth) / tile_));
    rows_ = static_cast<int>(std::ceil(static_cast<float>(room.pixelHeight) / tile_));
    kinds_.assign(static_cast<std::size_t>(columns_ * rows_), AIR);
    const auto mark = [&](const sf::FloatRect& r, Kind kind, bool topOnly) {
        // the cells whose centres the box covers (boxes need not sit on the
        // grid); a thin platform marks the cell its top edge lies in
        const int c0 = static_cast<int>(std::ceil(r.left / tile_ - 0.5f));
        const int c1 = static_cast<int>(std::floor((r.left + r.width) / tile_ - 0.5f));
        const int r0 = topOnly ? static_cast<int>(std::floor((r.top + kEdgeSlack) / tile_))
                               : static_cast<int>(std::ceil(r.top / tile_ - 0.5f));
        const int r1 = topOnly ? r0 : static_cast<int>(std::floor((r.top + r.height) / tile_ - 0.5f));
        for (int y = std::max(0, r0); y <= std::min(rows_ - 1, r1); ++y)
            for (int x = std::max(0, c0); x <= std::min(columns_ - 1, c1); ++x) {
                Kind& k = kinds_[static_cast<std::size_t>(y * columns_ + x)];
                if (k != SOLID && k != HAZARD) k = kind;
            }
    };
    for (const world::Trigger& t : room.triggers)
        if (t.name == "DeathZone") mark(t.shape.getGlobalBounds(), HAZARD, false);
    for (const world::CollisionBox& box : room.collisions)
        if (box.isActive)
            mark(box.shape.getGlobalBounds(), box.kind == world::kCollisionOneWay ? ONE_WAY : SOLID,
                 box.kind == world::kCollisionOneWay);
}

RoomGrid::Kind RoomGrid::At(int c, int r) const {
    if (c < 0 || c >= columns_ || r >= rows_) return SOLID;
    if (r < 0) return AIR;
    return kinds_[static_cast<std::size_t>(r * columns_ + c)];
}

bool RoomGrid::Open(int c, int r) const {
    for (int k = 0; k < kHeroCells; ++k) {
        const Kind kind = At(c, r - k);
        if (kind == SOLID || kind == HAZARD) return false;
    }
    return true;
}

bool RoomGrid::Standable(int c, int r) const {
    const Kind floor = At(c, r + 1);
    return Open(c, r) && At(c, r) != ONE_WAY && (floor == SOLID || floor == ONE_WAY);
}

Cell RoomGrid::CellAt(sf::Vector2f feet) const {
    // feet on a floor's top edge belong to the cell above it
    return {static_cast<int>(std::floor(feet.x / tile_)), static_cast<int>(std::floor((feet.y - 1.f) / tile_))};
}

sf::Vector2f RoomGrid::FeetOf(Cell cell) const {
    return {(static_cast<float>(cell.c) + 0.5f) * tile_, static_cast<float>(cell.r + 1) * tile_};
}

std::optional<Cell> RoomGrid::FallFrom(int c, int r) const {
    for (int y = r; y < rows_; ++y) {
        if (!Open(c, y)) return std::nullopt;
        if (Standable(c, y)) return Cell{c, y};
    }
    return std::nullopt;
}

void RoomGrid::Neighbours(Cell from, std::vector<Leg>& out) const {
    out.clear();
    for (int dir : {-1, 1}) {
        const int c = from.c + dir;
        if (Standable(c, from.r)) out.push_back({Move::WALK, {c, from.r}});
        else if (Open(c, from.r))
            if (const auto land = FallFrom(c, from.r)) out.push_back({Move::FALL, *land});
    }
    if (At(from.c, from.r + 1) == ONE_WAY)
        if (const auto land = FallFrom(from.c, from.r + 2)) out.push_back({Move::DROP, *land});
    // jumps: headroom over the take-off cell, then a standable landing, up to
    // kJumpRise cells higher or kJumpFall cells lower
    int headroom = 0;
    while (headroom < kJumpRise && Open(from.c, from.r - headroom - 1)) ++headroom;
    for (int rise = -kJumpFall; rise <= headroom; ++rise) {
        const int across = rise == kJumpRise ? kJumpAcrossHigh : rise < 0 ? kJumpAcross + 1 : kJumpAcross;
        for (int dx = -across; dx <= across; ++dx) {
            if (dx == 0 && rise <= 0) continue;
            const Cell to{from.c + dx, from.r - rise};
            if (Standable(to.c, to.r)) out.push_back({Move::JUMP, to});
        }
    }
    AbilityLegs(from, out);
}

std::optional<Leg> RoomGrid::FirstLeg(Cell from, const sf::FloatRect& goal,
                                      const std::vector<sf::FloatRect>& avoid) const {
    const auto key = [&](Cell cell) { return cell.r * columns_ + cell.c; };
    const auto body = [&](Cell cell) {
        const sf::Vector2f feet = FeetOf(cell);
        return sf::FloatRect{feet.x - tile_ / 2.f, feet.y - kHeroCells * tile_, tile_, kHeroCells * tile_};
    };
    const auto reaches = [&](Cell cell) { return body(cell).intersects(goal); };
    const auto forbidden = [&](Cell cell) {
        for (const sf::FloatRect& rect : avoid)
            if (body(cell).intersects(rect)) return true;
        return false;
    };
    if (reaches(from)) return std::nullopt;
    std::map<int, std::pair<Cell, Leg>> cameFrom;  // cell -> (previous cell, leg into it)
    std::deque<Cell> queue{from};
    cameFrom[key(from)] = {from, {}};
    std::vector<Leg> legs;
    while (!queue.empty()) {
        const Cell cell = queue.front();
        queue.pop_front();
        if (reaches(cell)) {
            // walk back to the leg that leaves `from`
            Cell at = cell;
            Leg leg = cameFrom[key(at)].second;
            while (!(cameFrom[key(at)].first == from)) {
                at = cameFrom[key(at)].first;
                leg = cameFrom[key(at)].second;
            }
            return leg;
        }
        Neighbours(cell, legs);
        for (const Leg& leg : legs) {
            if (leg.to.c < 0 || leg.to.c >= columns_ || leg.to.r < 0 || leg.to.r >= rows_) continue;
            if (cameFrom.count(key(leg.to)) || (forbidden(leg.to) && !reaches(leg.to))) continue;
            cameFrom[key(leg.to)] = {cell, leg};
            queue.push_back(leg.to);
        }
    }
    return std::nullopt;
}

}  // namespace autopilot
