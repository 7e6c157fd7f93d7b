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
    bool closed = true;         // no gaps: every edge is matched the other way, T-junctions allowed
    std::size_t openEdges = 0;  // edges not used exactly once each way by coinciding edges
};

// Measures the mesh in double precision from its float positions. Edges are matched by vertex
// position, not by vertex number, since a solid's faces meet at coincident but distinct vertices;
// an edge whose two ends coincide bounds nothing and is not counted. A surface is closed when the
// edges that do not pair off exactly still cancel once they are split at the positions lying on
// them: a T-junction (one face's edge along two shorter edges of its neighbours) is no gap,
// although its edges count as open. The volume is the divergence sum over the triangles taken about
// the first triangle's first corner, which keeps the terms small for a solid far from the origin;
// it is exact in sign and size only for a closed surface. An empty mesh is closed with no volume.
MeshStatistics measureMesh(const OutputMesh& mesh);

}  // namespace solimbra::cli
