#include "csg/vertex_grid.h"

#include <cmath>

#include "mesh/key_index.h"

namespace solimbra {
namespace {

std::size_t cellHash(double x, double y, double z) {
    uint64_t h = hashSeed;
    for (const double part : {x, y, z}) h = mixHash(h, part + 0.0);  // -0 and 0 alike
    return static_cast<std::size_t>(h);
}

}  // namespace

VertexGrid::~VertexGrid() {
    if (spareCells_ && cells_.capacity() > spareCells_->capacity())
        *spareCells_ = std::move(cells_);
}

void VertexGrid::clear() {
    cells_.clear();
    entries_.clear();
    usedCells_ = 0;
}

double VertexGrid::cellOf(double coordinate) {
    return std::floor(coordinate * vertexGridCellsPerUnit);
}

// Widening of a search's reach, in cells, so that the rounding of the one subtraction below
// can never leave out a neighbour: far above that rounding (2^-52 of a cell), far below a cell.
constexpr double cellReachSlack = 1e-9;

VertexGrid::CellRange VertexGrid::cellRange(double coordinate, double tolerance) {
    // The scaling by 16 is exact, and so is the fraction of a cell (a number less its floor).
    const double scaled = coordinate * vertexGridCellsPerUnit;
    const double cell = std::floor(scaled);
    const double fraction = scaled - cell;
    const double reach = tolerance * vertexGridCellsPerUnit + cellReachSlack;
    CellRange range{{cell, 0, 0}, 1};
    if (fraction <= reach) range.cells[range.count++] = cell - 1;
    if (1 - fraction <= reach) range.cells[range.count++] = cell + 1;
    return range;
}

uint32_t VertexGrid::find(double x, double y, double z) const {
    const std::size_t mask = cells_.size() - 1;
    for (std::size_t slot = cellHash(x, y, z) & mask;; slot = (slot + 1) & mask) {
        const Cell& cell = cells_[slot];
        if (cell.head == none) return none;
        if (cell.x == x && cell.y == y && cell.z == z) return static_cast<uint32_t>(slot);
    }
}

void VertexGrid::reserve(std::size_t count) {
    entries_.reserve(count);
    // At most one cell per position, and a table at most half full.
    std::size_t size = cells_.empty() ? 64 : cells_.size();
    while (size < 2 * count) size *= 2;
    if (size > cells_.size()) grow(size);
}

void VertexGrid::grow() { grow(cells_.empty() ? 64 : cells_.size() * 2); }

void VertexGrid::grow(std::size_t size) {
    std::vector<Cell> old = std::move(cells_);
    cells_ = std::vector<Cell>();
    if (spareCells_ && spareCells_->capacity() >= size) cells_.swap(*spareCells_);
    cells_.assign(size, Cell{});
    const std::size_t mask = cells_.size() - 1;
    for (const Cell& cell : old) {
        if (cell.head == none) continue;
        std::size_t slot = cellHash(cell.x, cell.y, cell.z) & mask;
        while (cells_[slot].head != none) slot = (slot + 1) & mask;
        cells_[slot] = cell;
    }
}

void VertexGrid::insert(const Vec3d& p, uint32_t position) {
    if (!isFinite(p)) return;
    if (2 * (usedCells_ + 1) > cells_.size()) grow();
    const double x = cellOf(p.x), y = cellOf(p.y), z = cellOf(p.z);
    const std::size_t mask = cells_.size() - 1;
    std::size_t slot = cellHash(x, y, z) & mask;
    while (cells_[slot].head != none &&
           !(cells_[slot].x == x && cells_[slot].y == y && cells_[slot].z == z)) {
        slot = (slot + 1) & mask;
    }
    Cell& cell = cells_[slot];
    if (cell.head == none) {
        cell.x = x;
        cell.y = y;
        cell.z = z;
        ++usedCells_;
    }
    entries_.push_back({position, cell.head});
    cell.head = static_cast<uint32_t>(entries_.size() - 1);
}

}  // namespace solimbra
