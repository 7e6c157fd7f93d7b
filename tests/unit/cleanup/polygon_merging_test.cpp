#include "cleanup/polygon_merging.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "cleanup/cleanup_test_support.h"
#include "test_support.h"

namespace solimbra {
namespace {

// The build's paths.
const AlgorithmPaths kPaths = builtInAlgorithmPaths();

using test::cornerIndices;
using test::GeometryTest;
using test::MeshBuilder;
using test::polygonIndices;
using Polygons = std::vector<std::vector<int>>;

using PolygonMerging = GeometryTest;

struct Point {
    double x, y, z, u = 0.0, v = 0.0;
};

// Points of a grid in the plane z = 0, numbered row by row from the origin.
std::vector<Point> grid(int columns, int rows) {
    std::vector<Point> points;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x)
            points.push_back({static_cast<double>(x), static_cast<double>(y), 0});
    }
    return points;
}

// Two unit squares side by side, facing +z:
//   3 4 5
//   0 1 2
const std::vector<Point> kTwoSquares = grid(3, 2);

MeshBuilder build(const std::vector<Point>& points, const Polygons& polygons) {
    MeshBuilder b;
    for (const Point& p : points) b.vertex(p.x, p.y, p.z, p.u, p.v);
    for (const auto& corners : polygons) b.polygon(corners);
    return b;
}

std::vector<Point> with(std::vector<Point> points, std::vector<Point> extra) {
    points.insert(points.end(), extra.begin(), extra.end());
    return points;
}

TEST_F(PolygonMerging, MarksEveryPolygonItTries) {
    MeshBuilder empty;
    EXPECT_EQ(mergePolygons(empty.mesh(), kPaths), 0);
    EXPECT_TRUE(empty.mesh().polygons.empty());

    MeshBuilder b = build(kTwoSquares, {{0, 1, 4, 3}});
    const MeshPolygon* only = b.mesh().polygons[0];
    for (MeshVertex* vertex : b.mesh().vertices) vertex->normal = {5, 6, 7};
    EXPECT_EQ(mergePolygons(b.mesh(), kPaths), 0);
    ASSERT_EQ(b.mesh().polygons.size(), 1u);
    EXPECT_EQ(b.mesh().polygons[0], only);
    for (const MeshVertex* corner : only->vertices) {
        EXPECT_EQ(corner->normal.x, 5.0);
        EXPECT_EQ(corner->normal.y, -1.0);
        EXPECT_EQ(corner->normal.z, 7.0);
    }
    EXPECT_EQ(b.mesh().vertices[2]->normal.y, 6.0);  // no corner of a tried polygon
}

TEST_F(PolygonMerging, JoinsCoplanarNeighboursAlongTheirSharedEdge) {
    MeshBuilder b = build(kTwoSquares, {{0, 1, 4, 3}, {1, 2, 5, 4}});
    EXPECT_EQ(mergePolygons(b.mesh(), kPaths), 0);
    // Six corners: the ends 1 and 4 of the shared edge stay.
    EXPECT_EQ(polygonIndices(b.mesh()), (Polygons{{4, 3, 0, 1, 2, 5}}));
    const MeshPolygon& joined = *b.mesh().polygons[0];
    EXPECT_EQ(joined.normal.z, 0.0);
    for (const MeshVertex* vertex : b.mesh().vertices) EXPECT_EQ(vertex->normal.y, -1.0);
}

TEST_F(PolygonMerging, LeavesNeighboursSeparateThatDoNotFit) {
    struct Case {
        const char* name;
        std::vector<Point> points;
        Polygons polygons;
        Polygons expected;
    };
    const Case cases[] = {
        // The second square listed the other way round: opposite normals, same direction along
        // the shared edge.
        {"reversed", kTwoSquares, {{0, 1, 4, 3}, {4, 5, 2, 1}}, {{0, 1, 4, 3}, {4, 5, 2, 1}}},
        // The second square tilts up by 45 degrees along the shared edge.
        {"at an angle",
         with(kTwoSquares, {{2, 0, 1}, {2, 1, 1}}),
         {{0, 1, 4, 3}, {1, 6, 7, 4}},
         {{0, 1, 4, 3}, {1, 6, 7, 4}}},
        // P's far corner 3 lies 0.02 off Q's plane: too far.
        {"0.02 off the plane",
         with(kTwoSquares, {{0, 1, 0.02}}),
         {{0, 1, 4, 6}, {1, 2, 5, 4}},
         {{0, 1, 4, 6}, {1, 2, 5, 4}}},
        // At exactly 0.01 the plane test passes and the two are joined.
        {"0.01 off the plane",
         with(kTwoSquares, {{0, 1, 0.01}}),
         {{0, 1, 4, 6}, {1, 2, 5, 4}},
         {{4, 6, 0, 1, 2, 5}}},
        // The second square has its own records at 1 and 4, with texture coordinates 0.01
        // apart: no matching edge, so no candidate (as at the edges of a box).
        {"texture coordinates apart",
         with(kTwoSquares, {{1, 0, 0, 0.01, 0}, {1, 1, 0, 0.01, 0}}),
         {{0, 1, 4, 3}, {6, 2, 5, 7}},
         {{0, 1, 4, 3}, {6, 2, 5, 7}}},
        // Own records that match in everything: a candidate, but no edge is shared by index.
        {"matching but other records",
         with(kTwoSquares, {{1, 0, 0}, {1, 1, 0}}),
         {{0, 1, 4, 3}, {6, 2, 5, 7}},
         {{0, 1, 4, 3}, {6, 2, 5, 7}}},
        // Q shares edge 1-4 and wraps round above P to touch its corner 3.
        {"touching at a further corner",
         with(kTwoSquares, {{2, 2, 0}, {0, 2, 0}, {0.5, 1.5, 0}}),
         {{0, 1, 4, 3}, {1, 2, 5, 6, 7, 3, 8, 4}},
         {{0, 1, 4, 3}, {1, 2, 5, 6, 7, 3, 8, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseGeometry();
        MeshBuilder b = build(c.points, c.polygons);
        mergePolygons(b.mesh(), kPaths);
        EXPECT_EQ(polygonIndices(b.mesh()), c.expected);
    }
}

// A joined polygon is tried next and absorbs further neighbours; the result lists the polygons
// never joined first, then the joined ones.
TEST_F(PolygonMerging, JoinedPolygonAbsorbsFurtherNeighbours) {
    //   4 5 6 7
    //   0 1 2 3      and a triangle 8 9 10 apart, in the plane z = 5
    MeshBuilder b = build(with(grid(4, 2), {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}),
                          {{0, 1, 5, 4}, {8, 9, 10}, {1, 2, 6, 5}, {2, 3, 7, 6}});
    mergePolygons(b.mesh(), kPaths);
    EXPECT_EQ(polygonIndices(b.mesh()), (Polygons{{8, 9, 10}, {6, 5, 4, 0, 1, 2, 3, 7}}));
}

// Each polygon is compared only with those behind it. Q's plane (through its first three
// corners) tilts so that P's corner 3 is 0.02 off it, while all of Q's corners are within 0.01 of
// P's plane: Q fits P, but not the other way round.
TEST_F(PolygonMerging, NeighbourAlreadyTriedStaysSeparate) {
    const std::vector<Point> points = with(kTwoSquares, {{2, 0, 0.01}});
    MeshBuilder pFirst = build(points, {{0, 1, 4, 3}, {1, 6, 5, 4}});
    mergePolygons(pFirst.mesh(), kPaths);
    EXPECT_EQ(polygonIndices(pFirst.mesh()), (Polygons{{0, 1, 4, 3}, {1, 6, 5, 4}}));

    MeshBuilder qFirst = build(points, {{1, 6, 5, 4}, {0, 1, 4, 3}});
    mergePolygons(qFirst.mesh(), kPaths);
    EXPECT_EQ(qFirst.mesh().polygons.size(), 1u);
}

// A polygon with a repeated corner cannot be walked round: the pair is not joined, and the pass
// ends.
TEST_F(PolygonMerging, RefusesAJoinItCannotWalk) {
    //   6 7 8
    //   3 4 5      P = 1 4 5 4 7 0 has a spike 4-5-4; Q = 1 0 9 lies below the edge 0-1.
    //   0 1 2
    MeshBuilder b = build(with(grid(3, 3), {{0.5, -1, 0}}), {{1, 4, 5, 4, 7, 0}, {1, 0, 9}});
    mergePolygons(b.mesh(), kPaths);
    EXPECT_EQ(polygonIndices(b.mesh()), (Polygons{{1, 4, 5, 4, 7, 0}, {1, 0, 9}}));
}

// Degenerate polygons and non-finite positions are tried like any other and joined with nothing.
TEST_F(PolygonMerging, SurvivesDegeneratePolygons) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    MeshBuilder b = build(with(kTwoSquares, {{nan, 0, 0}}),
                          {{}, {0}, {0}, {0, 1}, {1, 0}, {0, 1, 6}, {1, 0, 6}, {0, 0, 0}});
    b.mesh().polygons.push_back(b.mesh().polygons[3]);  // one record listed twice
    const Polygons before = polygonIndices(b.mesh());
    mergePolygons(b.mesh(), kPaths);
    EXPECT_EQ(polygonIndices(b.mesh()), before);
}

TEST_F(PolygonMerging, PlaneTestAndSharedVertices) {
    MeshBuilder b = build(with(kTwoSquares, {{0, 0, 0.01}, {0, 0, -0.0100001}}), {});
    const MeshPolygon& plane = *b.polygon({0, 1, 4});
    EXPECT_TRUE(liesInPlaneOf(plane, *b.polygon({3, 6})));   // 0.01 above: bound included
    EXPECT_FALSE(liesInPlaneOf(plane, *b.polygon({3, 7})));  // just beyond below
    EXPECT_TRUE(liesInPlaneOf(plane, *b.polygon({})));       // no corner to test
    EXPECT_FALSE(liesInPlaneOf(*b.polygon({0, 1}), plane));  // two corners span no plane
    // A zero face normal (first three corners on a line) makes every corner lie in the plane.
    EXPECT_TRUE(liesInPlaneOf(*b.polygon({0, 1, 2, 4}), *b.polygon({7, 4})));

    const std::vector<MeshVertex*> shared =
        sharedVertices(*b.polygon({0, 1, 4, 3}), *b.polygon({4, 1, 4}));
    EXPECT_EQ(shared, (std::vector<MeshVertex*>{b.mesh().vertices[1], b.mesh().vertices[4],
                                                b.mesh().vertices[4]}));
}

}  // namespace
}  // namespace solimbra
