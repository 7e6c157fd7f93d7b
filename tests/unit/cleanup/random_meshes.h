#pragma once
// Random meshes for comparing the accelerated discontinuity removal with the reference scan, and
// the means to build one description twice and compare what the two paths leave behind.
//
// The generators aim at the places where an accelerated decision could part from the plain one:
// vertices at about the on-edge distance either side of it and at one step either side of the
// 0.1 coincidence tolerance, several vertices on one edge, repeated positions and repeated
// records, degenerate polygons, and positions beyond a grid's reach or not finite. Each takes a
// seeded engine, so a failure is reproduced by its seed.

#include <map>
#include <random>
#include <vector>

#include "mesh/mesh_model.h"

namespace solimbra::test {

// A mesh as numbers: vertices, the vertex list (a vertex may be listed twice), polygons and the
// polygon list (a polygon may be listed twice: the same record).
struct MeshRecipe {
    struct Vertex {
        Vec3d position;
        double u = 0.0;
        double v = 0.0;
    };
    std::vector<Vertex> vertices;
    std::vector<int> vertexList;             // vertex numbers
    std::vector<std::vector<int>> polygons;  // corners as vertex numbers
    std::vector<int> polygonList;            // polygon numbers

    int vertex(const Vec3d& position, double u = 0.0, double v = 0.0);
    int polygon(std::vector<int> corners);
    // Lists every vertex and polygon once, each list in a random order, then lists a few of each
    // a second time.
    void listShuffled(std::mt19937& random, double repeatShare);
};

// A build of a MeshRecipe in the geometry arena. Every vertex's `index` is the position of its
// first entry in the vertex list.
struct BuiltMesh {
    PolygonMesh* mesh = nullptr;
    std::map<const MeshVertex*, int> vertexNumbers;
    std::map<const MeshPolygon*, int> polygonNumbers;
};
BuiltMesh build(const MeshRecipe& recipe);

// What the passes left, in the recipe's numbers, so that two builds compare.
struct MeshOutcome {
    std::vector<std::vector<int>> polygons;  // corners as vertex numbers (-1: none of the recipe's)
    std::vector<int> polygonOrigins;         // recipe polygon of a kept record, -1: a new one
    std::vector<int> vertexList;             // vertex numbers
    std::vector<double> normalsY;            // vertex normal y, by vertex number
    std::vector<int> indices;                // vertex index, by vertex number
    std::vector<int> refCounts;              // vertex reference count, by vertex number
    std::vector<int> zeroNormalPolygons;     // 1 per listed polygon whose normal is zero
};
MeshOutcome outcomeOf(const BuiltMesh& built);

// Expects two outcomes to be equal field by field, bit for bit.
void expectSameOutcome(const MeshOutcome& accelerated, const MeshOutcome& reference);

// Polygons with vertices on, near and beside their edges (for discontinuity removal).
MeshRecipe randomTJunctions(std::mt19937& random);

}  // namespace solimbra::test
