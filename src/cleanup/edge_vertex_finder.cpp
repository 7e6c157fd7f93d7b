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

// The grid search widens the segment by twice the on-edge distance: the distance itself, and as
// much again for the rounding of the box corners.
constexpr double kSearchMarginFactor = 2.0;
// Grid cells along an edge cost about as much to look up as this many vertices cost to test; an
// edge with more cells than vertices / kCellsPerScannedVertex is scanned instead.
constexpr double kCellsPerScannedVertex = 8.0;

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
    const double margin = kSearchMarginFactor * onEdgeDistance(a, b);
    if (!collectCellsAlong(a, b, margin)) return scan(corners, rebuilt, cur, next);
    // The segment's box widened by the margin: a vertex outside it is too far from the segment
    // to pass, so the exact test is spared.
    const Vec3d lo{std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin,
                   std::min(a.z, b.z) - margin};
    const Vec3d hi{std::max(a.x, b.x) + margin, std::max(a.y, b.y) + margin,
                   std::max(a.z, b.z) + margin};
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

// Fills cells_ with the cells along the segment a-b, widened by the margin. False when the grid
// cannot serve the segment, or it is so long that scanning the list is cheaper.
bool EdgeVertexFinder::collectCellsAlong(const Vec3d& a, const Vec3d& b, double margin) {
    cells_.clear();
    const double mostPieces = static_cast<double>(vertices_.size()) / kCellsPerScannedVertex;
    return grid_.appendCellsAlong(a, b, margin, mostPieces, cells_);
}

}  // namespace solimbra
