/*
 * Looks in a vertex list for one that can stand for a cut's crossing, giving null when none can.
 * findCrossingVertex asks the context's index if it covers this list, and otherwise scans. Both
 * routes judge candidates with servesAsCrossing and settle on the lowest passing list position,
 * which is why they agree.
 */
#include "csg/crossing_vertex_search.h"

#include <cmath>

#include "csg/split_polygon.h"

namespace solimbra {
namespace {

static_assert(crossingMatchTolerance <= vertexGridLargestTolerance,
              "the grid's cells must be at least as wide as the crossing tolerance");

bool withinCrossingTolerance(double a, double b) {
    return std::fabs(a - b) < crossingMatchTolerance;
}

// Whether p lies on the segment from `a` to `b`: strictly between its ends, and within
// pointOnPlaneTolerance of the line through them.
bool liesOnSegment(const Vec3d& p, const Vec3d& a, const Vec3d& b) {
    const Vec3d d = subtract(b, a);
    const Vec3d w = subtract(p, a);
    const double lengthSquared = d.x * d.x + d.y * d.y + d.z * d.z;
    // Coincident ends have length zero and would make the division below meaningless; the negated
    // comparison also turns away NaN.
    if (!(lengthSquared > 0.0)) return false;
    const double t = (w.x * d.x + w.y * d.y + w.z * d.z) / lengthSquared;
    // t is the fraction of the way from a to b: with a = (0,0,0), b = (4,0,0), p = (1,0,0) it is 4
    // / 16 = 0.25. Either end itself, t = 0 or 1, is refused.
    if (!(t > 0.0 && t < 1.0)) return false;
    // What remains of w without its part along d is the offset perpendicular to the line;
    // comparing squares spares a root.
    const Vec3d off = subtract(w, scaled(d, t));
    return off.x * off.x + off.y * off.y + off.z * off.z <=
           pointOnPlaneTolerance * pointOnPlaneTolerance;
}

}  // namespace

bool servesAsCrossing(const MeshVertex& candidate, const Crossing& crossing,
                      const TreeTriangle& node) {
    return nearlyEqual(candidate.position, crossing.x, crossingMatchTolerance) &&
           withinCrossingTolerance(candidate.u, crossing.u) &&
           withinCrossingTolerance(candidate.v, crossing.v) &&
           classifyPoint(node, candidate.position) == 0 &&
           liesOnSegment(candidate.position, crossing.from, crossing.to);
}

MeshVertex* findCrossingVertexReference(const std::vector<MeshVertex*>& vertices,
                                        const Crossing& crossing, const TreeTriangle& node) {
    for (MeshVertex* candidate : vertices) {
        if (servesAsCrossing(*candidate, crossing, node)) return candidate;
    }
    return nullptr;
}

MeshVertex* findCrossingVertex(const std::vector<MeshVertex*>& vertices, const Crossing& crossing,
                               const TreeTriangle& node, const CsgContext& context) {
    // The match is by the list's address, so another list with equal contents is scanned instead.
    if (context.crossingIndex && context.crossingIndex->indexes(vertices)) {
        return context.crossingIndex->find(crossing, node);
    }
    return findCrossingVertexReference(vertices, crossing, node);
}

CrossingVertexIndex::CrossingVertexIndex(const std::vector<MeshVertex*>& vertices,
                                         std::vector<VertexGrid::Cell>* spareCells)
    : vertices_(&vertices), grid_(spareCells) {}

void CrossingVertexIndex::catchUp() {
    const std::vector<MeshVertex*>& list = *vertices_;
    // A list that shrank broke the contract; indexing it afresh keeps the search exact.
    if (list.size() < indexed_) {
        grid_.clear();
        indexed_ = 0;
    }
    // The first search indexes the whole list at once; later ones add the few vertices the cuts
    // appended since.
    if (indexed_ == 0) grid_.reserve(list.size());
    // With 5 indexed and 8 listed, this inserts positions 5, 6 and 7.
    for (; indexed_ < list.size(); ++indexed_) {
        grid_.insert(list[indexed_]->position, static_cast<uint32_t>(indexed_));
    }
}

MeshVertex* CrossingVertexIndex::find(const Crossing& crossing, const TreeTriangle& node) {
    catchUp();
    const std::vector<MeshVertex*>& list = *vertices_;
    uint32_t first = 0xffffffffu;
    grid_.forEachNear(crossing.x, crossingMatchTolerance, [&](uint32_t position) {
        // Keeps the minimum, whatever order the grid visits in. If 9, 4 and 7 come up and 9 and 4
        // serve, 4 wins and 7 skips the exact test.
        if (position < first && servesAsCrossing(*list[position], crossing, node)) {
            first = position;
        }
    });
    return first == 0xffffffffu ? nullptr : list[first];
}

}  // namespace solimbra
