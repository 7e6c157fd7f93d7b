#pragma once
// A uniform grid of cubic cells over a fixed set of points: the spatial index with which the
// accelerated clean-up passes find what lies near a position or a segment without scanning whole
// lists.
//
// Items are numbered 0 ... n-1 by the caller (a vertex's list position, an edge's number); each
// sits in the cell of its point, and every cell lists its items in ascending number. The grid only
// narrows a search: the caller tests every item it is handed with its own exact predicate, so a
// cell may hold items that fail it. It must never miss one that passes, and it does not: the cell
// of a coordinate is floor(coordinate / size), computed by one monotone expression for points and
// query boxes alike, so a point inside a box always lies in a cell between the cells of the box's
// corners. Callers make their boxes wider than their tolerances, which absorbs the rounding of
// the box corners themselves.
//
// Points with a coordinate that is not finite or lies beyond kGridReach are not gridded: their cell
// number would not fit an integer. Callers handle positions out there by a plain scan.

#include <cstdint>
#include <span>
#include <vector>

#include "mesh/mesh_model.h"

namespace solimbra {

// Largest coordinate magnitude that the grid holds. A modeller's scenes stay far inside it; with
// cells of at least kMinGridCellSize the cell numbers stay below 2^40.
inline constexpr double kGridReach = 1e9;
// Smallest cell edge: it keeps the cell numbers below 2^40 over kGridReach, and the cells of a
// query box few on a mesh of tiny edges (a box widened by the clean-up's tolerances, far below
// this at the coordinates of a modeller's scenes, touches at most two cells per axis there).
inline constexpr double kMinGridCellSize = 0.05;

struct GridCell {
    int64_t x = 0;
    int64_t y = 0;
    int64_t z = 0;
    auto operator<=>(const GridCell&) const = default;
};

class PointGrid {
public:
    // Grids points[i] as item i. cellSize below kMinGridCellSize (or not finite) is raised to it.
    PointGrid(const std::vector<Vec3d>& points, double cellSize);

    // True when every coordinate is finite and at most kGridReach in magnitude.
    static bool inReach(const Vec3d& p);
    // True when every coordinate is at most kGridReach / 2 in magnitude: every position within a
    // search margin of p is then in reach, so no point that the grid leaves out lies near p.
    static bool wellInsideReach(const Vec3d& p);

    double cellSize() const { return cellSize_; }
    // The cell that holds a position in reach.
    GridCell cellOf(const Vec3d& p) const;
    // Number of cells of the box lo ... hi (both in reach), as a double: it may be huge.
    double cellCount(const Vec3d& lo, const Vec3d& hi) const;
    // Appends every cell of the box lo ... hi (both in reach) to `cells`, empty ones included.
    void appendCells(const Vec3d& lo, const Vec3d& hi, std::vector<GridCell>& cells) const;
    // Appends the distinct cells that hold every position within `margin` of the segment a-b: the
    // segment is cut into pieces no longer than a cell on any axis, and each piece's box, widened
    // by the margin, contributes its cells. False, appending nothing, when an end is not well
    // inside reach, the margin is wider than a cell, or the segment needs more than mostPieces
    // pieces (the caller is better served by a scan then).
    bool appendCellsAlong(const Vec3d& a, const Vec3d& b, double margin, double mostPieces,
                          std::vector<GridCell>& cells) const;
    // The items of a cell, in ascending number; empty for a cell without items.
    std::span<const uint32_t> itemsIn(const GridCell& cell) const;

private:
    int64_t cellNumber(double coordinate) const;
    std::size_t slotOf(const GridCell& cell) const;

    struct Slot {
        GridCell cell;
        uint32_t begin = 0;
        uint32_t end = 0;  // begin == end: a free slot
    };
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;  // an item out of reach
    double cellSize_;
    double inverseCellSize_;
    std::vector<uint32_t> items_;  // item numbers, grouped by cell
    std::vector<Slot> slots_;      // open addressing, a power of two in size
};

// A cell size for a grid over the corners or edges of these polygons: the median extent (largest
// coordinate difference) of their edges whose ends are well inside reach, so that a typical edge
// spans one or two cells and a cell holds a few corners; on a large mesh, the median of an even
// sample of about a thousand edges. kMinGridCellSize when there is none.
double medianEdgeExtent(const std::vector<MeshPolygon*>& polygons);

}  // namespace solimbra
