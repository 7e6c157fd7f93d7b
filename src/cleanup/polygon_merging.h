#pragma once
// Polygon merging: neighbouring polygons that lie in one plane, face the same way and share one
// connected run of edges are joined into one polygon.
//
// Each polygon of the mesh is tried once, in list order, against the polygons behind it; a joined
// polygon is tried next, so it can absorb further neighbours in turn. A polygon that has been
// tried leaves the queue and is never a candidate again. The chain's end corners stay corners of
// the joined polygon (straight-angle corners are vertex clean-up's business). Every corner of every
// polygon tried gets -1.0 as the y component of its vertex normal: export hands that marker on.

#include "cleanup/merge_turn.h"
#include "mesh/algorithm_paths.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// Joins neighbours as above; mesh.polygons becomes the polygons never joined, in their order,
// followed by the joined polygons that survived, in the order of their creation. No vertex record
// is created, moved or removed and reference counts are not updated. Returns 0. Runs the given
// paths (mesh/algorithm_paths.h): the accelerated pass finds each polygon's neighbours through an
// index of the edges in the queue (merge_candidate_index.h), the reference compares every edge of
// the polygon with every edge behind it; the results are the same.
int mergePolygons(PolygonMesh& mesh, AlgorithmPaths paths);
// The pass as the plain algorithm runs it.
int mergePolygonsReference(PolygonMesh& mesh);

}  // namespace solimbra
