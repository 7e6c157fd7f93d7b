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
    std::size_t triangles = 0;  // as many as a triangulation of every polygon has
    double volume = 0.0;        // about the origin
    double area = 0.0;          // each polygon's own area (half its Newell vector's length)
    bool closed = true;
    std::size_t flatPolygons = 0;  // polygons whose area is zero to rounding (see isZeroArea)
};

SurfaceSummary summarize(const PolygonMesh& mesh);

// True when the polygon bounds no area to rounding: fewer than three corners, or no corner that
// stands off the others by more than 1e-14 times the largest coordinate magnitude of its corners
// (a few dozen times the rounding of a double coordinate). Twice the area is compared with that
// height times the polygon's extent.
bool isZeroArea(const MeshPolygon& polygon);

// Largest coordinate magnitude of the mesh's corners, for relative tolerances.
double magnitude(const PolygonMesh& mesh);

}  // namespace solimbra::test
