#pragma once
// Helpers shared by the clean-up tests: reading corner lists as numbers, and checking that a set
// of triangles covers a polygon without a hole.

#include <map>
#include <tuple>
#include <vector>

#include "mesh/mesh_model.h"
#include "test_support.h"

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

// Whether some polygon of the mesh has a corner at exactly this position.
bool hasCornerAt(const PolygonMesh& mesh, const Vec3d& position);

// Builds polygons from positions, one shared vertex record per distinct position, numbered in
// order of first use.
class SolidBuilder {
public:
    MeshPolygon* face(const std::vector<Vec3d>& corners);
    // The prism over the closed outline (counter-clockwise seen from +z), from z = 0 to z = h:
    // the two outlines and one quadrilateral per outline edge.
    void prism(const std::vector<Vec3d>& outline, double h);
    PolygonMesh& mesh() { return builder_.mesh(); }

private:
    MeshBuilder builder_;
    std::map<std::tuple<double, double, double>, int> numbers_;
};

}  // namespace solimbra::test
