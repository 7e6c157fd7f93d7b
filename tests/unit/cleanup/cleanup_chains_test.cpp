// The chains on which the clean-up used to break down: the drill chain and the union chain of the
// benchmarks with "Optimizacija" on every step, against the same chains without it, and the
// merging mode on the union that the geometry fuzzer found (69 triangles, which it used to turn
// into 16 734 in two minutes).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cleanup/boolean_chains.h"
#include "cleanup/cleanup_sequences.h"
#include "cleanup/surface_checks.h"
#include "cli/scene.h"
#include "compute/computation.h"
#include "mesh/mesh_import.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::ChainStep;
using test::GeometryTest;
using test::summarize;
using test::SurfaceSummary;

using CleanupChains = GeometryTest;

// Every step of a chain without "Optimizacija".
template <class ForEachStep>
std::vector<SurfaceSummary> plainChain(const ForEachStep& forEachStep, int count) {
    std::vector<SurfaceSummary> steps;
    forEachStep(count, false,
                [&](const ChainStep&, CsgWorkspace& w) { steps.push_back(summarize(*w.result)); });
    return steps;
}

// The chain with "Optimizacija" against the same chain without it, step by step: the same solid
// (1e-6 relative: the chains part ways after the first step, each cutting its own earlier result,
// triangulated its own way) with never more triangles. Each optimized step is also computed without
// optimize from the same object A: the clean-up must not open what that step leaves closed (where
// the Boolean operation itself leaves a crack, both have it). Returns the last step's triangles.
template <class ForEachStep>
std::size_t expectOptimizedChainHolds(const ForEachStep& forEachStep, int count) {
    const std::vector<SurfaceSummary> plain = plainChain(forEachStep, count);
    std::size_t step = 0, last = 0;
    forEachStep(count, true, [&](const ChainStep& s, CsgWorkspace& w) {
        SCOPED_TRACE("step " + std::to_string(s.step));
        const SurfaceSummary optimized = summarize(*w.result);
        CsgWorkspace again;
        compute(again, s.a, s.b, s.operation, false);
        const SurfaceSummary sameA = summarize(*again.result);
        ASSERT_LT(step, plain.size());
        EXPECT_NEAR(optimized.volume, plain[step].volume, 1e-6 * std::fabs(plain[step].volume));
        EXPECT_LE(optimized.triangles, plain[step].triangles);
        EXPECT_NEAR(optimized.volume, sameA.volume, 1e-9 * std::fabs(sameA.volume));
        EXPECT_LE(optimized.triangles, sameA.triangles);
        if (sameA.closed) {
            EXPECT_TRUE(optimized.closed);
        }
        last = optimized.triangles;
        ++step;
    });
    EXPECT_EQ(step, plain.size());
    return last;
}

// The slab drilled by 100 holes: an exact library's result has 4 032 triangles, and the least any
// triangulation without superfluous vertices can have is 4 012 (each face of the slab 4 corners
// and 900 hole corners round 100 holes: 1 102 triangles; 900 wall rectangles; 4 sides).
TEST_F(CleanupChains, DrillChainWithOptimizeStaysRightAndSmall) {
    EXPECT_LE(expectOptimizedChainHolds(test::forEachDrillStep, 100), 4032u);
}

TEST_F(CleanupChains, UnionChainWithOptimizeStaysRightAndSmall) {
    expectOptimizedChainHolds(test::forEachUnionStep, 100);
}

// The fuzzer's union, made object A and merged as the program merges it: no more triangles, the
// same solid.
TEST_F(CleanupChains, MergingModeOnTheFuzzersUnion) {
    cli::Scene scene;
    scene.sceneYaw = -315.0f;
    scene.scenePitch = -1.00000002e+20f;
    scene.a.kind = PrimitiveKind::Cylinder;
    scene.a.placement = {
        {0, -200.000198f, -150}, {2.16619596e-28f, 1.00000002e+30f, 0}, {250, 200, 100}};
    cli::SceneStep unite;
    unite.operation = Operation::Union;
    unite.b.placement = {{100, -200, -25.0002003f}, {-360, 180, -135}, {399.999695f, 250, 450}};
    scene.steps = {unite};
    int steps = 0;
    test::forEachBooleanStep(scene, "fuzzer's union", [&](const ChainStep& step, CsgWorkspace&) {
        ++steps;
        ASSERT_NE(step.resultAsA, nullptr);
        const OperandInput& a = *step.resultAsA;
        const SurfaceSummary given = summarize(*importMesh(*a.mesh, a.world, a.computed));
        ASSERT_EQ(given.triangles, 69u);
        ASSERT_TRUE(given.closed);

        CsgWorkspace merging;
        compute(merging, a, OperandInput{}, Operation::Merging, false);
        const SurfaceSummary merged = summarize(*merging.result);
        EXPECT_LE(merged.triangles, given.triangles);
        EXPECT_NEAR(merged.volume, given.volume, 1e-9 * std::fabs(given.volume));
        EXPECT_TRUE(merged.closed);
    });
    EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace solimbra
