#pragma once
// Classification of a mesh polygon against a tree node's plane, and its cut into a front piece and
// a back piece.
//
// Unlike the tree build, which measures distances against a fixed tolerance, this classification
// is angular: a point lies in the plane when the direction from it to the node triangle's corner
// `a` is nearly parallel to the plane. The pieces of a cut share the crossing vertices where the
// cut edges meet the plane, and a search of the mesh's vertex list makes neighbours cut along the
// same edge share them too, so a clipped mesh stays connected.

#include <optional>
#include <vector>

#include "csg/csg_context.h"
#include "csg/tree_triangle.h"
#include "mesh/algorithm_paths.h"
#include "mesh/mesh_model.h"

namespace solimbra {

enum class PolygonSide {
    Front = 0,     // every corner in front of the plane or in it, not all in it
    Back = 1,      // every corner behind the plane or in it, not all in it
    Coplanar = 2,  // every corner in the plane (also a polygon without corners)
    Spanning = 3,  // corners on both sides; from splitPolygon: the polygon was cut
};

// Bound of the angular in-plane test: a point is in the plane when the cosine between the node's
// normal and the direction from the point to the node's corner `a` is within +-0.001, that is, when
// its distance from the plane is at most 0.001 times its distance from `a`.
inline constexpr double onPlaneCosine = 0.001;

// Length that replaces an exactly zero vector length before classifyPoint divides by it: 1e-6
// rounded to single precision, widened to double.
inline constexpr double zeroLengthSubstitute = static_cast<double>(1e-6f);  // 9.999999974752427e-07

// Largest difference in x, y, z, u and v (each, strictly less) for which an existing vertex of the
// mesh that lies in the node's plane serves as a cut's crossing vertex: a neighbour cut along the
// same edge walks it the other way and computes the point again, differing only by rounding.
inline constexpr double crossingMatchTolerance = 0.01;

// +1 when `p` is in front of the node triangle's plane, -1 behind it, 0 in it (angular test). The
// accelerated paths (mesh/algorithm_paths.h) decide from the squared cosine where it is clear of
// the bound and take the straightforward computation near it; both give the same side.
int classifyPoint(const TreeTriangle& node, const Vec3d& p, AlgorithmPaths paths);

// The straightforward angular test, with its roots and divisions.
int classifyPointReference(const TreeTriangle& node, const Vec3d& p);

// Side of the polygon from the sides of its corners.
PolygonSide classifyPolygon(const TreeTriangle& node, const MeshPolygon& polygon,
                            AlgorithmPaths paths);

// Largest coordinate of the corners and of the node's corner `a` for which clearSideByDistance
// answers: 2^20. Below it the rounding of planeDistance and of the angular test stays far below
// the clearances it is asked about, so a corner more than the clearance in front of the plane by
// distance can never be behind it by the angular test, and the reverse.
inline constexpr double clearSideMagnitude = 1048576.0;

// The side of a polygon whose every corner lies more than `clearance` (at least 1e-6) on one
// side of the node's plane by planeDistance: Front or Back. classifyPolygon then gives that side
// or Coplanar (every corner within the angular bound, as for a small polygon far from the node's
// corner), never the other side or Spanning. Nullopt when a corner lies within the clearance,
// when the corners lie on both sides, or when a coordinate exceeds clearSideMagnitude; the
// caller then classifies exactly.
std::optional<PolygonSide> clearSideByDistance(const TreeTriangle& node, const MeshPolygon& polygon,
                                               double clearance);

// Where the line from `start` to `end` meets the node's plane, computed with the node's
// planePoint and rawNormal; `start` itself when the line runs parallel to the plane.
Vec3d intersectEdge(const TreeTriangle& node, const Vec3d& start, const Vec3d& end);

// Classifies `polygon` against the node's plane. For Front, Back and Coplanar nothing changes.
// For Spanning, `frontPiece` and `backPiece` receive the corner lists of the two sides (their
// previous corners discarded; pieces of any number of corners) and their face normals, and the
// crossing vertices are taken from `vertices` (a vertex in the plane within crossingMatchTolerance)
// or appended to it with `index` = their position, found through the context's index of
// `vertices` if it has one (crossing_vertex_search.h); the context's paths classify the corners.
// The polygon itself is not changed. Reference counts are provisional: a new crossing vertex
// starts at 1, a re-used one gains 1.
PolygonSide splitPolygon(const MeshPolygon& polygon, const TreeTriangle& node,
                         MeshPolygon& frontPiece, MeshPolygon& backPiece,
                         std::vector<MeshVertex*>& vertices, const CsgContext& context);

}  // namespace solimbra
