// What every clean-up pass, the merging mode and "Optimizacija" must keep, checked on the Boolean
// steps of the scene generator's random chains whose result is closed (as solimbra-cli --stats
// judges it): each pass leaves the volume within 1e-9 relative, the surface closed and its area,
// and makes no polygon without area; the merging mode never returns more triangles than it was
// given and a second run changes nothing; a step with "Optimizacija" never has more triangles than
// the same step without it, and the same solid.
//
// CI runs a fixed set of chains. For an exploration run, SOLIMBRA_EXPLORE_SEED and
// SOLIMBRA_EXPLORE_CHAINS choose the seed the chains are drawn from and their number, e.g.
//   SOLIMBRA_EXPLORE_SEED=1000 SOLIMBRA_EXPLORE_CHAINS=5000 solimbra_unit_tests
//       --gtest_filter='CleanupProperties.*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cleanup/boolean_chains.h"
#include "cleanup/cleanup_sequences.h"
#include "cleanup/cleanup_test_support.h"
#include "cleanup/discontinuity_removal.h"
#include "cleanup/polygon_merging.h"
#include "cleanup/surface_checks.h"
#include "cleanup/triangulation.h"
#include "cleanup/vertex_cleanup.h"
#include "compute/computation.h"
#include "mesh/mesh_import.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::ChainStep;
using test::GeometryTest;
using test::summarize;
using test::SurfaceSummary;

using CleanupProperties = GeometryTest;

// Volume that a pass may move, relative: rounding only. A corner moved, a polygon folded or a
// piece dropped moves it by orders of magnitude more.
constexpr double kVolumeTolerance = 1e-9;
// Area that a pass may move, relative: a fold or an overlap adds area, a dropped piece loses it.
constexpr double kAreaTolerance = 1e-9;

uint64_t exploreSetting(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value ? std::strtoull(value, nullptr, 10) : fallback;
}
const uint64_t kFirstSeed = exploreSetting("SOLIMBRA_EXPLORE_SEED", 1);
const int kChains = static_cast<int>(exploreSetting("SOLIMBRA_EXPLORE_CHAINS", 60));

std::string describe(const ChainStep& step) {
    return step.chain + ", step " + std::to_string(step.step);
}

// The pass kept the surface: `before` is the mesh it was given, `after` what it left.
void expectKeptSurface(const SurfaceSummary& before, const SurfaceSummary& after) {
    EXPECT_NEAR(after.volume, before.volume, kVolumeTolerance * std::fabs(before.volume));
    EXPECT_NEAR(after.area, before.area, kAreaTolerance * before.area);
    if (before.closed) {
        EXPECT_TRUE(after.closed);
    }
    EXPECT_LE(after.flatPolygons, before.flatPolygons);
}

struct Pass {
    const char* name;
    void (*prepare)(PolygonMesh&);  // brings the result to the pass's usual input, unchecked
    void (*run)(PolygonMesh&);
};

void nothing(PolygonMesh&) {}
void closeTJunctions(PolygonMesh& mesh) {
    removeDiscontinuitiesToFixedPoint(mesh, builtInAlgorithmPaths());
}

const Pass kPasses[] = {
    {"discontinuity removal", nothing, closeTJunctions},
    {"vertex clean-up", nothing, [](PolygonMesh& m) { removeCollinearVertices(m); }},
    {"polygon merging", nothing, [](PolygonMesh& m) { mergePolygons(m); }},
    // Triangulation of polygons that carry the corners discontinuity removal inserted.
    {"triangulation", closeTJunctions, triangulatePolygons},
};

// Every pass on a copy of every closed plain result.
TEST_F(CleanupProperties, EveryPassKeepsTheSolid) {
    int checked = 0;
    test::forEachRandomResult(kFirstSeed, kChains, [&](const ChainStep& step, CsgWorkspace& w) {
        const PolygonMesh& result = *w.result;
        if (result.polygons.empty() || !summarize(result).closed) return;
        ++checked;
        for (const Pass& pass : kPasses) {
            SCOPED_TRACE(describe(step) + ", " + pass.name);
            PolygonMesh& mesh = *cloneMesh(result);
            pass.prepare(mesh);
            const SurfaceSummary before = summarize(mesh);
            pass.run(mesh);
            expectKeptSurface(before, summarize(mesh));
        }
    });
    EXPECT_GT(checked, kChains);  // most steps are closed; the test must not pass on none
}

// The same step with and without "Optimizacija": the same solid, never more triangles. (Each
// computation releases the one before it, so the plain result is measured first.)
TEST_F(CleanupProperties, OptimizedStepKeepsTheSolidWithNoMoreTriangles) {
    test::forEachRandomResult(kFirstSeed, kChains, [&](const ChainStep& step, CsgWorkspace&) {
        SCOPED_TRACE(describe(step));
        CsgWorkspace once;
        compute(once, step.a, step.b, step.operation, false);
        const SurfaceSummary plain = summarize(*once.result);
        CsgWorkspace again;
        compute(again, step.a, step.b, step.operation, true);
        const SurfaceSummary optimized = summarize(*again.result);
        EXPECT_LE(optimized.triangles, plain.triangles);
        if (!plain.closed) return;
        EXPECT_TRUE(optimized.closed);
        EXPECT_NEAR(optimized.volume, plain.volume, kVolumeTolerance * std::fabs(plain.volume));
    });
}

// The merging mode on every closed result made object A, as the program runs it: no more
// triangles than it was given, the same solid, and run again on its own result, no change at all.
TEST_F(CleanupProperties, MergingModeSimplifiesOnceAndForAll) {
    test::forEachRandomResult(kFirstSeed, kChains, [&](const ChainStep& step, CsgWorkspace&) {
        if (!step.resultAsA) return;
        SCOPED_TRACE(describe(step));
        const OperandInput& a = *step.resultAsA;
        const SurfaceSummary given = summarize(*importMesh(*a.mesh, a.world, a.computed));
        if (!given.closed) return;
        CsgWorkspace workspace;
        compute(workspace, a, OperandInput{}, Operation::Merging, false);
        const SurfaceSummary merged = summarize(*workspace.result);
        EXPECT_LE(merged.triangles, given.triangles);
        expectKeptSurface(given, merged);

        const std::vector<std::vector<int>> once = test::polygonIndices(*workspace.result);
        runMergingMode(workspace);
        EXPECT_EQ(test::polygonIndices(*workspace.result), once);
    });
}

}  // namespace
}  // namespace solimbra
