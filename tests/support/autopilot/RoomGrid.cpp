#include "RoomGrid.hpp"

#include "player/Player.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <queue>

namespace autopilot {

namespace {

constexpr int kHeroCells = 2;       // the hero is under 2 tiles tall
constexpr int kLeapAcross = 16;     // cells: the widest leap looked for (a running jump off a knoll)
constexpr int kDashAcross = 4;      // cells: the widest dash looked for
constexpr float kEdgeSlack = 4.f;   // px below a platform's top still counted as its cell
constexpr float kFrameTime = 1.f / 60.f;  // s, the runner's frame
constexpr float kFootHalf = 28.f;   // px: half the foot sensor, the overhang a lip still holds
constexpr float kLipSlack = 24.f;   // px: a take-off from the lip happens within this of the best point
constexpr float kFeetClearance = 8.f;    // px the feet must pass over a higher landing's top
constexpr float kLeapSafety = 1.1f;      // a leap from anywhere in its cell must beat its length by this much
constexpr float kLipLeapSafety = 1.f;    // ... and one from the lip (timed by the pilot)
constexpr int kLeapFrames = 240;         // frames a leap is followed at most
constexpr float kCeilingBounce = 1.f;    // px per frame: the hero's speed down after its head meets a ceiling
constexpr float kRunUpLength = 480.f;    // px of floor behind a lip a running leap needs (a dash, then a stride)

// The hero's own tuning: the reach of its jumps comes from the game's figures.
const player::PlayerTuning kTuning{};
const float kGravityPerFrame = kTuning.gravity * kFrameTime;    // px per frame, per frame
const float kWalkPerFrame = kTuning.moveSpeed * kFrameTime;     // px per frame
const float kRunPerFrame = player::kRunSpeedFactor * kWalkPerFrame;
const float kDashReach = player::kDashSpeedFactor * kWalkPerFrame * kTuning.dashDuration / kFrameTime;  // px
const float kBodyGap = kHeroCells * 96.f - player::kPlayerHitBoxHeight;  // px between the head and 2 tiles up

// The price of a leg in the search: cells crossed, plus a toll on the moves
// that leave the ground (they are where a run goes wrong).
int Cost(const Leg& leg) {
    constexpr int kLeapToll = 2, kRunToll = 4, kDropToll = 1, kCloudToll = 6;
    const int across = std::abs(leg.to.c - leg.from.c), down = std::abs(leg.to.r - leg.from.r);
    switch (leg.move) {
        case Move::WALK: return 1;
        case Move::FALL: return 1 + down / 2 + kDropToll;
        case Move::DROP: return 1 + down / 2 + kDropToll;
        // a longer leap than needed costs more than walking on after a shorter one
        case Move::JUMP: return across + across / 2 + down / 2 + kLeapToll;
        case Move::DASH: return across + kLeapToll;
        case Move::RUN_JUMP: return across + across / 2 + kRunToll;
        case Move::CLOUD_JUMP: return across + down / 2 + kCloudToll;
    }
    return across;
}

}  // namespace

RoomGrid::RoomGrid(const world::Room& room, Abilities abilities) : abilities_(abilities) {
    for (int run = 0; run < 2; ++run)
        for (int headroom = 0; headroom <= kJumpRise; ++headroom)
            for (int rise = -kJumpFall; rise <= kJumpRise; ++rise)
                leaps_[run][headroom][rise + kJumpFall] = LeapLength(headroom, rise, run ? kRunPerFrame : kWalkPerFrame);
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

int RoomGrid::Headroom(int c, int r) const {
    int headroom = 0;
    while (headroom < kJumpRise && Open(c, r - headroom - 1)) ++headroom;
    return headroom;
}

float RoomGrid::LeapLength(int headroom, int rise, float speed) {
    // the game's own order each frame: gravity, the take-off (or the ceiling's
    // bounce), the move; the leap ends when the falling feet pass the
    // landing's height
    const float g = kGravityPerFrame;
    // px the feet may rise; a jump's own apex (310 px) stays under a ceiling kJumpRise cells up
    const float ceiling = headroom >= kJumpRise ? std::numeric_limits<float>::infinity()
                                                : static_cast<float>(headroom) * 96.f + kBodyGap;
    const float landing = static_cast<float>(rise) * 96.f;                // px above the take-off
    float vy = -kTuning.jumpSpeed, y = vy, x = speed, top = y;
    for (int frame = 0; frame < kLeapFrames; ++frame) {
        vy = std::min(vy + g, kTuning.maxFallSpeed);
        if (-y >= ceiling && vy < 0.f) vy = kCeilingBounce;
        y += vy;
        x += speed;
        top = std::min(top, y);
        if (vy > 0.f && -y <= landing) return -top >= landing + kFeetClearance ? x : 0.f;
    }
    return 0.f;
}

bool RoomGrid::Reaches(Cell from, Cell to, int headroom, bool run, bool edge) const {
    const int rise = from.r - to.r;
    if (rise < -kJumpFall || rise > kJumpRise || headroom < 0 || headroom > kJumpRise) return false;
    const float reach = leaps_[run ? 1 : 0][headroom][rise + kJumpFall];
    if (reach <= 0.f) return false;
    const float cells = static_cast<float>(std::abs(to.c - from.c));
    if (cells == 0.f) return true;
    // from the lip: the feet leave the take-off cell's far edge and catch the
    // landing's near edge; from anywhere: from the cell's back edge
    const float needed = edge ? (cells - 1.f) * tile_ - 2.f * kFootHalf + kLipSlack : cells * tile_ - kFootHalf;
    return needed * (edge ? kLipLeapSafety : kLeapSafety) <= reach;
}

bool RoomGrid::ClearArc(Cell from, Cell to) const {
    const int dir = to.c > from.c ? 1 : -1;
    const int top = std::min(from.r, to.r);
    for (int x = from.c + dir; x != to.c; x += dir)
        if (!Open(x, top)) return false;
    return true;
}

void RoomGrid::Neighbours(Cell from, std::vector<Leg>& out) const {
    out.clear();
    const auto add = [&](Move move, Cell to) {
        for (const Leg& leg : out)
            if (leg.to == to) return;  // the simpler move to it is already there
        out.push_back({move, to, from});
    };
    for (int dir : {-1, 1}) {
        const int c = from.c + dir;
        if (Standable(c, from.r)) add(Move::WALK, {c, from.r});
        else if (Open(c, from.r))
            if (const auto land = FallFrom(c, from.r)) add(Move::FALL, *land);
    }
    if (At(from.c, from.r + 1) == ONE_WAY)
        if (const auto land = FallFrom(from.c, from.r + 2)) add(Move::DROP, *land);
    // jumps: a standable landing the leap reaches under the take-off's
    // ceiling, up to kJumpRise cells higher or kJumpFall cells lower
    const int headroom = Headroom(from.c, from.r);
    if (headroom > 0)
        for (int rise = -kJumpFall; rise <= headroom; ++rise)
            for (int dx = -kLeapAcross; dx <= kLeapAcross; ++dx) {
                if (dx == 0 && rise <= 0) continue;
                const Cell to{from.c + dx, from.r - rise};
                if (!Standable(to.c, to.r) || (dx != 0 && !ClearArc(from, to))) continue;
                if (Reaches(from, to, headroom, false, false)) add(Move::JUMP, to);
            }
    // a dash over a gap, on the same row or landing a row lower, where the
    // floor between is missing and the body fits all the way
    if (abilities_.dash)
        for (int dir : {-1, 1})
            for (int k = 2; k <= kDashAcross; ++k) {
                bool gap = true;
                for (int j = 1; j < k && gap; ++j)
                    gap = Open(from.c + dir * j, from.r) && !Standable(from.c + dir * j, from.r);
                if (!gap) break;
                const float needed = static_cast<float>(k - 1) * tile_ + kLipSlack;
                if (needed * kLipLeapSafety > kDashReach) break;
                for (int down : {0, 1}) {
                    const Cell to{from.c + dir * k, from.r + down};
                    if (Standable(to.c, to.r)) add(Move::DASH, to);
                }
            }
    // running leaps from the lip, where a walking one falls short
    if (abilities_.run && headroom > 0)
        for (int rise = -kJumpFall; rise <= headroom; ++rise)
            for (int dx = -kLeapAcross; dx <= kLeapAcross; ++dx) {
                if (dx == 0) continue;
                const Cell to{from.c + dx, from.r - rise};
                if (!Standable(to.c, to.r) || !ClearArc(from, to)) continue;
                // a running leap leaves from the lip: the next cell that way must be open air
                const int dir = dx > 0 ? 1 : -1;
                if (Standable(from.c + dir, from.r)) continue;
                int behind = 0;
                while (Standable(from.c - dir * (behind + 1), from.r)) ++behind;
                if (static_cast<float>(behind) * tile_ < kRunUpLength) continue;
                if (Reaches(from, to, headroom, true, true)) add(Move::RUN_JUMP, to);
            }
    if (abilities_.cloud) CloudLegs(from, out);
}

std::optional<std::vector<Leg>> RoomGrid::Path(Cell from, const sf::FloatRect& goal,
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
    if (reaches(from)) return std::vector<Leg>{};
    // cheapest first: a leap costs more than walking the same cells, so the
    // hero keeps its feet on the ground where the ground goes on
    std::map<int, std::pair<int, Leg>> best;  // cell -> (cost, the leg into it)
    using Entry = std::pair<int, int>;         // (cost, cell key)
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    best[key(from)] = {0, {Move::WALK, from, from}};
    open.push({0, key(from)});
    std::vector<Leg> legs;
    while (!open.empty()) {
        const auto [cost, cellKey] = open.top();
        open.pop();
        if (best[cellKey].first != cost) continue;  // a stale entry
        const Cell cell{cellKey % columns_, cellKey / columns_};
        if (reaches(cell)) {
            std::vector<Leg> path;
            for (Cell at = cell; !(at == from); at = best[key(at)].second.from) path.push_back(best[key(at)].second);
            std::reverse(path.begin(), path.end());
            return path;
        }
        Neighbours(cell, legs);
        for (const Leg& leg : legs) {
            if (leg.to.c < 0 || leg.to.c >= columns_ || leg.to.r < 0 || leg.to.r >= rows_) continue;
            if (forbidden(leg.to) && !reaches(leg.to)) continue;
            const int next = cost + Cost(leg);
            const auto seen = best.find(key(leg.to));
            if (seen != best.end() && seen->second.first <= next) continue;
            best[key(leg.to)] = {next, leg};
            open.push({next, key(leg.to)});
        }
    }
    return std::nullopt;
}

std::optional<Leg> RoomGrid::FirstLeg(Cell from, const sf::FloatRect& goal,
                                      const std::vector<sf::FloatRect>& avoid) const {
    const auto path = Path(from, goal, avoid);
    if (!path || path->empty()) return std::nullopt;
    return path->front();
}

}  // namespace autopilot
