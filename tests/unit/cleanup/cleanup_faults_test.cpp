// Small solids on which a clean-up pass used to change the shape: a run of nearly straight corners
// that vertex clean-up straightened corner by corner until the run had bent away from its
// neighbours, and a vertex of one solid that discontinuity removal inserted into an edge of another
// solid passing near it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cleanup/cleanup_test_support.h"
#include "cleanup/discontinuity_removal.h"
#include "cleanup/surface_checks.h"
#include "cleanup/vertex_cleanup.h"
#include "math/portable_math.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;
using test::SolidBuilder;
using test::summarize;
using test::SurfaceSummary;

using CleanupFaults = GeometryTest;

void expectSameSolid(const SurfaceSummary& before, const SurfaceSummary& after) {
    EXPECT_TRUE(before.closed);
    EXPECT_TRUE(after.closed);
    EXPECT_NEAR(after.volume, before.volume, 1e-9 * before.volume);
    EXPECT_NEAR(after.area, before.area, 1e-9 * before.area);
}

// A prism whose outline runs along an arc of 9 degrees in 100 corners, each turning by 0.09
// degrees: every corner is within 0.1 degree of straight, the run as a whole is not straight at
// all. Each corner is also a corner of a side face.
TEST_F(CleanupFaults, VertexCleanUpKeepsAGentlyBentRun) {
    std::vector<Vec3d> outline;
    const double radius = 100.0;
    for (int i = 0; i <= 100; ++i) {
        const double angle = (0.09 * i - 4.5) * kPi / 180.0;
        outline.push_back({radius * std::sin(angle), radius * std::cos(angle) - radius, 0});
    }
    outline.push_back({outline.back().x, -20, 0});
    outline.push_back({outline.front().x, -20, 0});
    std::reverse(outline.begin(), outline.end());  // counter-clockwise from +z
    SolidBuilder s;
    s.prism(outline, 10);
    const SurfaceSummary before = summarize(s.mesh());
    removeCollinearVertices(s.mesh());
    expectSameSolid(before, summarize(s.mesh()));
}

// Two unit cubes, one 0.005 above the other: the upper cube's lower corners lie within 0.01 of the
// lower cube's upper edges, but on another solid. Nothing lies on an edge.
TEST_F(CleanupFaults, DiscontinuityRemovalLeavesAnotherSolidsEdgeAlone) {
    SolidBuilder s;
    const std::vector<Vec3d> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    s.prism(square, 1);
    // The upper cube, moved by 1.005 in z and 0.5 in x: its bottom corners (0.5, 0, 1.005) and
    // (0.5, 1, 1.005) lie 0.005 above the lower cube's top edges.
    for (const auto& corners : std::vector<std::vector<Vec3d>>{
             {{0.5, 0, 1.005}, {0.5, 1, 1.005}, {1.5, 1, 1.005}, {1.5, 0, 1.005}},
             {{0.5, 0, 2.005}, {1.5, 0, 2.005}, {1.5, 1, 2.005}, {0.5, 1, 2.005}},
             {{0.5, 0, 1.005}, {1.5, 0, 1.005}, {1.5, 0, 2.005}, {0.5, 0, 2.005}},
             {{1.5, 0, 1.005}, {1.5, 1, 1.005}, {1.5, 1, 2.005}, {1.5, 0, 2.005}},
             {{1.5, 1, 1.005}, {0.5, 1, 1.005}, {0.5, 1, 2.005}, {1.5, 1, 2.005}},
             {{0.5, 1, 1.005}, {0.5, 0, 1.005}, {0.5, 0, 2.005}, {0.5, 1, 2.005}}}) {
        s.face(corners);
    }
    const SurfaceSummary before = summarize(s.mesh());
    removeDiscontinuitiesToFixedPoint(s.mesh(), builtInAlgorithmPaths());
    expectSameSolid(before, summarize(s.mesh()));
}

}  // namespace
}  // namespace solimbra
