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

// The foot point's parameter is rounded to single precision: a point exactly on a long edge is
// measured from a foot point up to half a float step away along it.
TEST_F(DiscontinuityRemoval, DistanceUsesASinglePrecisionParameter) {
    const Vec3d a{0, 0, 0}, b{1e6, 0, 0}, p{333333.3, 0, 0};
    const float t = static_cast<float>(333333.3 / 1e6);
    const double expected = std::fabs(333333.3 - 1e6 * static_cast<double>(t));
    EXPECT_EQ(pointSegmentDistance(p, a, b), expected);
    EXPECT_GT(pointSegmentDistance(p, a, b), kOnEdgeTolerance);  // too far to be inserted

    // Beyond the ends the distance is to the nearer end; a zero-length segment is a point.
    EXPECT_EQ(pointSegmentDistance({-3, 4, 0}, {0, 0, 0}, {1, 0, 0}), 5.0);
    EXPECT_EQ(pointSegmentDistance({4, 4, 0}, {0, 0, 0}, {1, 0, 0}), 5.0);
    EXPECT_EQ(pointSegmentDistance({3, 4, 0}, {0, 0, 0}, {0, 0, 0}), 5.0);
}

TEST_F(DiscontinuityRemoval, InsertsVerticesOnTheEdgeClearOfItsEnds) {
    struct Case {
        const char* name;
        Vec3d candidate;
        bool inserted;
    };
    const Case cases[] = {
        {"at exactly 0.01 from the edge (bound included)", {0.5, 0.01, 0}, true},
        {"just beyond 0.01", {0.5, 0.0100001, 0}, false},
        {"off the edge in two axes, 0.0099 away", {0.5, 0.007, 0.007}, true},
        {"on the edge 0.05 from its start (coincident)", {0.05, 0, 0}, false},
        {"on the edge 0.05 from its end (coincident)", {0.95, 0, 0}, false},
        {"exactly 0.1 from the start on x (not coincident)", {0.1, 0, 0}, true},
        {"near the line beyond the end: measured to the end, coincident", {1.005, 0.001, 0}, false},
        {"on the line well beyond the end", {1.5, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseGeometry();
        MeshBuilder b;
        b.vertex(0, 0, 0);
        b.vertex(1, 0, 0);
        b.vertex(0.5, -1, 0);
        b.vertex(c.candidate.x, c.candidate.y, c.candidate.z);
        b.polygon({0, 1, 2});
        EXPECT_EQ(removeDiscontinuities(b.mesh(), kPaths), c.inserted ? 1 : 0);
        const Polygons expected = c.inserted ? Polygons{{0, 3, 1, 2}} : Polygons{{0, 1, 2}};
        EXPECT_EQ(polygonIndices(b.mesh()), expected);
    }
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
// lie within 0.01 of another edge, and one vertex within 0.01 of two edges. Inserting it there
// would make the polygon pass through one corner twice.
TEST_F(DiscontinuityRemoval, NeverGivesAPolygonACornerTwice) {
    struct Case {
        const char* name;
        std::vector<Vec3d> positions;
        std::vector<int> corners;
        Polygons expected;
    };
    const Case cases[] = {
        // Corner 2 lies 0.005 from edge 0-1.
        {"corner near the opposite edge",
         {{0, 0, 0}, {10, 0, 0}, {5, 0.005, 0}},
         {0, 1, 2},
         {{0, 1, 2}}},
        // Vertex 3 lies within 0.01 of edges 0-1 and 1-2: it goes into the first only.
        {"vertex near two edges",
         {{0, 0, 0}, {10, 0, 0}, {0, 0.002, 0}, {5, 0.001, 0}},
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
