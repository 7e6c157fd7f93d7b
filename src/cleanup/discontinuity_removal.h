#pragma once
// Discontinuity removal: where a vertex of the mesh lies on an edge of a polygon without being one
// of its corners (a T-junction left by splitting), the vertex is inserted into the polygon between
// the edge's ends, so that neighbours share their boundary edge for edge.
//
// One pass inserts at most one vertex per edge: the first qualifying vertex of the mesh's vertex
// list, not the nearest. Callers repeat the pass until it inserts nothing (a fixed point); each
// later pass tests the sub-edges separately, so an edge carrying several vertices ends up with all
// of them in their order along it.
//
// Two implementations give the same result bit for bit (mesh/algorithm_paths.h; the caller
// chooses): the reference scans the whole vertex list for every edge; the accelerated one searches
// a grid over the vertex positions and, in the fixed point, tests again only the edges that the
// last pass split (see discontinuity_removal.cpp).

#include "cleanup/vertex_on_edge.h"
#include "mesh/algorithm_paths.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// One pass over every edge of every polygon. A vertex v of mesh.vertices is inserted into the
// edge cur-next when v is neither cur nor next nor coincident with either, lies on the edge, and
// is not already a corner of the polygon (neither an old corner nor one inserted earlier in this
// pass): a polygon never gets a corner twice. Every polygon is replaced by a rebuilt record (zero
// normal) in the same list position, built from its old corners only. No vertex record is created,
// moved or removed; reference counts are not updated. Returns the number of corners inserted.
// Runs the given paths.
//
// Termination of the fixed point: every insertion adds to a polygon a vertex of mesh.vertices that
// was not yet among its corners, and no pass removes a corner or changes mesh.vertices. The number
// of distinct listed vertices among the corners of list position i therefore grows with every
// insertion there and never exceeds mesh.vertices.size(). So a repetition of the pass on one mesh
// returns a positive count at most polygons.size() * vertices.size() times, and then returns 0.
int removeDiscontinuities(PolygonMesh& mesh, AlgorithmPaths paths);

// The fixed point: leaves the mesh as repeating removeDiscontinuities until it returns 0 does
// (every polygon a new record with a zero normal, the same corners), and returns the number of
// passes that repetition makes, the last one included (at least 1). Runs the given paths.
int removeDiscontinuitiesToFixedPoint(PolygonMesh& mesh, AlgorithmPaths paths);

// The pass as the plain algorithm runs it: every edge scans the whole vertex list.
int removeDiscontinuitiesReference(PolygonMesh& mesh);

}  // namespace solimbra
