#pragma once
// The autopilot's map of the loaded room: a tile grid of where the hero can
// stand, and a breadth-first search over the hero's moves (walk, step off a
// ledge, drop through a platform, jump up or across) to the cells that touch
// a goal rectangle. Coarse by design: one cell per tile, the hero 2 tiles
// tall; the pilot re-plans every frame from wherever it actually is.
#include "world/Room.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <optional>
#include <vector>

namespace autopilot {

// RUN_JUMP: back up along the runway, dash, hold the dash into a run, jump at
// the edge. CLOUD_JUMP: jump, a cloud at the top, jump again from it.
enum class Move { WALK, FALL, DROP, JUMP, RUN_JUMP, CLOUD_JUMP };

// The moves the hero has earned beyond walking and jumping.
struct Abilities {
    bool run = false;
    bool cloud = false;
};

struct Cell {
    int c = 0;
    int r = 0;  // the row the feet stand in (the floor is row r + 1)
    bool operator==(const Cell&) const = default;
};

struct Leg {
    Move move = Move::WALK;
    Cell to;
};

class RoomGrid {
public:
    explicit RoomGrid(const world::Room& room, Abilities abilities = {});

    [[nodiscard]] Cell CellAt(sf::Vector2f feet) const;
    [[nodiscard]] sf::Vector2f FeetOf(Cell cell) const;  // centre of the cell's bottom edge
    // The first leg of a shortest way from `from` to a cell whose hero box
    // meets `goal`, never through a cell whose hero box meets one of `avoid`
    // (the other doors), or nullopt when there is none.
    [[nodiscard]] std::optional<Leg> FirstLeg(Cell from, const sf::FloatRect& goal,
                                              const std::vector<sf::FloatRect>& avoid = {}) const;
    [[nodiscard]] bool Standable(int c, int r) const;
    [[nodiscard]] bool Open(int c, int r) const;  // the hero's body fits (no solid, no hazard)
    [[nodiscard]] float Tile() const { return tile_; }

private:
    enum Kind : unsigned char { AIR = 0, SOLID = 1, ONE_WAY = 2, HAZARD = 3 };
    [[nodiscard]] Kind At(int c, int r) const;
    [[nodiscard]] std::optional<Cell> FallFrom(int c, int r) const;
    void Neighbours(Cell from, std::vector<Leg>& out) const;
    // the run and cloud legs (Moves.cpp), added to `out`
    void AbilityLegs(Cell from, std::vector<Leg>& out) const;

    int columns_ = 0;
    int rows_ = 0;
    float tile_ = 96.f;  // world px
    std::vector<Kind> kinds_;
    Abilities abilities_;
};

}  // namespace autopilot
