#pragma once
// The autopilot's map of the loaded room: a tile grid of where the hero can
// stand, and a breadth-first search over the hero's moves (walk, step off a
// ledge, drop through a platform, jump up or across, and with the abilities
// a dash over a gap under a low ceiling or a running leap over a ravine) to
// the cells that touch a goal rectangle. Coarse by design: one cell per
// tile, the hero 2 tiles tall; the pilot re-plans every frame from wherever
// it actually is.
#include "world/Room.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <optional>
#include <vector>

namespace autopilot {

inline constexpr int kJumpRise = 3;  // cells a jump climbs (310 px apex, 96 px tiles: the third only just)
inline constexpr int kJumpFall = 4;  // cells below the take-off a jump may land

// CLOUD_JUMP: a jump, a cloud at its top, a second jump from the cloud
// (Moves.cpp flies it).
enum class Move { WALK, FALL, DROP, JUMP, DASH, RUN_JUMP, CLOUD_JUMP };

struct Cell {
    int c = 0;
    int r = 0;  // the row the feet stand in (the floor is row r + 1)
    bool operator==(const Cell&) const = default;
};

struct Leg {
    Move move = Move::WALK;
    Cell to;
    Cell from;
};

// What the hero owns beyond walking and jumping.
struct Abilities {
    bool dash = false;
    bool run = false;
    bool cloud = false;
    bool operator==(const Abilities&) const = default;
};

class RoomGrid {
public:
    explicit RoomGrid(const world::Room& room, Abilities abilities = {});

    [[nodiscard]] Cell CellAt(sf::Vector2f feet) const;
    [[nodiscard]] sf::Vector2f FeetOf(Cell cell) const;  // centre of the cell's bottom edge
    [[nodiscard]] float Tile() const { return tile_; }
    // World x of the edge the leg leaves its take-off cell by (a gap's lip).
    [[nodiscard]] float LipOf(const Leg& leg) const {
        return (static_cast<float>(leg.from.c) + (leg.to.c > leg.from.c ? 1.f : 0.f)) * tile_;
    }
    // A shortest way from `from` to a cell whose hero box meets `goal`, never
    // through a cell whose hero box meets one of `avoid` (the other doors):
    // its legs in order, empty when `from` already meets the goal, nullopt
    // when there is no way.
    [[nodiscard]] std::optional<std::vector<Leg>> Path(Cell from, const sf::FloatRect& goal,
                                                       const std::vector<sf::FloatRect>& avoid = {}) const;
    // The first leg of Path, or nullopt when there is none (or nothing to do).
    [[nodiscard]] std::optional<Leg> FirstLeg(Cell from, const sf::FloatRect& goal,
                                              const std::vector<sf::FloatRect>& avoid = {}) const;
    [[nodiscard]] bool Standable(int c, int r) const;
    // The legs that leave `from` (for a look at a plan that finds no way).
    [[nodiscard]] std::vector<Leg> MovesFrom(Cell from) const {
        std::vector<Leg> legs;
        Neighbours(from, legs);
        return legs;
    }
    [[nodiscard]] bool Open(int c, int r) const;  // the hero's body fits (no solid, no hazard)
    [[nodiscard]] const Abilities& Owned() const { return abilities_; }
    // px a leap carries the hero at `speed` px per frame before its feet come
    // down to `rise` cells above the take-off, under `headroom` free cells
    // (kJumpRise or more: no ceiling in reach); 0 when it never gets up there
    [[nodiscard]] static float LeapLength(int headroom, int rise, float speed);

private:
    enum Kind : unsigned char { AIR = 0, SOLID = 1, ONE_WAY = 2, HAZARD = 3 };
    [[nodiscard]] Kind At(int c, int r) const;
    [[nodiscard]] std::optional<Cell> FallFrom(int c, int r) const;
    [[nodiscard]] int Headroom(int c, int r) const;  // free cells over the body, up to a jump's rise
    // Whether a leap (walking or running) from `from` lands on `to` with
    // `headroom` cells over the take-off; `edge` when it leaves from the lip.
    [[nodiscard]] bool Reaches(Cell from, Cell to, int headroom, bool run, bool edge) const;
    [[nodiscard]] bool ClearArc(Cell from, Cell to) const;
    void Neighbours(Cell from, std::vector<Leg>& out) const;
    // the cloud's legs (Moves.cpp), added to `out`
    void CloudLegs(Cell from, std::vector<Leg>& out) const;

    int columns_ = 0;
    int rows_ = 0;
    float tile_ = 96.f;  // world px
    Abilities abilities_;
    std::vector<Kind> kinds_;
    float leaps_[2][kJumpRise + 1][kJumpRise + kJumpFall + 1] = {};  // LeapLength by walk/run, headroom, rise
};

}  // namespace autopilot
