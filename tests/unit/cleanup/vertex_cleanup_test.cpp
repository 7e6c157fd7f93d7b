#include "cleanup/vertex_cleanup.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "cleanup/cleanup_test_support.h"
#include "math/portable_math.h"
#include "test_support.h"

namespace solimbra {
namespace {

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
        removeCollinearVertices(b.mesh());
        EXPECT_EQ(cornerIndices(*polygon), c.kept);
        EXPECT_EQ(b.mesh().vertices.size(), c.positions.size());
    }
}

}  // namespace
}  // namespace solimbra
