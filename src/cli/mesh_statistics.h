#pragma once
// Measures of a result surface, for the per-step statistics and the regression corpus.

#include <cstddef>

#include "cli/output_mesh.h"

namespace solimbra::cli {

struct MeshStatistics {
    std::size_t triangles = 0;
    std::size_t vertices = 0;
    double volume = 0.0;  // enclosed volume, positive for an outward-facing closed surface
    double surfaceArea = 0.0;
    bool closed = true;         // every edge used exactly twice, in opposite directions
    std::size_t openEdges = 0;  // edges that are not
};

// Measures the mesh in double precision from its float positions. Edges are matched by vertex
// position, not by vertex number, since a solid's faces meet at coincident but distinct vertices;
// an edge whose two ends coincide bounds nothing and is not counted. The volume is the divergence
// sum over the triangles taken about the first triangle's first corner, which keeps the terms small
// for a solid far from the origin; it is exact in sign and size only for a closed surface. An empty
// mesh is closed with no volume.
MeshStatistics measureMesh(const OutputMesh& mesh);

}  // namespace solimbra::cli
