// The accelerated searches for nearby vertices held to the straightforward ones: the crossing
// vertex a cut re-uses (the first match in list order), the weld of the union (the last match),
// and the hash grid at the edges of its range. Inputs put vertices exactly at the 0.01 search
// tolerance and one ulp either side of it, in every coordinate, with duplicates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "csg/crossing_vertex_search.h"
#include "csg/split_polygon.h"
#include "csg/vertex_grid.h"
#include "csg/weld_pieces.h"
#include "mesh/algorithm_paths.h"
#include "mesh/geometry_arena.h"
#include "random_geometry.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;
using test::Random;

using VertexSearch = GeometryTest;

// An offset of the tolerance 0.01, or of one ulp around it, or a small or zero one, with a sign.
double probeOffset(Random& random, double around) {
    const double tol = 0.01;
    const double offsets[] = {0,
                              tol,
                              std::nextafter(around + tol, 1e9) - around,
                              std::nextafter(around + tol, -1e9) - around,
                              0.5 * tol,
                              3 * tol};
    const double offset = offsets[random.below(6)];
    return random.chance(0.5) ? offset : -offset;
}

MeshVertex* vertexNear(Random& random, const MeshVertex& base) {
    MeshVertex* v = newVertex();
    v->position = {base.position.x + probeOffset(random, base.position.x),
                   base.position.y + probeOffset(random, base.position.y),
                   base.position.z + probeOffset(random, base.position.z)};
    v->u = base.u + probeOffset(random, base.u);
    v->v = base.v + probeOffset(random, base.v);
    return v;
}

// A list of clustered vertices: each new vertex either new or close to an earlier one.
std::vector<MeshVertex*> clusteredVertices(Random& random, int count) {
    std::vector<MeshVertex*> list;
    while (static_cast<int>(list.size()) < count) {
        if (!list.empty() && random.chance(0.7)) {
            list.push_back(
                random.chance(0.15)
                    ? list[random.below(static_cast<int>(list.size()))]
                    : vertexNear(random, *list[random.below(static_cast<int>(list.size()))]));
            continue;
        }
        MeshVertex* v = newVertex();
        v->position = {std::floor(random.between(-20, 20)) * 0.25, random.between(-3, 3),
                       std::floor(random.between(-20, 20)) * 0.125};
        v->u = random.chance(0.5) ? 0.0 : 0.5;
        v->v = std::floor(random.between(0, 4)) * 0.25;
        list.push_back(v);
    }
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->index = static_cast<int32_t>(i);
    return list;
}

TEST_F(VertexSearch, CrossingSearchFindsTheFirstMatchAsTheScanDoes) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Random random(seed);
        std::vector<MeshVertex*> list = clusteredVertices(random, 300);
        // Planes through the clusters, so that some candidates lie in the plane and some do not.
        const TreeTriangle node =
            makeTreeTriangle({0, 0, 0}, {0, 0, 1}, {1, random.between(-0.5, 0.5), 0});
        CrossingVertexIndex index(list, nullptr);
        const CsgContext indexed{.paths = AlgorithmPaths::Accelerated, .crossingIndex = &index};
        for (int q = 0; q < 400; ++q) {
            const MeshVertex* base = list[random.below(static_cast<int>(list.size()))];
            const MeshVertex* probe = vertexNear(random, *base);
            // The cut edge runs through the probe, mostly along the line to the base vertex so
            // that candidates lie on it, sometimes across.
            const Vec3d direction = random.chance(0.8) ? subtract(base->position, probe->position)
                                                       : Vec3d{0.3, -0.2, 0.9};
            const Crossing crossing{probe->position, probe->u, probe->v,
                                    subtract(probe->position, scaled(direction, 2)),
                                    add(probe->position, scaled(direction, 2))};
            const MeshVertex* expected = findCrossingVertexReference(list, crossing, node);
            ASSERT_EQ(findCrossingVertex(list, crossing, node, indexed), expected) << "query " << q;
            // The list grows during a clip: the grid must take in what was appended.
            if (random.chance(0.2)) list.push_back(vertexNear(random, *base));
        }
    }
}

TEST_F(VertexSearch, WeldTakesTheLastMatchAsTheScanDoes) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Random random(seed);
        PolygonMesh piecesA;
        piecesA.vertices = clusteredVertices(random, 300);
        // In odd seeds B's corners lie near A's vertices of one corner region only, as B's pieces
        // lie near B: the accelerated weld looks only at A's vertices around them, and A's
        // clusters put vertices at and around the tolerance just beyond the region's edge.
        std::vector<const MeshVertex*> near;
        for (const MeshVertex* v : piecesA.vertices) {
            if (seed % 2 == 0 || (v->position.x < 0 && v->position.z < 0)) near.push_back(v);
        }
        ASSERT_FALSE(near.empty());
        PolygonMesh first, second;
        for (int p = 0; p < 100; ++p) {
            MeshPolygon* polygon = newPolygon();
            for (int k = 0; k < 3; ++k) {
                const MeshVertex& base = *near[random.below(static_cast<int>(near.size()))];
                polygon->vertices.push_back(vertexNear(random, base));
            }
            first.polygons.push_back(polygon);
            second.polygons.push_back(copyPolygon(*polygon));
        }
        weldPiecesReference(piecesA, first);
        weldPieces(piecesA, second, {.paths = AlgorithmPaths::Accelerated});
        for (std::size_t p = 0; p < first.polygons.size(); ++p) {
            ASSERT_EQ(first.polygons[p]->vertices, second.polygons[p]->vertices) << "polygon " << p;
        }
    }
}

TEST(VertexGridRange, NearbyPositionsAreFoundAtEveryMagnitude) {
    // Magnitudes where a cell step is far below, near and above one ulp, and where the cell
    // numbers leave the exact integers. Every point within the tolerance of a held one, in each
    // coordinate, must be offered.
    // A tenth of a cell inside the cell's upper and lower sides, so that the largest steps reach
    // across them; one cell and minus one cell lie on a side, where the smallest step crosses it.
    const double cell = 1.0 / vertexGridCellsPerUnit;
    // 0x1p51 and 0x1p52 cells out, a coordinate's place within its cell is known to a half of
    // the cell, and then not at all.
    const double bases[] = {0.0,   -0.0,          4.9 * cell,    4.1 * cell, -1234.5678,
                            1e6,   0x1p51 * cell, 0x1p52 * cell, -1e15,      3.4e38,
                            1e300, cell,          -cell};
    // The tolerances of the two searches the grid serves: crossing vertices and the weld.
    const double tolerances[] = {0.01, 1e-7};
    for (const double tolerance : tolerances) {
        for (const double base : bases) {
            SCOPED_TRACE(base);
            SCOPED_TRACE(tolerance);
            const double steps[] = {
                0.99 * tolerance, -0.99 * tolerance, 0.5 * tolerance, 0.0, 1e-12, -1e-12};
            VertexGrid grid;
            const Vec3d p{base, -base, base};
            grid.insert(p, 0);
            for (const double dx : steps) {
                for (const double dy : steps) {
                    const Vec3d q{base + dx, -base + dy, std::nextafter(base, 1e308)};
                    const bool close = std::fabs(q.x - p.x) < tolerance &&
                                       std::fabs(q.y - p.y) < tolerance &&
                                       std::fabs(q.z - p.z) < tolerance;
                    bool found = false;
                    grid.forEachNear(q, tolerance,
                                     [&](uint32_t position) { found = found || position == 0; });
                    EXPECT_TRUE(found || !close) << dx << ", " << dy;
                }
            }
        }
    }
    // Positions that are not finite are neither held nor searched around.
    VertexGrid grid;
    const double inf = std::numeric_limits<double>::infinity();
    grid.insert({inf, 0, 0}, 0);
    grid.insert({std::nan(""), 0, 0}, 1);
    EXPECT_EQ(grid.size(), 0u);
    int visits = 0;
    grid.insert({0, 0, 0}, 2);
    grid.forEachNear({std::nan(""), 0, 0}, 0.01, [&](uint32_t) { ++visits; });
    EXPECT_EQ(visits, 0);
}

}  // namespace
}  // namespace solimbra
