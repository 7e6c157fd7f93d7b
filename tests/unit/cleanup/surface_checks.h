#pragma once
// What the clean-up must keep of a surface, measured so that a test can compare a mesh before and
// after a pass: the enclosed volume and the area (double precision, from the mesh itself), whether
// the surface is closed as solimbra-cli --stats judges it (on the mesh as export writes it:
// positions rounded to float, T-junctions allowed), and how many polygons have no area.

#include <cstddef>

#include "mesh/mesh_model.h"

namespace solimbra::test {

struct SurfaceSummary {
    std::size_t polygons = 0;
    std::size_t triangles = 0;  // after a fan split of every polygon, as export would count them
    double volume = 0.0;
    double area = 0.0;
    bool closed = true;
    std::size_t flatPolygons = 0;  // polygons whose area is zero to rounding (see isZeroArea)
};

SurfaceSummary summarize(const PolygonMesh& mesh);

// True when the polygon bounds no area: fewer than three corners, or a vector area whose length
// is at most 1e-12 times the square of the polygon's longest extent (rounding of its corners).
bool isZeroArea(const MeshPolygon& polygon);

// Largest coordinate magnitude of the mesh's corners, for relative tolerances.
double magnitude(const PolygonMesh& mesh);

}  // namespace solimbra::test
