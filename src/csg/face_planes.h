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

#include <cstdint>
#include <vector>

#include "csg/tree_triangle.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// The tree records of a mesh with the faces they belong to.
struct FaceRecords {
    std::vector<TreeTriangle> records;
    std::vector<const MeshPolygon*> polygons;  // by record: the polygon it was made from
    std::vector<uint32_t> face;                // by record: the index of its face's seed record
};

// Least cosine between the normals of two polygons of one face (about 2.6 degrees): polygons of a
// face differ by rounding only; the bound keeps a sliver, whose normal points anywhere, out.
inline constexpr double facePlaneCosine = 0.999;

// The tree records of a mesh, one per polygon of at least three corners (its corners 0, 1 and 2),
// in list order, those that cannot split space left out (isTrustworthyPlane), each with the plane
// of its face.
FaceRecords faceRecords(const PolygonMesh& mesh);

// How far a face's corners may lie from the plane of a face of the other solid for the two to be
// taken as candidates for one plane: ten times the tree's tolerance, as a narrow face's plane run
// on to the other face's far end may wander; whether they share one is decided by the fitted
// plane, which must hold every corner within the tree's tolerance.
inline constexpr double facePairReach = 10 * treeTolerance;

// How far from the plane fitted to faces of both solids their corners may lie for them to share
// it: a quarter of the tree's tolerance. Faces in one plane differ from it by rounding only (about
// 1e-14 as import places them, a few 1e-6 on a result read back as float); faces that merely lie
// close and parallel (the same facet of two cylinders turned alike, some distance apart, each
// tilted by rounding) stay apart by more, and sharing a plane would move each by a good part of
// the tolerance.
inline constexpr double facePlaneFitTolerance = treeTolerance / 4;

// Faces of the two solids of one operation that lie in one plane split by one plane.
//
// Each solid's faces have their own planes, and two faces in one plane, one of each solid, tilt
// against each other by rounding. Where a face is narrow, its plane is defined only to rounding
// over its width, and run on past its corners it wanders further: at the far end of the other
// solid's face it may be more than the tolerance away, so that the other solid is cut there along a
// plane that no face lies in, and the two solids' clips place the shared area differently (both
// keep it, or neither does). So a face of one solid and a face of the other join when they face
// the same or opposite ways and one's corners lie within facePairReach of the other's plane;
// the faces so joined, through either solid, take one plane fitted to all their corners (least
// squares). If some corner would be more than facePlaneFitTolerance from it, the faces keep their
// own planes.
void shareFacePlanes(FaceRecords& a, FaceRecords& b);

}  // namespace solimbra
