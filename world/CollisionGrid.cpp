/*
 * Files a room's collision boxes into square grid cells and answers which boxes may touch an area.
 * BuildCollisionGrid stores indices into room.collisions, so reordering or removing boxes after it
 * has run would break the answers. CollectCollisionCandidates reads the cells under the area, then
 * adds the elevator boxes and the ones appended since the build. Both turn coordinates into cells
 * through CellOf, so they agree at cell and map edges.
 */
#include <algorithm>
#include <cmath>

#include "world/Room.hpp"

namespace world {

namespace {

// Cells are 384 world px wide, so 800 gives floor(2.08) = 2, while -10 gives -1 and is clamped to
// 0. The count must be at least 1, as std::clamp needs a valid range.
int CellOf(float coordinate, int count) {
    const int cell = static_cast<int>(std::floor(coordinate / kCollisionCellSize));
    return std::clamp(cell, 0, count - 1);
}

}  // namespace

void BuildCollisionGrid(Room& room) {
    CollisionGrid& grid = room.collisionGrid;
    grid = {};
    // boxes may stick out of the map (door parts at its edge): the outer
    // cells take them
    grid.columns = std::max(1, static_cast<int>(std::ceil(static_cast<float>(room.pixelWidth) / kCollisionCellSize)));
    grid.rows = std::max(1, static_cast<int>(std::ceil(static_cast<float>(room.pixelHeight) / kCollisionCellSize)));
    grid.cells.assign(static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows), {});
    grid.filedCount = room.collisions.size();
    std::vector<bool> isMoving(room.collisions.size(), false);
    for (const Elevator& elevator : room.elevators) {
        for (int index : elevator.collisionIndices) {
            if (index >= 0 && static_cast<std::size_t>(index) < isMoving.size()) {
                isMoving[static_cast<std::size_t>(index)] = true;
            }
        }
    }
    for (std::size_t i = 0; i < room.collisions.size(); ++i) {
        if (isMoving[i]) {
            // A filed cell would go stale once the cabin travels, so these boxes stay out of the
            // cells.
            grid.moving.push_back(static_cast<int>(i));
            continue;
        }
        const sf::FloatRect box = room.collisions[i].shape.getGlobalBounds();
        const int left = CellOf(box.left, grid.columns);
        const int right = CellOf(box.left + box.width, grid.columns);
        const int top = CellOf(box.top, grid.rows);
        const int bottom = CellOf(box.top + box.height, grid.rows);
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column) {
                grid.cells[static_cast<std::size_t>(row * grid.columns + column)].push_back(static_cast<int>(i));
            }
        }
    }
}

void CollectCollisionCandidates(const Room& room, const sf::FloatRect& area, std::vector<int>& out) {
    const CollisionGrid& grid = room.collisionGrid;
    const std::size_t first = out.size();
    if (!grid.cells.empty()) {
        const int left = CellOf(area.left, grid.columns);
        const int right = CellOf(area.left + area.width, grid.columns);
        const int top = CellOf(area.top, grid.rows);
        const int bottom = CellOf(area.top + area.height, grid.rows);
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column) {
                const std::vector<int>& cell = grid.cells[static_cast<std::size_t>(row * grid.columns + column)];
                out.insert(out.end(), cell.begin(), cell.end());
            }
        }
    }
    out.insert(out.end(), grid.moving.begin(), grid.moving.end());
    for (std::size_t i = grid.filedCount; i < room.collisions.size(); ++i) {
        out.push_back(static_cast<int>(i));
    }
    // in list order, as a scan over all boxes would meet them
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    // A box spanning several cells is met once per cell; the sort has put its repeats side by
    // side. Entries the caller had before `first` stay as they were.
    out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()), out.end());
}

}  // namespace world
