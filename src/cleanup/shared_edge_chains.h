#pragma once
// The common boundary of two neighbouring polygons P and Q of one mesh: the edges they share, the
// test that those edges form one open chain, the chain's two ends, and the walk of each polygon's
// boundary off the chain. Polygon merging joins P and Q into the polygon whose corners are P's walk
// followed by Q's walk.
//
// An edge of a polygon with n corners is (vertices[i], vertices[(i + 1) mod n]), i = 0 ... n-1.
// Edges are identified by their vertices' `index`, which must identify the record within the mesh
// (the numbering invariant of mesh_model.h).

#include <cstddef>
#include <vector>

#include "cleanup/corner_index.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// An edge of P shared with Q, as P's two corner references; `first` has the smaller `index`, or,
// for equal indices, comes first along P's loop.
struct SharedEdge {
    MeshVertex* first = nullptr;
    MeshVertex* second = nullptr;
};
using SharedEdgeList = std::vector<SharedEdge>;

// Two corners match when x, y, z of their positions and their u and v each differ by strictly
// less than 0.01. Used by the chain test here and by the merge's candidate search.
inline constexpr double kCornerMatchTolerance = 0.01;
// Defined here so that the merge's candidate search, which tests it millions of times, inlines it.
inline bool cornersMatch(const MeshVertex& a, const MeshVertex& b) {
    const auto magnitude = [](double value) { return value < 0.0 ? -value : value; };
    return magnitude(a.position.x - b.position.x) < kCornerMatchTolerance &&
           magnitude(a.position.y - b.position.y) < kCornerMatchTolerance &&
           magnitude(a.position.z - b.position.z) < kCornerMatchTolerance &&
           magnitude(a.u - b.u) < kCornerMatchTolerance &&
           magnitude(a.v - b.v) < kCornerMatchTolerance;
}

// P's edges that Q also has (compared by index, either direction), in P's edge order; an edge of P
// appears once for each edge of Q that matches it.
SharedEdgeList sharedEdges(const MeshPolygon& p, const MeshPolygon& q);

// True when the edges form one open chain: their distinct end points (told apart by cornersMatch)
// are one more than the edges. False for an empty list, a closed ring or separate runs.
bool isSingleChain(const SharedEdgeList& edges);

// The corners that occur exactly once among all the edges' corners (the same record), in edge
// order: for a single open chain, its two ends.
std::vector<MeshVertex*> chainEnds(const SharedEdgeList& edges);

// The corner after the first occurrence of `corner` in the polygon's loop (after the last corner
// comes the first); null when `corner` is not one of its corners.
MeshVertex* successorCorner(const MeshPolygon& polygon, const MeshVertex* corner);

// Appends to `out` the part of the polygon's boundary that is not on the chain: one chain end
// followed by the polygon's corners off the chain, in loop order, so that the two walks of the
// neighbours P and Q (which run along the chain in opposite directions) give the joined loop.
// `out` is only appended to. Returns false, appending nothing, when the boundary cannot be walked:
// the chain does not have exactly two ends, or the walk from one end does not reach the other
// within one lap of the polygon (as with a polygon that repeats a corner).
bool appendOpenBoundary(const MeshPolygon& polygon, const SharedEdgeList& edges,
                        std::vector<MeshVertex*>& out);

// sharedEdges with P given by its corner index: the same list, found in time proportional to Q's
// edges and the matches rather than to P's edges times Q's.
SharedEdgeList sharedEdges(const CornerIndex& p, const MeshPolygon& q);

// appendOpenBoundary of the index's polygon, walking with the index: the same corners appended,
// the same result, in time linear rather than quadratic in the polygon's corners.
bool appendOpenBoundary(const CornerIndex& polygon, const SharedEdgeList& edges,
                        std::vector<MeshVertex*>& out);

}  // namespace solimbra
