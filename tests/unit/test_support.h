#pragma once
// Small helpers shared by the unit tests: building meshes by hand, measuring them, and a fixture
// that gives every test a clean geometry arena.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "mesh/geometry_arena.h"
#include "mesh/mesh_measures.h"
#include "mesh/mesh_model.h"

namespace solimbra::test {

// Releases the arena before and after each test, so tests never see each other's records.
class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override { releaseGeometry(); }
    void TearDown() override { releaseGeometry(); }
};

// Builds a PolygonMesh with numbered vertices; polygons refer to vertices by their number.
class MeshBuilder {
public:
    MeshBuilder() : mesh_(newMesh()) {}
    MeshVertex* vertex(double x, double y, double z, double u = 0.0, double v = 0.0);
    MeshPolygon* polygon(std::initializer_list<int> corners);
    // Appends the polygon to the mesh and counts its corners' references.
    MeshPolygon* polygon(const std::vector<int>& corners);
    PolygonMesh& mesh() { return *mesh_; }

private:
    PolygonMesh* mesh_;
};

// Volume enclosed by the polygons (mesh/mesh_measures.h), positive for outward winding. Exact
// for a closed surface.
double signedVolume(const PolygonMesh& mesh);
// Surface area of the polygons (mesh/mesh_measures.h).
using solimbra::surfaceArea;
// Edges, matched by exact position, not used exactly twice in opposite directions.
int unmatchedEdges(const PolygonMesh& mesh);
// True when every polygon has exactly three corners.
bool allTriangles(const PolygonMesh& mesh);

}  // namespace solimbra::test
