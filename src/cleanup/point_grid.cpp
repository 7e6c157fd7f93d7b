// The uniform point grid: items sorted by cell, cells found by open addressing.
#include "cleanup/point_grid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace solimbra {
namespace {

bool inReach(double c) { return c >= -kGridReach && c <= kGridReach; }  // false for NaN
bool wellInsideReach(double c) { return c >= -kGridReach / 2 && c <= kGridReach / 2; }

double magnitude(double value) { return value < 0.0 ? -value : value; }

// Edges that medianEdgeExtent measures at most (about): a sample of a large mesh.
constexpr std::size_t kSampledEdges = 1024;

}  // namespace

PointGrid::PointGrid(const std::vector<Vec3d>& points, double cellSize)
    : cellSize_(cellSize >= kMinGridCellSize && std::isfinite(cellSize) ? cellSize
                                                                        : kMinGridCellSize),
      inverseCellSize_(1.0 / cellSize_) {
    // A counting sort by cell: each item in reach finds its cell's slot (claiming a free one for
    // a new cell), the slots count their items, the counts become ranges of items_, and the items
    // go into their ranges in ascending number, which keeps each cell's items ascending. The table
    // is sized for one cell per item, so it stays at most half full.
    std::size_t capacity = 16;
    while (capacity < 2 * points.size()) capacity *= 2;
    slots_.resize(capacity);
    std::vector<uint32_t> slotOfItem(points.size(), kNoSlot);
    std::vector<uint32_t> counts(capacity, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!inReach(points[i])) continue;
        const GridCell cell = cellOf(points[i]);
        const std::size_t slot = slotOf(cell);
        if (counts[slot] == 0) {
            slots_[slot].cell = cell;
            slots_[slot].end = 1;  // taken: begin != end until the ranges are set below
        }
        ++counts[slot];
        slotOfItem[i] = static_cast<uint32_t>(slot);
    }
    uint32_t next = 0;
    for (std::size_t slot = 0; slot < capacity; ++slot) {
        slots_[slot].begin = slots_[slot].end = next;
        next += counts[slot];
    }
    items_.resize(next);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (slotOfItem[i] == kNoSlot) continue;
        Slot& slot = slots_[slotOfItem[i]];
        items_[slot.end++] = static_cast<uint32_t>(i);
    }
}

bool PointGrid::inReach(const Vec3d& p) {
    return solimbra::inReach(p.x) && solimbra::inReach(p.y) && solimbra::inReach(p.z);
}

bool PointGrid::wellInsideReach(const Vec3d& p) {
    return solimbra::wellInsideReach(p.x) && solimbra::wellInsideReach(p.y) &&
           solimbra::wellInsideReach(p.z);
}

int64_t PointGrid::cellNumber(double coordinate) const {
    return static_cast<int64_t>(std::floor(coordinate * inverseCellSize_));
}

GridCell PointGrid::cellOf(const Vec3d& p) const {
    return {cellNumber(p.x), cellNumber(p.y), cellNumber(p.z)};
}

double PointGrid::cellCount(const Vec3d& lo, const Vec3d& hi) const {
    const GridCell a = cellOf(lo), b = cellOf(hi);
    return static_cast<double>(b.x - a.x + 1) * static_cast<double>(b.y - a.y + 1) *
           static_cast<double>(b.z - a.z + 1);
}

void PointGrid::appendCells(const Vec3d& lo, const Vec3d& hi, std::vector<GridCell>& cells) const {
    const GridCell a = cellOf(lo), b = cellOf(hi);
    for (int64_t x = a.x; x <= b.x; ++x) {
        for (int64_t y = a.y; y <= b.y; ++y) {
            for (int64_t z = a.z; z <= b.z; ++z) cells.push_back({x, y, z});
        }
    }
}

bool PointGrid::appendCellsAlong(const Vec3d& a, const Vec3d& b, double margin, double mostPieces,
                                 std::vector<GridCell>& cells) const {
    // Points beyond the grid's reach are that far from a segment well inside it.
    if (!wellInsideReach(a) || !wellInsideReach(b)) return false;
    if (!(margin <= cellSize_)) return false;
    const Vec3d d = subtract(b, a);
    const double extent = std::max(magnitude(d.x), std::max(magnitude(d.y), magnitude(d.z)));
    const double pieces = std::max(1.0, std::ceil(extent / cellSize_));
    if (pieces > mostPieces) return false;
    const int count = static_cast<int>(pieces);
    const std::size_t first = cells.size();
    Vec3d from = a;
    for (int k = 1; k <= count; ++k) {
        const Vec3d to = k == count ? b : add(a, scaled(d, static_cast<double>(k) / pieces));
        const Vec3d lo{std::min(from.x, to.x) - margin, std::min(from.y, to.y) - margin,
                       std::min(from.z, to.z) - margin};
        const Vec3d hi{std::max(from.x, to.x) + margin, std::max(from.y, to.y) + margin,
                       std::max(from.z, to.z) + margin};
        appendCells(lo, hi, cells);
        from = to;
    }
    if (count > 1) {
        const auto begin = cells.begin() + static_cast<std::ptrdiff_t>(first);
        std::sort(begin, cells.end());
        cells.erase(std::unique(begin, cells.end()), cells.end());
    }
    return true;
}

std::size_t PointGrid::slotOf(const GridCell& cell) const {
    uint64_t h = static_cast<uint64_t>(cell.x) * 0x9E3779B97F4A7C15ull ^
                 static_cast<uint64_t>(cell.y) * 0xC2B2AE3D27D4EB4Full ^
                 static_cast<uint64_t>(cell.z) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>(h) & mask;
    // Probe until the cell or a free slot: the table is at most half full.
    while (slots_[i].begin != slots_[i].end && slots_[i].cell != cell) i = (i + 1) & mask;
    return i;
}

std::span<const uint32_t> PointGrid::itemsIn(const GridCell& cell) const {
    const Slot& slot = slots_[slotOf(cell)];
    return {items_.data() + slot.begin, items_.data() + slot.end};
}

double medianEdgeExtent(const std::vector<MeshPolygon*>& polygons) {
    // Every stride-th edge, so that at most about kSampledEdges are measured: the cell size only
    // decides how fast a search is, never what it finds, and a sample's median serves as well.
    std::size_t count = 0;
    for (const MeshPolygon* polygon : polygons) count += polygon->vertices.size();
    const std::size_t stride = count > kSampledEdges ? count / kSampledEdges : 1;
    std::vector<double> extents;
    extents.reserve(count / stride + 1);
    std::size_t edge = 0;
    for (const MeshPolygon* polygon : polygons) {
        const std::vector<MeshVertex*>& c = polygon->vertices;
        for (std::size_t k = 0; k < c.size(); ++k, ++edge) {
            if (edge % stride != 0) continue;
            const Vec3d& a = c[k]->position;
            const Vec3d& b = c[(k + 1) % c.size()]->position;
            if (!PointGrid::wellInsideReach(a) || !PointGrid::wellInsideReach(b)) continue;
            extents.push_back(std::max(magnitude(b.x - a.x),
                                       std::max(magnitude(b.y - a.y), magnitude(b.z - a.z))));
        }
    }
    if (extents.empty()) return kMinGridCellSize;
    const auto middle = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
    std::nth_element(extents.begin(), middle, extents.end());
    return *middle;
}

}  // namespace solimbra
