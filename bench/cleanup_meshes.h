#pragma once
// Large meshes for the clean-up benchmarks, built directly (no Boolean operation involved).

#include <cstdint>
#include <vector>

#include "mesh/mesh_model.h"

namespace solimbra::bench {

// A mesh as plain data outside the geometry arena, so that a benchmark can rebuild the very same
// input for every iteration after releasing the arena.
struct MeshData {
    struct Vertex {
        Vec3d position;
        double u = 0.0;
        double v = 0.0;
    };
    std::vector<Vertex> vertices;
    std::vector<std::vector<int32_t>> polygons;  // corners as positions in `vertices`

    // New records in the arena, numbered by position, with exact reference counts.
    PolygonMesh& build() const;
    // The mesh's vertices and polygons; needs the numbering invariant.
    static MeshData of(const PolygonMesh& mesh);
    std::size_t faceCount() const { return polygons.size(); }
};

// A slab 200 x 10 x 200 whose top and bottom faces are cut into cellsPerSide^2 square cells, each
// cell kept whole or cut into 2 x 2 or 4 x 4 squares (chosen at random with a fixed seed), each
// square two triangles. Where cells of different fineness meet, the finer cell's corners lie on
// the coarser one's edge: T-junctions, up to three on one edge. Each of the four sides is one quad
// per boundary cell (two triangles), whose top and bottom edges carry the boundary corners of the
// faces above and below. Every face has its own vertex records with planar texture coordinates,
// as an imported box has; the vertex list is shuffled, so that which vertex of an edge comes
// first is arbitrary. cellsPerSide = 24 gives about 10 000 triangles.
MeshData tJunctionSlab(int cellsPerSide, uint32_t seed);

}  // namespace solimbra::bench
