#pragma once
// A hash grid over the positions of a vertex list, for the searches that look for a vertex within
// a small box around a point (crossing vertices, the weld of the union).
//
// Cells are cubes of side 1/64 (0.015625), larger than the box tolerance of every search that uses
// the grid (0.01): two positions whose coordinates each differ by less than 0.01 lie in the same
// cell or in neighbouring ones, so the 27 cells around a point's cell hold every vertex the search
// could accept. Scaling by 64 is exact, and the cell of a coordinate is its floor, so the grid
// never misses a vertex by rounding; the search applies its own exact test to what the grid
// offers. Positions that are not finite match nothing and are not held.

#include <cstdint>
#include <vector>

#include "mesh/vec3d.h"

namespace solimbra {

// Cells per unit of length, and the largest box tolerance the grid serves (one cell side).
inline constexpr double vertexGridCellsPerUnit = 64.0;
inline constexpr double vertexGridLargestTolerance = 0.015625;

class VertexGrid {
public:
    struct Cell;
    // `spareCells`, when given, lends its storage to the grid's cells and takes the cells' storage
    // back when the grid dies, if that is larger: every clip and weld builds a grid of about the
    // size of the one before, and memory fetched afresh from the system costs a page fault per
    // page on first touch.
    explicit VertexGrid(std::vector<Cell>* spareCells = nullptr) : spareCells_(spareCells) {}
    VertexGrid(const VertexGrid&) = delete;
    VertexGrid& operator=(const VertexGrid&) = delete;
    ~VertexGrid();

    // Forgets every position.
    void clear();

    // Makes room for `count` positions in all, so that inserting them does not grow the grid
    // step by step.
    void reserve(std::size_t count);

    // Holds `position` (the vertex's place in its list) at the point p.
    void insert(const Vec3d& p, uint32_t position);

    // Calls visit(position) for every position held in the 27 cells around p's cell (possibly
    // more than once when p is so large that neighbouring cell numbers coincide). Nothing when p
    // is not finite.
    template <typename Visit>
    void forEachNear(const Vec3d& p, Visit&& visit) const {
        if (!isFinite(p) || cells_.empty()) return;
        const double cx = cellOf(p.x), cy = cellOf(p.y), cz = cellOf(p.z);
        for (double dx = -1; dx <= 1; ++dx) {
            for (double dy = -1; dy <= 1; ++dy) {
                for (double dz = -1; dz <= 1; ++dz) {
                    const uint32_t cell = find(cx + dx, cy + dy, cz + dz);
                    if (cell == none) continue;
                    for (uint32_t e = cells_[cell].head; e != none; e = entries_[e].next) {
                        visit(entries_[e].position);
                    }
                }
            }
        }
    }

    // Number of positions held.
    std::size_t size() const { return entries_.size(); }

    static constexpr uint32_t none = 0xffffffffu;
    struct Cell {
        double x, y, z;
        uint32_t head = none;  // latest entry of the cell, none for an unused slot
    };

private:
    struct Entry {
        uint32_t position;
        uint32_t next;  // the cell's previous entry
    };

    static double cellOf(double coordinate);
    uint32_t find(double x, double y, double z) const;
    void grow();
    void grow(std::size_t size);  // to `size` slots, a power of two

    std::vector<Cell>* spareCells_;
    std::vector<Cell> cells_;  // open addressing, a power of two in size
    std::vector<Entry> entries_;
    std::size_t usedCells_ = 0;
};

}  // namespace solimbra
