#pragma once
// A hash grid over the positions of a vertex list, for the searches that look for a vertex within
// a small box around a point (crossing vertices, the weld of the union).
//
// Cells are cubes of side 1/16 (0.0625), larger than the box tolerance of every search that uses
// the grid (0.01): two positions whose coordinates each differ by less than 0.01 lie in the same
// cell or in neighbouring ones. A search looks only at the neighbours on the sides where its box
// reaches past the point's cell: for the crossing vertices (0.16 of a cell) about 2.3 of the 27
// round it on average, a neighbour along an axis only where the point lies within 0.16 of a cell
// of that side; for the weld's 1e-7 mostly the point's own cell. Smaller cells make a search look
// at more of them (at 1/64, about 12), larger ones hold more positions that the search must test:
// with cells of 1/16 rather than 1/64 a whole step takes up to 7 % fewer instructions on the
// chains we measured (2 % on the drill chain), and with 1/8 hardly fewer again. Scaling by 16 is
// exact, and so are the cell of a coordinate (its floor) and the point's place within the cell, so
// the grid never misses a vertex by rounding; the search applies its own exact test to what the
// grid offers. Positions that are not finite match nothing and are not held.

#include <cstdint>
#include <vector>

#include "mesh/vec3d.h"

namespace solimbra {

// Cells per unit of length, and the largest box tolerance the grid serves (one cell side).
inline constexpr double vertexGridCellsPerUnit = 16.0;
inline constexpr double vertexGridLargestTolerance = 0.0625;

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

    // Calls visit(position) for every position held in the cells that a point within
    // `tolerance` (at most vertexGridLargestTolerance) of p in each coordinate may lie in: p's
    // cell and, along each axis, the neighbour on a side where p lies within the tolerance of the
    // cell's edge (possibly a cell more than once when p is so large that neighbouring cell
    // numbers coincide). Nothing when p is not finite. The order of the visits is the grid's.
    template <typename Visit>
    void forEachNear(const Vec3d& p, double tolerance, Visit&& visit) const {
        if (!isFinite(p) || cells_.empty()) return;
        CellRange x = cellRange(p.x, tolerance), y = cellRange(p.y, tolerance),
                  z = cellRange(p.z, tolerance);
        for (int i = 0; i < x.count; ++i) {
            for (int j = 0; j < y.count; ++j) {
                for (int k = 0; k < z.count; ++k) {
                    const uint32_t cell = find(x.cells[i], y.cells[j], z.cells[k]);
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
    // The cells along one axis that a coordinate within `tolerance` of `coordinate` may lie in.
    struct CellRange {
        double cells[3];
        int count;
    };
    static CellRange cellRange(double coordinate, double tolerance);
    uint32_t find(double x, double y, double z) const;
    void grow();
    void grow(std::size_t size);  // to `size` slots, a power of two

    std::vector<Cell>* spareCells_;
    std::vector<Cell> cells_;  // open addressing, a power of two in size
    std::vector<Entry> entries_;
    std::size_t usedCells_ = 0;
};

}  // namespace solimbra
