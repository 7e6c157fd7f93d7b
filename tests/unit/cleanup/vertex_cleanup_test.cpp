#include "cleanup/vertex_cleanup.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "mesh/algorithm_paths.h"
#include "cleanup/cleanup_test_support.h"
#include "math/portable_math.h"
#include "test_support.h"

namespace solimbra {
namespace {

// The build's paths.
const AlgorithmPaths kPaths = builtInAlgorithmPaths();

using test::cornerIndices;
using test::GeometryTest;
using test::MeshBuilder;

using VertexCleanup = GeometryTest;

// The point at unit distance from the origin in direction `degrees` in the (x, y) plane.
Vec3d direction(double degrees) {
    const double radians = degrees * kPi / 180.0;
    return {portableCos(radians), portableSin(radians), 0};
}

TEST_F(VertexCleanup, RemovesStraightCornersOnly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Vec3d> positions;
        std::vector<int> kept;  // corner numbers that remain, in order
    };
    const Case cases[] = {
        {"rectangle with a corner mid-side",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}},
         {0, 2, 3, 4}},
        {"two extra corners on one side",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {0, 1, 0}},
         {0, 3, 4, 5}},
        // The corner at the origin turns by 0.05 degrees: straight within 0.1 degree.
        {"corner at 179.95 degrees",
         {{-1, 0, 0}, {0, 0, 0}, direction(0.05), {0, 2, 0}},
         {0, 2, 3}},
        // 0.15 degrees off is not straight.
        {"corner at 179.85 degrees",
         {{-1, 0, 0}, {0, 0, 0}, direction(0.15), {0, 2, 0}},
         {0, 1, 2, 3}},
        // The boundary folds back at corner 1 (angle 0 degrees).
        {"fold back", {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 2, 3}},
        {"triangle on one line is never touched", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2}},
        // B goes, then C (its neighbours are now A and D); A and D stay: two corners.
        {"four corners on one line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {0, 3}},
        // Each corner has the other as both neighbours: angle 0.
        {"two corners", {{0, 0, 0}, {1, 0, 0}}, {0, 1}},
        {"one corner", {{0, 0, 0}}, {0}},
        {"no corner", {}, {}},
        // Corner 2 repeats corner 1's position: a zero-length edge gives no angle, both stay.
        {"zero-length edge",
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}},
         {0, 1, 2, 3, 4}},
        // A non-finite position gives no angle at its corner or its neighbours'.
        {"not a number", {{0, 0, 0}, {1, nan, 0}, {2, 0, 0}, {1, 1, 0}}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseGeometry();
        MeshBuilder b;
        std::vector<int> corners;
        for (const Vec3d& p : c.positions) {
            corners.push_back(static_cast<int>(corners.size()));
            b.vertex(p.x, p.y, p.z);
        }
        const MeshPolygon* polygon = b.polygon(corners);
        removeCollinearVertices(b.mesh(), kPaths);
        EXPECT_EQ(cornerIndices(*polygon), c.kept);
        EXPECT_EQ(b.mesh().vertices.size(), c.positions.size());
    }
}


// The accelerated pass skips the arc cosine for clearly bent corners; it must keep and drop
// exactly the corners that the plain pass does. The corners turn by angles around the 0.1 degree
// tolerance and around the bend (2.56 degrees) below which the arc cosine is still taken, with
// edge lengths that make the cosine round differently, some beyond -1.
TEST_F(VertexCleanup, SkippingTheArcCosineKeepsEveryDecision) {
    std::mt19937 random(8);
    std::uniform_real_distribution<double> jitter(-1e-3, 1e-3);
    std::uniform_real_distribution<double> scale(1e-3, 1e3);
    const double turns[] = {0.0, 1e-9, 0.0999, 0.1, 0.1001, 2.5, 2.5626, 2.6, 10.0, 90.0, 179.0};
    for (const double turn : turns) {
        SCOPED_TRACE(turn);
        for (int trial = 0; trial < 200; ++trial) {
            std::vector<Vec3d> positions;
            const double lengthIn = scale(random), lengthOut = scale(random);
            const double angle = turn + turn * jitter(random);
            const Vec3d out = direction(angle);
            positions.push_back({-lengthIn, 0, 0});
            positions.push_back({0, 0, 0});
            positions.push_back({out.x * lengthOut, out.y * lengthOut, 0});
            positions.push_back({0, lengthIn + lengthOut, 0});
            std::vector<int> kept[2];
            for (const AlgorithmPaths paths :
                 {AlgorithmPaths::Accelerated, AlgorithmPaths::Reference}) {
                releaseGeometry();
                MeshBuilder b;
                for (const Vec3d& p : positions) b.vertex(p.x, p.y, p.z);
                const MeshPolygon* polygon = b.polygon({0, 1, 2, 3});
                removeCollinearVertices(b.mesh(), paths);
                kept[paths == AlgorithmPaths::Reference] = cornerIndices(*polygon);
            }
            EXPECT_EQ(kept[0], kept[1]);
        }
    }
}

}  // namespace
}  // namespace solimbra
