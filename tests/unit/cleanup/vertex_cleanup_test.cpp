#include "cleanup/vertex_cleanup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cleanup/cleanup_test_support.h"
#include "cleanup/surface_checks.h"
#include "math/portable_math.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;
using test::hasCornerAt;
using test::SolidBuilder;

using VertexCleanup = GeometryTest;

// The point at distance 1 from the origin in direction `degrees` in the (x, y) plane.
Vec3d direction(double degrees) {
    const double radians = degrees * kPi / 180.0;
    return {portableCos(radians), portableSin(radians), 0};
}

// A corner p between a = (-1, 0, 0) and b on the open rim of a flat piece (two triangles meeting
// at p, nothing beyond the rim): whether vertex clean-up removes p.
TEST_F(VertexCleanup, RemovesCornersOnlyWhereTheRimRunsStraightToRounding) {
    struct Case {
        const char* name;
        Vec3d p;
        Vec3d b;
        bool removed;
    };
    const Case cases[] = {
        {"in the middle of a straight rim", {0, 0, 0}, {1, 0, 0}, true},
        // Off the segment by rounding (a few times 1e-16 relative): straight.
        {"off by rounding", {0, 2e-16, 0}, {1, 0, 0}, true},
        // Turning by 0.05 degrees (the rim bends by 9e-4): within the old 0.1 degrees of
        // straight, but the shape would change; it stays.
        {"turning by 0.05 degrees", {0, 0, 0}, direction(0.05), false},
        // 1e-9 off the segment: stays.
        {"off by 1e-9", {0, 1e-9, 0}, {1, 0, 0}, false},
        // On the line through a and b but beyond b: the rim folds back at p.
        {"folding back", {2, 0, 0}, {1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseGeometry();
        SolidBuilder s;
        const Vec3d a{-1, 0, 0}, top{0, 1, 0};
        s.face({a, c.p, top});
        s.face({c.p, c.b, top});
        const test::SurfaceSummary before = test::summarize(s.mesh());
        removeCollinearVertices(s.mesh());
        const test::SurfaceSummary after = test::summarize(s.mesh());
        EXPECT_EQ(hasCornerAt(s.mesh(), c.p), !c.removed);
        EXPECT_NEAR(after.area, before.area, 1e-15);
        EXPECT_EQ(after.flatPolygons, 0u);
    }
}

// A corner on the straight edge of a box, where the top and a side meet: removed from both at
// once; the box stays closed with the same volume. A corner of the box (three faces) stays.
TEST_F(VertexCleanup, RemovesACornerFromEveryPolygonThatUsesIt) {
    SolidBuilder s;
    const Vec3d mid{1, 0, 1};
    s.face({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}});       // z = 0
    s.face({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, mid, {0, 0, 1}});  // y = 0
    s.face({{0, 2, 0}, {0, 2, 1}, {2, 2, 1}, {2, 2, 0}});       // y = 2
    s.face({{0, 0, 0}, {0, 0, 1}, {0, 2, 1}, {0, 2, 0}});       // x = 0
    s.face({{2, 0, 0}, {2, 2, 0}, {2, 2, 1}, {2, 0, 1}});       // x = 2
    s.face({{0, 0, 1}, mid, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}});  // z = 1
    const test::SurfaceSummary before = test::summarize(s.mesh());
    removeCollinearVertices(s.mesh());
    const test::SurfaceSummary after = test::summarize(s.mesh());
    EXPECT_FALSE(hasCornerAt(s.mesh(), mid));
    EXPECT_TRUE(hasCornerAt(s.mesh(), {2, 0, 1}));
    EXPECT_EQ(after.volume, before.volume);
    EXPECT_TRUE(after.closed);
    EXPECT_EQ(test::unmatchedEdges(s.mesh()), 0);
}

// A corner beside the straight edge of a neighbour in another plane, which passes it (a
// T-junction at a crease): it is removed from its own side, and the two sides meet edge for edge.
TEST_F(VertexCleanup, RemovesACornerThatANeighboursEdgePasses) {
    SolidBuilder s;
    const Vec3d mid{1, 0, 0};
    s.face({{0, 0, 0}, mid, {1, 1, 0}});
    s.face({mid, {2, 0, 0}, {1, 1, 0}});
    s.face({{2, 0, 0}, {0, 0, 0}, {1, 0, -1}});  // in y = 0; its edge runs back past mid
    removeCollinearVertices(s.mesh());
    EXPECT_FALSE(hasCornerAt(s.mesh(), mid));
    EXPECT_EQ(s.mesh().polygons.size(), 2u);
    EXPECT_EQ(test::unmatchedEdges(s.mesh()), 2 * 2);  // only the two open rims
}

// A run of corners along a rim that bends by less than the tolerance at every corner but by more
// over the whole run: each removal is measured against the ends of the whole straightened run, so
// the rim as it ends stays within the tolerance of every corner that was on it.
TEST_F(VertexCleanup, StraighteningARunDoesNotDrift) {
    // A parabola's points y = k x^2 for x = 0 ... 1 in steps of 0.1, with k so small that each
    // corner stands off the chord of its neighbours by k / 100 = 4e-14 (within the tolerance,
    // 1e-13 times coordinates of magnitude 1) while the middle stands off the whole chord by
    // k / 4 = 1e-12.
    const double k = 4e-12;
    std::vector<Vec3d> rim;
    for (int i = 0; i <= 10; ++i) rim.push_back({0.1 * i, k * (0.1 * i) * (0.1 * i), 0});
    SolidBuilder s;
    const Vec3d apex{0.5, -1, 0};
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) s.face({rim[i + 1], rim[i], apex});
    removeCollinearVertices(s.mesh());
    // Every point of the old rim lies within the tolerance of the rim that is left.
    for (const Vec3d& p : rim) {
        double nearest = 1.0;
        for (const MeshPolygon* polygon : s.mesh().polygons) {
            const auto& c = polygon->vertices;
            for (std::size_t i = 0; i < c.size(); ++i) {
                const Vec3d& a = c[i]->position;
                const Vec3d& b = c[(i + 1) % c.size()]->position;
                if (a.y < -0.5 || b.y < -0.5) continue;  // edges to the apex
                const Vec3d d = subtract(b, a);
                const double t = std::clamp(
                    ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
                nearest = std::min(nearest, std::hypot(a.x + t * d.x - p.x, a.y + t * d.y - p.y));
            }
        }
        EXPECT_LE(nearest, 1e-13);
    }
    EXPECT_LT(s.mesh().polygons.size(), 10u);  // the run was straightened in part
}

}  // namespace
}  // namespace solimbra
