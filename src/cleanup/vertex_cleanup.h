#pragma once
// Vertex clean-up: corners at which a polygon's boundary runs straight on are removed from its
// corner list. They remain where discontinuity removal inserted a vertex into an edge and where
// merging joined two polygons along a straight run of shared edges.

#include "mesh/algorithm_paths.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// Removes, from every polygon that does not have exactly three corners, each corner whose two
// edges point in opposite directions to within 0.1 degree (single precision). Corners are examined
// in order; after a removal the corner that moved up is examined next, with the corner before it
// as its neighbour. The angle is unsigned and uses no polygon normal; a corner with a zero-length
// edge, or whose cosine rounds outside [-1, 1], has no angle and stays. A polygon may end with
// fewer than three corners. Only corner lists change: no vertex record, list or count is touched.
// The reference paths compute every angle exactly; the accelerated ones settle clearly bent
// corners by a cheaper bound first, with the same outcome.
void removeCollinearVertices(PolygonMesh& mesh, AlgorithmPaths paths);

}  // namespace solimbra
