// The grid search for the first vertex that may be inserted into an edge.
#include "cleanup/edge_vertex_finder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "cleanup/vertex_on_edge.h"

namespace solimbra {
namespace {

// The grid search widens the segment by twice the on-edge tolerance: the tolerance itself, and as
// much again for the rounding of the box corners and of the measured distance.
constexpr double kSearchMargin = 2.0 * kOnEdgeTolerance;
// Grid cells along an edge cost about as much to look up as this many vertices cost to test; an
// edge with more cells than vertices / kCellsPerScannedVertex is scanned instead.
constexpr double kCellsPerScannedVertex = 8.0;

double magnitude(double value) { return value < 0.0 ? -value : value; }

double largestExtent(const Vec3d& d) {
    return std::max(magnitude(d.x), std::max(magnitude(d.y), magnitude(d.z)));
}

std::vector<Vec3d> positionsOf(const std::vector<MeshVertex*>& vertices) {
    std::vector<Vec3d> positions;
    positions.reserve(vertices.size());
    for (const MeshVertex* v : vertices) positions.push_back(v->position);
    return positions;
}

}  // namespace

EdgeVertexFinder::EdgeVertexFinder(const std::vector<MeshVertex*>& vertices, double cellSize)
    : vertices_(vertices), positions_(positionsOf(vertices)), grid_(positions_, cellSize) {}

MeshVertex* EdgeVertexFinder::find(const std::vector<MeshVertex*>& corners,
                                   const std::vector<MeshVertex*>& rebuilt, const MeshVertex* cur,
                                   const MeshVertex* next) {
    const Vec3d& a = cur->position;
    const Vec3d& b = next->position;
    if (!collectCellsAlong(a, b)) return scan(corners, rebuilt, cur, next);
    // The segment's box widened by the margin: a vertex outside it is too far from the segment
    // to pass, so the exact test is spared.
    const Vec3d lo{std::min(a.x, b.x) - kSearchMargin, std::min(a.y, b.y) - kSearchMargin,
                   std::min(a.z, b.z) - kSearchMargin};
    const Vec3d hi{std::max(a.x, b.x) + kSearchMargin, std::max(a.y, b.y) + kSearchMargin,
                   std::max(a.z, b.z) + kSearchMargin};
    std::size_t best = std::numeric_limits<std::size_t>::max();
    for (const GridCell& cell : cells_) {
        for (const uint32_t item : grid_.itemsIn(cell)) {
            if (item >= best) break;  // items are ascending: nothing earlier left in this cell
            const Vec3d& p = positions_[item];
            if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y || p.z < lo.z || p.z > hi.z)
                continue;
            if (mayInsertIntoEdge(vertices_[item], corners, rebuilt, cur, next)) {
                best = item;
                break;
            }
        }
    }
    return best < vertices_.size() ? vertices_[best] : nullptr;
}

// The plain scan of the whole list.
MeshVertex* EdgeVertexFinder::scan(const std::vector<MeshVertex*>& corners,
                                   const std::vector<MeshVertex*>& rebuilt, const MeshVertex* cur,
                                   const MeshVertex* next) const {
    for (MeshVertex* v : vertices_) {
        if (mayInsertIntoEdge(v, corners, rebuilt, cur, next)) return v;
    }
    return nullptr;
}

// Fills cells_ with the distinct cells that hold every position within the search margin of the
// segment a-b: the segment is cut into pieces no longer than a cell on any axis, and each piece's
// box, widened by the margin, contributes its cells. False when the segment is out of the grid's
// reach or so long that scanning the list is cheaper.
bool EdgeVertexFinder::collectCellsAlong(const Vec3d& a, const Vec3d& b) {
    // Vertices beyond the grid's reach are that far from an edge well inside it.
    if (!PointGrid::wellInsideReach(a) || !PointGrid::wellInsideReach(b)) return false;
    const Vec3d d = subtract(b, a);
    const double pieces = std::max(1.0, std::ceil(largestExtent(d) / grid_.cellSize()));
    if (pieces * kCellsPerScannedVertex > static_cast<double>(vertices_.size())) return false;
    const int count = static_cast<int>(pieces);
    cells_.clear();
    Vec3d from = a;
    for (int k = 1; k <= count; ++k) {
        const Vec3d to = k == count ? b : add(a, scaled(d, static_cast<double>(k) / pieces));
        const Vec3d lo{std::min(from.x, to.x) - kSearchMargin,
                       std::min(from.y, to.y) - kSearchMargin,
                       std::min(from.z, to.z) - kSearchMargin};
        const Vec3d hi{std::max(from.x, to.x) + kSearchMargin,
                       std::max(from.y, to.y) + kSearchMargin,
                       std::max(from.z, to.z) + kSearchMargin};
        grid_.appendCells(lo, hi, cells_);
        from = to;
    }
    if (count > 1) {
        std::sort(cells_.begin(), cells_.end());
        cells_.erase(std::unique(cells_.begin(), cells_.end()), cells_.end());
    }
    return true;
}

}  // namespace solimbra
