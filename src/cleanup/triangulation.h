#pragma once
// Triangulation pass: every polygon that is not a triangle is replaced by ear-clipped triangles made
// of its own corners, in its own rotational order. No vertex is created or moved.

#include "mesh/mesh_model.h"

namespace solimbra {

// Requires the numbering invariant (a corner's `index` is its position in mesh.vertices).
void triangulatePolygons(PolygonMesh& mesh);

}  // namespace solimbra
