#pragma once
// The planes a classification tree splits space by: one per face of the solid.
//
// A flat face of a solid is often made of several polygons: the triangles of a box's side, or the
// pieces into which an earlier operation cut a face and which came back as object A. Each tree
// record takes its plane from three corners of its own polygon, and once those corners have been
// rounded (to single precision by export, or by the cuts of an earlier step) the records of one
// face tilt against each other by that rounding. Far from their corners their planes then lie
// apart by more than the tree's tolerance, and a polygon of the other solid that crosses the face
// is cut along one record's plane in one place and along its neighbour's in another: the two cuts
// do not meet, and the result has a crack along the face.
//
// So the records of one face share one plane. A face is gathered from a seed polygon outwards
// through shared corner positions: a neighbour joins when it faces the same way and every one of
// its corners lies within the tree's tolerance of the seed's plane. Seeds are taken largest first,
// so a face's plane is that of its largest polygon, whose corners define it best. Each member
// keeps its corners; only the plane it splits by (normal, offset, planePoint, rawNormal) becomes
// the face's.

#include <vector>

#include "csg/tree_triangle.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// Least cosine between the normals of two polygons of one face (about 2.6 degrees): polygons of a
// face differ by rounding only; the bound keeps a sliver, whose normal points anywhere, out.
inline constexpr double facePlaneCosine = 0.999;

// The tree records of a mesh, one per polygon of at least three corners (its corners 0, 1 and 2),
// in list order, those that cannot split space left out (isTrustworthyPlane), each with the plane
// of its face.
std::vector<TreeTriangle> faceRecords(const PolygonMesh& mesh);

}  // namespace solimbra
