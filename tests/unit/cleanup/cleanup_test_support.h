#pragma once
// Helpers shared by the clean-up tests: reading corner lists as numbers, and checking that a set
// of triangles covers a polygon without a hole.

#include <vector>

#include "mesh/mesh_model.h"

namespace solimbra::test {

// The `index` of each corner, in order.
std::vector<int> cornerIndices(const MeshPolygon& polygon);
// cornerIndices of every polygon of the mesh, in order.
std::vector<std::vector<int>> polygonIndices(const PolygonMesh& mesh);

// True when the triangles tile the polygon's loop: their directed edges, with each interior edge
// cancelled against its reverse, are exactly the loop's edges (no hole, no flap), and their areas
// add up to the polygon's area (no overlap). Compares by vertex record.
bool trianglesCoverLoop(const std::vector<MeshVertex*>& loop,
                        const std::vector<MeshPolygon*>& triangles);

}  // namespace solimbra::test
