#pragma once
// Triangulation pass: every polygon that is not a triangle is replaced by ear-clipped triangles
// made of its own corners, in its own rotational order. No vertex is created or moved.

#include "mesh/mesh_model.h"

namespace solimbra {

// Replaces every polygon of mesh.polygons that does not have exactly three corners by triangles
// (new records with a zero normal); triangles stay as the very same records. A polygon without
// area (fewer than three corners, all corners on one line) disappears; a polygon with area is
// always covered completely (see ear_clipping.h). Nothing else of the mesh changes.
// Requires the numbering invariant (a corner's `index` is its position in mesh.vertices): the
// triangles' corners are looked up by index. A corner whose index lies outside the list cannot be
// looked up, and a triangle that needs it is left out rather than read out of bounds.
void triangulatePolygons(PolygonMesh& mesh);

}  // namespace solimbra
