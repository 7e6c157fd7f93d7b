#pragma once
// Storage for the geometry records of one computation.
//
// Meshes, polygons and vertices are shared by reference between lists and are never freed one by
// one: every record made while a computation runs is allocated here and stays valid until
// releaseGeometry(), which the next computation calls before it imports its operands. Memory
// therefore stays flat however many computations a session runs.
//
// One arena serves the process: the program and the tools run one computation at a time on one
// thread.

#include <cstddef>

#include "mesh/mesh_model.h"

namespace solimbra {

MeshVertex* newVertex();
MeshPolygon* newPolygon();
PolygonMesh* newMesh();

// Frees every record made since the last release. Every reference to them becomes invalid.
void releaseGeometry();

// Records alive in the arena (for memory measurements and tests).
struct ArenaUsage {
    std::size_t vertices = 0;
    std::size_t polygons = 0;
    std::size_t meshes = 0;
};
ArenaUsage geometryArenaUsage();

}  // namespace solimbra
