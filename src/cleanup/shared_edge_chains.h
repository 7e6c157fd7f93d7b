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
bool cornersMatch(const MeshVertex& a, const MeshVertex& b);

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

// successorCorner of one polygon for many corners: a hash table of every record's first position
// in the loop, built once in time linear in the corners, answers each question at once where
// successorCorner searches the loop. Polygons of up to kLinearSearchCorners corners get no table:
// searching them is as quick. Keeps a reference to the polygon, whose corners must not change
// meanwhile.
class SuccessorTable {
public:
    static constexpr std::size_t kLinearSearchCorners = 16;

    explicit SuccessorTable(const MeshPolygon& polygon);
    const MeshPolygon& polygon() const { return polygon_; }
    // The same as successorCorner(polygon(), corner).
    MeshVertex* successorOf(const MeshVertex* corner) const;
    // Appends the corners met walking by successorOf from `start` until `stop` (excluded), at most
    // one lap; true when `stop` was met. On failure `out` may hold part of the walk.
    bool walk(MeshVertex* start, const MeshVertex* stop, std::vector<MeshVertex*>& out) const;

private:
    struct Slot {
        const MeshVertex* record = nullptr;  // null: a free slot
        std::size_t position = 0;
    };
    const Slot& slotOf(const MeshVertex* record) const;
    Slot& slotOf(const MeshVertex* record);

    const MeshPolygon& polygon_;
    bool distinct_ = true;     // no corner record occurs twice
    std::vector<Slot> slots_;  // open addressing, a power of two in size, at most half full
};

// appendOpenBoundary of the table's polygon, walking with the table: the same corners appended,
// the same result, in time linear rather than quadratic in the polygon's corners.
bool appendOpenBoundary(const SuccessorTable& successors, const SharedEdgeList& edges,
                        std::vector<MeshVertex*>& out);

}  // namespace solimbra
