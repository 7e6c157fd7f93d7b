#pragma once
// Clipping a mesh against the classification tree of the other operand: each polygon walks down
// the tree, is cut where a node's plane crosses it, and every fragment learns where it lies
// relative to the other solid. The caller chooses which places to keep (ClipSelection).
//
// A fragment that meets no node lying in its own plane ends at one leaf: outside the solid at a
// missing front child, inside it at a missing back child.
//
// A fragment lying in a node's plane may lie on the other solid's surface. A point x of it is on
// that surface exactly when the points just in front of it along the polygon's own normal n,
// x + e n, and just behind it, x - e n, lie on different sides of the surface. So such a fragment
// walks the tree twice, as two copies: the "+" copy stands for the fragment moved a little along
// n, the "-" copy for it moved a little against n. At a node whose plane it lies in, the "+" copy
// continues on the side n points to (the front side when the polygon faces the node's way, the
// back side otherwise) and the "-" copy on the other; at every other node both are cut and sorted
// as usual. The pair of places they reach gives:
//
//   "+" outside, "-" outside   outside
//   "+" inside,  "-" inside    inside
//   "+" outside, "-" inside    on the surface, facing the way the surface faces there
//   "+" inside,  "-" outside   on the surface, facing against it
//
// So a face that lies on a face of the other solid is recognised with its facing, and one that
// merely lies in the plane of such a face, somewhere else, ends with two equal places and is
// sorted by where it is. The "-" copy is walked only below the first node whose plane the "+" copy
// lay in (above it both walk alike), only for "+" fragments whose keeping depends on it, and it
// may cut such a fragment further.
//
// Every decision about a point, lying in a plane, touching it or crossing it, is made by one test:
// its distance from the plane against the tree build's tolerance (split_polygon.h), the test by
// which the build sorted the other solid's own triangles. Where two tests decided about one point
// (an angle here, a distance there) they could disagree, and a fragment would be kept on one side
// of a face while its neighbour across an edge went to the other, leaving a gap.

#include "csg/classification_tree.h"
#include "csg/csg_context.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// The places of the clipped surface that clipMesh keeps, relative to the other solid.
struct ClipSelection {
    bool outside = false;         // strictly outside it
    bool inside = false;          // strictly inside it
    bool sameFacing = false;      // on its surface, facing the way its surface faces there
    bool oppositeFacing = false;  // on its surface, facing against it
};

// Replaces mesh.polygons by the kept polygons and fragments, in the order of the mesh's polygons
// and, for the fragments of one polygon, in the order they reach the leaves (depth first, front
// before back; the fragments of a "-" walk right after the "+" fragment they came from). A
// polygon whose fragments were all kept returns whole, as its own record. Crossing vertices made
// by the cuts are appended to mesh.vertices with `index` = their position, also those of polygons
// that return whole. Reference counts are provisional afterwards.
//
// The nodes of a tree built on demand are built as the walks reach them (expandNode). On the
// accelerated paths the cuts find their crossing vertices through an index of mesh.vertices made
// for this clip (crossing_vertex_search.h).
//
// A tree without a root is an empty solid: every polygon is outside it. A polygon with a
// non-finite corner position lies nowhere and is dropped.
void clipMesh(PolygonMesh& mesh, const ClassificationTree& tree, ClipSelection keep,
              const CsgContext& context);

}  // namespace solimbra
