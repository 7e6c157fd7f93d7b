#pragma once
// Measures of a polygon mesh, each polygon taken as a fan from its first corner.

#include "mesh/mesh_model.h"

namespace solimbra {

// Volume enclosed by the polygons, from the divergence theorem about the origin: positive for
// outward-facing corners, exact only for a closed surface (T-junctions allowed).
double enclosedVolume(const PolygonMesh& mesh);

// Total area of the polygons.
double surfaceArea(const PolygonMesh& mesh);

}  // namespace solimbra
