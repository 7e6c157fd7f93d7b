#pragma once
// One turn of polygon merging, the tests after the candidate search: marking the polygon P being
// tried, the tests that a candidate must pass, and the joined loop. The accelerated and the
// reference pass share them; they differ in how they find the candidates, in which of them they
// put to the tests, and in how they keep their queue (see polygon_merging.h).

#include <vector>

#include "cleanup/corner_index.h"
#include "cleanup/shared_edge_chains.h"
#include "mesh/mesh_model.h"

namespace solimbra {

using PolygonList = std::vector<MeshPolygon*>;
using CornerList = std::vector<MeshVertex*>;

// True when every corner of P lies within 0.01 (inclusive) of the plane of Q's first three
// corners. A polygon without corners lies in every plane; a Q of fewer than three corners has no
// plane, and nothing lies in it.
bool liesInPlaneOf(const MeshPolygon& q, const MeshPolygon& p);

// The corners of P that are also corners of Q (the same record), in P's order, once for each
// occurrence in Q.
std::vector<MeshVertex*> sharedVertices(const MeshPolygon& p, const MeshPolygon& q);

// The same three tests with P given by its corner index, answered in time proportional to Q
// rather than to P where they can be: shared vertices are looked up from Q's side, and P lies in
// Q's plane at once when a bound over the box of P's corners, rounding included, keeps every
// corner's computed distance within 0.01 (otherwise each corner is measured as above).
bool liesInPlaneOf(const MeshPolygon& q, const CornerIndex& p);
std::vector<MeshVertex*> sharedVertices(const CornerIndex& p, const MeshPolygon& q);
bool facesAlike(const CornerIndex& p, const Vec3d& pNormal, const MeshPolygon& q);
bool acceptable(const CornerIndex& p, const MeshPolygon& q, const SharedEdgeList& edges);

// Marks P as tried: -1.0 into the y component of each corner's vertex normal.
void markCorners(const MeshPolygon& p);

// True when the edge a-b and the edge c-d have matching ends (cornersMatch), in either direction.
inline bool edgesMatch(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                       const MeshVertex& d) {
    return (cornersMatch(a, c) && cornersMatch(b, d)) || (cornersMatch(a, d) && cornersMatch(b, c));
}

// Whether P may be joined with the candidate Q at all: their unit normals (P's given as pNormal,
// its newellNormal) agree within 0.1 on every component, and P lies in Q's plane.
bool facesAlike(const MeshPolygon& p, const Vec3d& pNormal, const MeshPolygon& q);

// Whether Q is joined with P along `edges` (sharedEdges of P and Q): the two run along their shared
// edges in opposite directions, the edges form one open chain, and the polygons touch nowhere else.
bool acceptable(const MeshPolygon& p, const MeshPolygon& q, const SharedEdgeList& edges);

// The corner loop of P and Q joined along their chain; empty when the two boundaries cannot be
// walked (see appendOpenBoundary) or the loop would have fewer than three corners.
CornerList joinedLoop(const MeshPolygon& p, const MeshPolygon& q, const SharedEdgeList& edges);

// The partner chosen for P and the joined loop; no partner when nothing is joined.
struct MergeJoin {
    MeshPolygon* partner = nullptr;
    CornerList loop;
};

}  // namespace solimbra
