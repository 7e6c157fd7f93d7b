#pragma once
// Classification of a mesh polygon against a tree node's plane, and its cut into a front piece and
// a back piece.
//
// A point lies in the plane when its distance from it is at most the tree's tolerance: the same
// test, with the same tolerance, by which the tree build sorted the other solid's triangles. The
// pieces of a cut share the crossing vertices where the cut edges meet the plane, and a search of
// the mesh's vertex list makes neighbours cut along the same edge share them too, so a clipped
// mesh stays connected.

#include <vector>

#include "csg/csg_context.h"
#include "csg/tree_triangle.h"
#include "mesh/mesh_model.h"

namespace solimbra {

enum class PolygonSide {
    Front = 0,     // every corner in front of the plane or in it, not all in it
    Back = 1,      // every corner behind the plane or in it, not all in it
    Coplanar = 2,  // every corner in the plane (also a polygon without corners)
    Spanning = 3,  // corners on both sides; from splitPolygon: the polygon was cut
};

// Largest distance from a node's plane at which a point lies in it: the tree build's tolerance,
// so that a polygon's corners are placed by the test that placed the other solid's triangles.
inline constexpr double pointOnPlaneTolerance = treeTolerance;

// Largest difference in x, y, z, u and v (each, strictly less) at which an existing vertex of the
// mesh can serve as a cut's crossing vertex; it must also lie in the node's plane and on the edge
// being cut (crossing_vertex_search.h). A neighbour cut along the same edge walks it the other way
// and computes the point again, differing only by rounding; a neighbour whose corner lies on the
// edge (a T-junction) and in the plane has that corner where the crossing is.
inline constexpr double crossingMatchTolerance = 0.01;

// +1 when `p` is more than pointOnPlaneTolerance in front of the node triangle's plane, -1 when it
// is more than that behind it, 0 when it lies in it.
inline int classifyPoint(const TreeTriangle& node, const Vec3d& p) {
    const double d = planeDistance(node, p);
    if (d > pointOnPlaneTolerance) return +1;
    if (d < -pointOnPlaneTolerance) return -1;
    return 0;
}

// Side of the polygon from the sides of its corners.
PolygonSide classifyPolygon(const TreeTriangle& node, const MeshPolygon& polygon);

// Where the line from `start` to `end` meets the node's plane, computed with the node's
// planePoint and rawNormal; `start` itself when the line runs parallel to the plane.
Vec3d intersectEdge(const TreeTriangle& node, const Vec3d& start, const Vec3d& end);

// Classifies `polygon` against the node's plane. For Front, Back and Coplanar nothing changes.
// For Spanning, the cut passes through the corners in the plane, except one whose edge to a
// corner beyond the plane, on the other side of its own distance, crosses the plane farther than
// crossingMatchTolerance from it: such an edge runs nearly along the plane, and the corner, though
// within the tolerance, could not serve as its crossing; it is taken to lie on its own side, and
// the edge is cut where it crosses the plane. `frontPiece` and `backPiece` receive the corner
// lists of the two sides (their previous corners discarded; pieces of any number of corners) and
// their face normals, and the crossing vertices are taken from `vertices`
// (crossing_vertex_search.h, through the context's index of `vertices` if it has one) or appended
// to it with `index` = their position. The polygon itself is not changed. Reference counts are
// provisional: a new crossing vertex starts at 1, a re-used one gains 1.
PolygonSide splitPolygon(const MeshPolygon& polygon, const TreeTriangle& node,
                         MeshPolygon& frontPiece, MeshPolygon& backPiece,
                         std::vector<MeshVertex*>& vertices, const CsgContext& context);

}  // namespace solimbra
