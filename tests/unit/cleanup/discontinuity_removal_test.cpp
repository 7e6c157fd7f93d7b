#include "cleanup/discontinuity_removal.h"

#include <gtest/gtest.h>

#include <cmath>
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

using DiscontinuityRemoval = GeometryTest;

// A point on a long edge measures within the rounding of its own position (the foot point's
// parameter once was rounded to single precision, which put it up to half a float step away).
TEST_F(DiscontinuityRemoval, DistanceIsMeasuredInDoublePrecision) {
    const Vec3d a{0, 0, 0}, b{1e6, 0, 0}, p{333333.3, 0, 0};
    EXPECT_LE(pointSegmentDistance(p, a, b), 1e-10);
    EXPECT_LE(pointSegmentDistance(p, a, b), onEdgeDistance(a, b));
    EXPECT_NEAR(pointSegmentDistance({333333.3, 1e-6, 0}, a, b), 1e-6, 1e-15);

    // Beyond the ends the distance is to the nearer end; a zero-length segment is a point.
    EXPECT_EQ(pointSegmentDistance({-3, 4, 0}, {0, 0, 0}, {1, 0, 0}), 5.0);
    EXPECT_EQ(pointSegmentDistance({4, 4, 0}, {0, 0, 0}, {1, 0, 0}), 5.0);
    EXPECT_EQ(pointSegmentDistance({3, 4, 0}, {0, 0, 0}, {0, 0, 0}), 5.0);
}

// The edge runs from (0, 0, 0) to (length, 0, 0). At length 1 the candidate lies on it within
// kOnEdgeTolerance (1e-13) of it. At length 1e30 the on-edge distance (1e17, relative to the
// coordinates) exceeds the coincidence tolerance: a vertex within that distance of an end is the
// end to the rounding, neither put beside it nor inserted beyond it; only one clear of both ends
// goes in.
TEST_F(DiscontinuityRemoval, InsertsVerticesOnTheEdgeClearOfItsEnds) {
    struct Case {
        const char* name;
        double length;
        Vec3d candidate;
        bool inserted;
    };
    const Case cases[] = {
        {"on the edge", 1, {0.5, 0, 0}, true},
        {"off the edge by rounding (5e-14)", 1, {0.5, 5e-14, 0}, true},
        {"off the edge by 1e-12: another part of the surface", 1, {0.5, 1e-12, 0}, false},
        {"off the edge by 0.005 (once within the old 0.01)", 1, {0.5, 0.005, 0}, false},
        {"on the edge 0.05 from its start (coincident)", 1, {0.05, 0, 0}, false},
        {"on the edge 0.05 from its end (coincident)", 1, {0.95, 0, 0}, false},
        {"exactly 0.1 from the start on x (not coincident)", 1, {0.1, 0, 0}, true},
        {"near the line beyond the end: measured to the end, coincident",
         1,
         {1.005, 0.001, 0},
         false},
        {"on the line well beyond the end", 1, {1.5, 0, 0}, false},
        {"huge: on the edge, halfway", 1e30, {5e29, 0, 0}, true},
        {"huge: off the edge by rounding, halfway", 1e30, {5e29, 5e16, 0}, true},
        {"huge: on the edge 5e16 from its start", 1e30, {5e16, 0, 0}, false},
        {"huge: on the edge 5e16 from its end", 1e30, {1e30 - 5e16, 0, 0}, false},
        {"huge: near the line 5e16 beyond the end", 1e30, {1e30 + 5e16, 1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseGeometry();
        MeshBuilder b;
        b.vertex(0, 0, 0);
        b.vertex(c.length, 0, 0);
        b.vertex(0.5 * c.length, -c.length, 0);
        b.vertex(c.candidate.x, c.candidate.y, c.candidate.z);
        b.polygon({0, 1, 2});
        EXPECT_EQ(removeDiscontinuities(b.mesh(), kPaths), c.inserted ? 1 : 0);
        const Polygons expected = c.inserted ? Polygons{{0, 3, 1, 2}} : Polygons{{0, 1, 2}};
        EXPECT_EQ(polygonIndices(b.mesh()), expected);
    }
}

// Far beyond single precision, the vertices of a part far smaller than the rounding of a long edge
// all lie on that edge and on each other: the fixed point inserts one of them into the edge, and
// the others, at that one's place to the rounding, stay out of the sub-edges. (Inserting them all,
// each into every sub-edge of every long edge, once grew a union 1e40 long thirtyfold and took
// seconds.)
TEST_F(DiscontinuityRemoval, AClusterFarBelowTheRoundingOfALongEdgeGoesInOnce) {
    MeshBuilder b;
    b.vertex(-1e38, 0, 0);
    b.vertex(1e38, 0, 0);
    b.vertex(0, 1e38, 0);
    for (int i = 0; i < 20; ++i) b.vertex(100.0 * (i % 5), 50.0 * (i / 5), 10.0 * (i % 3));
    b.polygon({0, 1, 2});
    EXPECT_EQ(removeDiscontinuitiesToFixedPoint(b.mesh(), kPaths), 2);
    EXPECT_EQ(b.mesh().polygons[0]->vertices.size(), 4u);
}

// The first vertex in the list is inserted, even the farther one; the next pass puts the other
// into the sub-edge that holds it, so the edge ends in geometric order.
TEST_F(DiscontinuityRemoval, TwoVerticesOnOneEdgeArriveOverTwoPasses) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(3, 0, 0);
    b.vertex(0, 3, 0);
    b.vertex(2, 0, 0);  // farther from the edge's start, first in the list
    b.vertex(1, 0, 0);
    b.polygon({0, 1, 2});

    EXPECT_EQ(removeDiscontinuities(b.mesh(), kPaths), 1);
    EXPECT_EQ(polygonIndices(b.mesh()), (Polygons{{0, 3, 1, 2}}));
    EXPECT_EQ(removeDiscontinuities(b.mesh(), kPaths), 1);
    EXPECT_EQ(polygonIndices(b.mesh()), (Polygons{{0, 4, 3, 1, 2}}));
    EXPECT_EQ(removeDiscontinuities(b.mesh(), kPaths), 0);
    EXPECT_EQ(polygonIndices(b.mesh()), (Polygons{{0, 4, 3, 1, 2}}));
}

// Every polygon is rebuilt, even when nothing is inserted; one vertex can go into several
// polygons in one pass.
TEST_F(DiscontinuityRemoval, RebuildsEveryPolygonFromItsOldCorners) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(2, 0, 0);
    b.vertex(1, 1, 0);
    b.vertex(1, -1, 0);
    b.vertex(1, 0, 0);  // on the shared edge 0-1 of both triangles
    MeshPolygon* upper = b.polygon({0, 1, 2});
    upper->normal = {0, 0, 1};
    b.polygon({1, 0, 3});
    b.polygon({});
    b.polygon({2});

    EXPECT_EQ(removeDiscontinuities(b.mesh(), kPaths), 2);
    EXPECT_EQ(polygonIndices(b.mesh()), (Polygons{{0, 4, 1, 2}, {1, 4, 0, 3}, {}, {2}}));
    EXPECT_NE(b.mesh().polygons[0], upper);
    for (const MeshPolygon* polygon : b.mesh().polygons) EXPECT_EQ(polygon->normal.z, 0.0);
    EXPECT_EQ(b.mesh().vertices.size(), 5u);

    EXPECT_EQ(removeDiscontinuities(b.mesh(), kPaths), 0);
    EXPECT_EQ(polygonIndices(b.mesh()), (Polygons{{0, 4, 1, 2}, {1, 4, 0, 3}, {}, {2}}));
}

// A polygon never receives a vertex that is already one of its corners: in a sliver a corner can
// lie on another edge, and one vertex on two edges. Inserting it there would make the polygon pass
// through one corner twice.
TEST_F(DiscontinuityRemoval, NeverGivesAPolygonACornerTwice) {
    struct Case {
        const char* name;
        std::vector<Vec3d> positions;
        std::vector<int> corners;
        Polygons expected;
    };
    const Case cases[] = {
        // Corner 2 lies on edge 0-1.
        {"corner on the opposite edge", {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}}, {0, 1, 2}, {{0, 1, 2}}},
        // Vertex 3 lies on edges 0-1 and 2-0 of the polygon that folds back along one line: it
        // goes into the first only.
        {"vertex on two edges",
         {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {2, 0, 0}},
         {0, 1, 2},
         {{0, 3, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseGeometry();
        MeshBuilder b;
        for (const Vec3d& p : c.positions) b.vertex(p.x, p.y, p.z);
        b.polygon(c.corners);
        while (removeDiscontinuities(b.mesh(), kPaths) > 0) {
        }
        EXPECT_EQ(polygonIndices(b.mesh()), c.expected);
    }
}

TEST_F(DiscontinuityRemoval, IgnoresNonFinitePositions) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(1, 0, 0);
    b.vertex(0, 1, 0);
    b.vertex(nan, 0, 0);
    b.vertex(inf, 0, 0);
    b.vertex(1e300, 0, -1e300);
    b.polygon({0, 1, 2});
    b.polygon({3, 4, 5});
    EXPECT_EQ(removeDiscontinuities(b.mesh(), kPaths), 0);
    EXPECT_EQ(polygonIndices(b.mesh()), (Polygons{{0, 1, 2}, {3, 4, 5}}));
    EXPECT_TRUE(std::isnan(pointSegmentDistance({0, 0, 0}, {nan, 0, 0}, {1, 0, 0})));
    // A parameter beyond the range of single precision is still measured to the far end.
    EXPECT_EQ(pointSegmentDistance({1e39, 0, 0}, {0, 0, 0}, {1, 0, 0}), 1e39 - 1);
    EXPECT_EQ(pointSegmentDistance({-1e39, 0, 0}, {0, 0, 0}, {1, 0, 0}), 1e39);
}

}  // namespace
}  // namespace solimbra
