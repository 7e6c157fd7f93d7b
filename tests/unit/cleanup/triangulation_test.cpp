#include "cleanup/triangulation.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "cleanup/cleanup_test_support.h"
#include "cleanup/ear_clipping.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::cornerIndices;
using test::GeometryTest;
using test::MeshBuilder;
using test::polygonIndices;
using test::trianglesCoverLoop;
using Triangles = std::vector<std::vector<int>>;

using Triangulation = GeometryTest;

struct Corner {
    double x, y, z;
};

// A mesh holding the one polygon with these corners, numbered 0, 1, ...
PolygonMesh& polygonMesh(MeshBuilder& b, const std::vector<Corner>& corners) {
    std::vector<int> numbers;
    for (const Corner& c : corners) {
        numbers.push_back(static_cast<int>(b.mesh().vertices.size()));
        b.vertex(c.x, c.y, c.z);
    }
    b.polygon(numbers);
    return b.mesh();
}

TEST_F(Triangulation, GivesTheTrianglesOfTheListedOrder) {
    struct Case {
        const char* name;
        std::vector<Corner> corners;
        Triangles expected;
    };
    const Case cases[] = {
        // Counter-clockwise in (x, y): the ear walk starts at the last, first and second points.
        {"square counter-clockwise",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         {{1, 3, 0}, {3, 1, 2}}},
        // Clockwise: the index list runs backwards, so the other diagonal is cut.
        {"square clockwise", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{2, 3, 0}, {0, 1, 2}}},
        // Plane x = 5 is seen along x as (z, y), where this square runs counter-clockwise; seen
        // as (y, z) it would run clockwise and be cut along the other diagonal.
        {"plane x = 5", {{5, 0, 0}, {5, 0, 1}, {5, 1, 1}, {5, 1, 0}}, {{1, 3, 0}, {3, 1, 2}}},
        // Plane y = 5 is seen along y as (x, z); as (z, x) the square would be clockwise.
        {"plane y = 5", {{0, 5, 0}, {1, 5, 0}, {1, 5, 1}, {0, 5, 1}}, {{1, 3, 0}, {3, 1, 2}}},
        // Normal (1, -1, 0)/sqrt 2: x and y tie, x wins, so (z, y) (counter-clockwise there);
        // (x, z) would give the clockwise cut.
        {"tie between x and y",
         {{0, 0, 0}, {0, 0, 1}, {1, 1, 1}, {1, 1, 0}},
         {{1, 3, 0}, {3, 1, 2}}},
        // The corner in the middle of the right edge is never an ear tip (it fails the collinear
        // test and is passed over); three triangles remain.
        {"pentagon with a corner mid-edge",
         {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {1, 1, 0}, {0, 1, 0}},
         {{1, 4, 0}, {4, 2, 3}, {2, 4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseGeometry();
        MeshBuilder b;
        PolygonMesh& mesh = polygonMesh(b, c.corners);
        const std::vector<MeshVertex*> loop = mesh.polygons[0]->vertices;
        triangulatePolygons(mesh);
        EXPECT_EQ(polygonIndices(mesh), c.expected);
        EXPECT_TRUE(trianglesCoverLoop(loop, mesh.polygons));
    }
}

TEST_F(Triangulation, KeepsTrianglesAndDropsPolygonsWithoutArea) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(1, 0, 0);
    b.vertex(2, 0, 0);
    b.vertex(3, 0, 0);
    b.vertex(0, 1, 0);
    b.vertex(1, 1, 0);
    MeshPolygon* triangle = b.polygon({0, 1, 4});
    triangle->normal = {7, 8, 9};
    MeshPolygon* collinearTriangle = b.polygon({0, 1, 2});  // three corners: kept as it is
    b.polygon({0, 1, 2, 3});                                // all on one line
    b.polygon({0, 1});
    b.polygon({0});
    b.polygon({});
    MeshPolygon* quad = b.polygon({1, 5, 4, 0});
    const std::vector<MeshVertex*> quadCorners = quad->vertices;

    triangulatePolygons(b.mesh());

    const auto& polygons = b.mesh().polygons;
    ASSERT_EQ(polygons.size(), 4u);
    EXPECT_EQ(polygons[0], triangle);
    EXPECT_EQ(triangle->normal.z, 9.0);
    EXPECT_EQ(polygons[1], collinearTriangle);
    for (const MeshPolygon* made : {polygons[2], polygons[3]}) {
        EXPECT_NE(made, quad);
        EXPECT_EQ(made->normal.x, 0.0);
        EXPECT_EQ(made->normal.y, 0.0);
        EXPECT_EQ(made->normal.z, 0.0);
    }
    EXPECT_TRUE(trianglesCoverLoop(quadCorners, {polygons[2], polygons[3]}));
    EXPECT_EQ(b.mesh().vertices.size(), 6u);
}

// Where the clipper gives up on a polygon with area, the rest is finished so that no hole opens.
TEST_F(Triangulation, CoversPolygonsWithAreaThatTheClipperGivesUpOn) {
    struct Case {
        const char* name;
        std::vector<Corner> corners;
    };
    const Case cases[] = {
        // Two squares meeting at (1, 1), one loop through that point twice (two records): every
        // ear that remains has the other record on its boundary.
        {"pinched at one point",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 1, 0}, {0, 1, 0}}},
        // A square with two doubled corners (zero-length edges): the clipper finds no ear at all.
        {"doubled corners", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}},
        // A square with a spike into it and back: no ear for the clipper.
        {"spike", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 2, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseGeometry();
        MeshBuilder b;
        PolygonMesh& mesh = polygonMesh(b, c.corners);
        const std::vector<MeshVertex*> loop = mesh.polygons[0]->vertices;

        Contour contour;
        for (const MeshVertex* corner : loop) {
            contour.push_back({corner->position.x, corner->position.y, corner->index});
        }
        Contour partial;
        EXPECT_FALSE(triangulateContour(contour, partial));  // the clipper alone gives up

        triangulatePolygons(mesh);
        EXPECT_TRUE(test::allTriangles(mesh));
        EXPECT_TRUE(trianglesCoverLoop(loop, mesh.polygons))
            << testing::PrintToString(polygonIndices(mesh));
    }
}

TEST_F(Triangulation, EarTestsUseTheirExactBounds) {
    const ContourPoint a{0, 0, 0}, b{1, 0, 1}, c{0, 1, 2};
    // The triangle's boundary and corners count as inside.
    EXPECT_TRUE(insideTriangle(a, b, c, {0.5, 0.5, 3}));
    EXPECT_TRUE(insideTriangle(a, b, c, {0, 0, 3}));
    EXPECT_FALSE(insideTriangle(a, b, c, {0.5, 0.5000001, 3}));
    EXPECT_EQ(contourArea({a, b, c}), 0.5);
    EXPECT_EQ(contourArea({a, c, b}), -0.5);

    // The corner at B must turn by at least the single-precision epsilon: 1e-10 itself is
    // slightly less and counts as collinear.
    const std::vector<int> all{0, 1, 2};
    EXPECT_FALSE(isEar({{0, 0, 0}, {1, 0, 1}, {0, 1e-10, 2}}, 0, 1, 2, 3, all));
    EXPECT_TRUE(isEar({{0, 0, 0}, {1, 0, 1}, {0, earEpsilon, 2}}, 0, 1, 2, 3, all));
    // A fourth point on the triangle's edge blocks the ear.
    EXPECT_FALSE(isEar({{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {0.5, 0.5, 3}}, 0, 1, 2, 4, {0, 1, 2, 3}));
}

// Non-finite positions and broken numbering give defined results, never a crash or a read out of
// bounds.
TEST_F(Triangulation, SurvivesNonFinitePositionsAndBadIndices) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(1, 0, 0);
    b.vertex(1, 1, 0);
    b.vertex(0, 1, 0);
    b.vertex(nan, 0.5, 0);
    b.vertex(inf, 0, -inf);
    b.polygon({0, 1, 4, 2, 3});
    b.polygon({0, 5, 2, 3});
    MeshPolygon* stray = b.polygon({0, 1, 2, 3});
    b.mesh().vertices[2]->index = 99;  // beyond the list: its triangles cannot be looked up

    triangulatePolygons(b.mesh());

    for (const MeshPolygon* polygon : b.mesh().polygons) {
        ASSERT_EQ(polygon->vertices.size(), 3u);
        for (const MeshVertex* corner : polygon->vertices) {
            EXPECT_NE(corner->index, 99);
        }
    }
    EXPECT_NE(b.mesh().polygons.back(), stray);
}

}  // namespace
}  // namespace solimbra
