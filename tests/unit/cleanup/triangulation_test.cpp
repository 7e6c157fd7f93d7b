#include "cleanup/triangulation.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "cleanup/cleanup_test_support.h"
#include "cleanup/ear_clipping.h"
#include "cleanup/surface_checks.h"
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

TEST_F(Triangulation, EarTestsUseTheirBounds) {
    const ContourPoint a{0, 0, 0}, b{1, 0, 1}, c{0, 1, 2};
    // The triangle's boundary and corners count as inside; so does a point within the margin of
    // an edge's line outside it.
    EXPECT_TRUE(insideTriangle(a, b, c, {0.5, 0.5, 3}, 0.0));
    EXPECT_TRUE(insideTriangle(a, b, c, {0, 0, 3}, 0.0));
    EXPECT_FALSE(insideTriangle(a, b, c, {0.5, 0.5000001, 3}, 0.0));
    EXPECT_TRUE(insideTriangle(a, b, c, {0.5, 0.5000001, 3}, 1e-6));
    EXPECT_FALSE(insideTriangle(a, b, c, {0.5, 0.50001, 3}, 1e-6));
    EXPECT_EQ(contourArea({a, b, c}), 0.5);
    EXPECT_EQ(contourArea({a, c, b}), -0.5);

    // The triangle must stand off its longest edge by more than kEarFlatness times the largest
    // coordinate: 2e-13 at magnitude 2, 2e-7 at magnitude 2e6, whatever the absolute area.
    const std::vector<int> all{0, 1, 2};
    EXPECT_FALSE(isEar({{0, 0, 0}, {2, 0, 1}, {1, 1e-14, 2}}, 0, 1, 2, 3, all));
    EXPECT_TRUE(isEar({{0, 0, 0}, {2, 0, 1}, {1, 1e-12, 2}}, 0, 1, 2, 3, all));
    EXPECT_FALSE(isEar({{0, 0, 0}, {2e6, 0, 1}, {1e6, 1e-8, 2}}, 0, 1, 2, 3, all));
    EXPECT_TRUE(isEar({{0, 0, 0}, {2e6, 0, 1}, {1e6, 1e-6, 2}}, 0, 1, 2, 3, all));
    // A fourth point on the triangle's edge blocks the ear, also when rounding puts it a hair
    // outside.
    EXPECT_FALSE(isEar({{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {0.5, 0.5, 3}}, 0, 1, 2, 4, {0, 1, 2, 3}));
    EXPECT_FALSE(
        isEar({{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {0.5, 0.5 + 1e-15, 3}}, 0, 1, 2, 4, {0, 1, 2, 3}));
}

// A triangle of a Boolean result into whose edge discontinuity removal put a corner that lies on
// it to rounding. The whole triangle used to be cut as the first ear (the corner tested a hair
// outside it), leaving the three points on the edge as a triangle without area.
TEST_F(Triangulation, CutsNoEarWithoutArea) {
    MeshBuilder b;
    PolygonMesh& mesh =
        polygonMesh(b, {{-24.84904670715332, -36.673652648925781, 18.967281341552734},
                        {1.0719770387477308, -34.252390851660486, 8.150861023516482},
                        {-2.18513946459246, -32.882932535675202, 10.443672311688402},
                        {-4.0030567973370914, -32.118587137975169, 11.723375195268346}});
    const std::vector<MeshVertex*> loop = mesh.polygons[0]->vertices;
    triangulatePolygons(mesh);
    ASSERT_EQ(mesh.polygons.size(), 2u);
    for (const MeshPolygon* triangle : mesh.polygons) EXPECT_FALSE(test::isZeroArea(*triangle));
    EXPECT_TRUE(trianglesCoverLoop(loop, mesh.polygons));
}

// The clipper of the clean-up's joins: best-shaped ear first, no ear without area, and false
// where only such ears are left.
TEST_F(Triangulation, ShapelyClippingCutsTheBestEarsAndNoneWithoutArea) {
    struct Case {
        const char* name;
        Contour loop;
        bool complete;
    };
    const Case cases[] = {
        // A rectangle with a corner in the middle of a long side, which is never a tip: three
        // triangles, the two at the short sides first.
        {"rectangle with a corner mid-side",
         {{0, 0, 0}, {5, 0, 1}, {10, 0, 2}, {10, 1, 3}, {0, 1, 4}},
         true},
        // An L-shaped hexagon: a reflex corner that no ear may take as its tip.
        {"L shape", {{0, 0, 0}, {2, 0, 1}, {2, 1, 2}, {1, 1, 3}, {1, 2, 4}, {0, 2, 5}}, true},
        // Three points on a line: no ear at all.
        {"collinear", {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}, false},
        // A square with a spike into it: the spike's two sides lie on one line.
        {"spike",
         {{0, 0, 0}, {2, 0, 1}, {2, 2, 2}, {1, 2, 3}, {1, 1, 4}, {1, 2, 5}, {0, 2, 6}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> triangles;
        const bool complete = clipShapelyEars(c.loop, 1e-12, triangles);
        EXPECT_EQ(complete, c.complete);
        if (!complete) continue;
        ASSERT_EQ(triangles.size(), 3 * (c.loop.size() - 2));
        double area = 0.0;
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            const Contour triangle{c.loop[static_cast<std::size_t>(triangles[t])],
                                   c.loop[static_cast<std::size_t>(triangles[t + 1])],
                                   c.loop[static_cast<std::size_t>(triangles[t + 2])]};
            EXPECT_GT(contourArea(triangle), 0.1);  // none thin, none reversed
            area += contourArea(triangle);
        }
        EXPECT_DOUBLE_EQ(area, contourArea(c.loop));
    }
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
