#pragma once
// Polygon merging: the polygons round a vertex that lies inside a flat region are joined into one
// polygon without it, and that polygon is triangulated again. The neighbours joined lie in one
// plane to rounding, run along their shared edges in opposite directions (they follow each other
// round the vertex) and together form a simple polygon; what the mesh holds afterwards is the same
// surface with fewer vertices and fewer triangles. See unneeded_vertex_removal.h for how each
// join keeps the surface, and vertex_neighbourhood.h for when a vertex lies inside a flat region.

#include "mesh/mesh_model.h"

namespace solimbra {

// Removes every vertex that lies inside a flat region, joining and triangulating its polygons
// again, until no such vertex is left. Polygons that take no part keep their records and their
// order; the new triangles follow them. No vertex record is created, moved or removed. Needs the
// numbering invariant (mesh_model.h).
void mergePolygons(PolygonMesh& mesh);

}  // namespace solimbra
