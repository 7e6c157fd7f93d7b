#pragma once
// Polygon merging: neighbouring polygons that lie in one plane, face the same way and share one
// connected run of edges are joined into one polygon.
//
// Each polygon of the mesh is tried once, in list order, against the polygons behind it; a joined
// polygon is tried next, so it can absorb further neighbours in turn. A polygon that has been
// tried leaves the queue and is never a candidate again. The chain's end corners stay corners of
// the joined polygon (straight-angle corners are vertex clean-up's business). Every corner of every
// polygon tried gets -1.0 as the y component of its vertex normal: export hands that marker on.

#include <vector>

#include "mesh/mesh_model.h"

namespace solimbra {

// Joins neighbours as above; mesh.polygons becomes the polygons never joined, in their order,
// followed by the joined polygons that survived, in the order of their creation. No vertex record
// is created, moved or removed and reference counts are not updated. Returns 0.
int mergePolygons(PolygonMesh& mesh);

// True when every corner of P lies within 0.01 (inclusive) of the plane of Q's first three
// corners. A polygon without corners lies in every plane; a Q of fewer than three corners has no
// plane, and nothing lies in it.
bool liesInPlaneOf(const MeshPolygon& q, const MeshPolygon& p);

// The corners of P that are also corners of Q (the same record), in P's order, once for each
// occurrence in Q.
std::vector<MeshVertex*> sharedVertices(const MeshPolygon& p, const MeshPolygon& q);

}  // namespace solimbra
