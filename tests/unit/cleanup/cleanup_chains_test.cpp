// The chains on which the clean-up used to break down: the drill chain and the union chain of the
// benchmarks with "Optimizacija" on every step, against the same chains without it, and the
// merging mode on the union that the geometry fuzzer found (69 triangles, which it used to turn
// into 16 734 in two minutes).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cleanup/boolean_chains.h"
#include "cleanup/cleanup_sequences.h"
#include "cleanup/surface_checks.h"
#include "csg/csg_scene.h"
#include "mesh/mesh_import.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::ChainStep;
using test::GeometryTest;
using test::summarize;
using test::SurfaceSummary;

using CleanupChains = GeometryTest;

// Every step's summary of a chain.
template <class ForEachStep>
std::vector<SurfaceSummary> summaries(const ForEachStep& forEachStep, int count, bool optimize) {
    std::vector<SurfaceSummary> steps;
    forEachStep(count, optimize,
                [&](const ChainStep&, CsgWorkspace& w) { steps.push_back(summarize(*w.result)); });
    return steps;
}

// The optimized chain against the plain one, step by step: the same solid (1e-6 relative: the
// chains part ways after the first step, each result rounded to float before the next), closed,
// and never more triangles.
void expectOptimizedChainHolds(const std::vector<SurfaceSummary>& plain,
                               const std::vector<SurfaceSummary>& optimized) {
    ASSERT_EQ(optimized.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_NEAR(optimized[i].volume, plain[i].volume, 1e-6 * std::fabs(plain[i].volume));
        EXPECT_TRUE(optimized[i].closed);
        EXPECT_LE(optimized[i].triangles, plain[i].triangles);
    }
}

TEST_F(CleanupChains, DrillChainWithOptimizeStaysRightAndSmall) {
    constexpr int kHoles = 100;
    const std::vector<SurfaceSummary> plain = summaries(test::forEachDrillStep, kHoles, false);
    const std::vector<SurfaceSummary> optimized = summaries(test::forEachDrillStep, kHoles, true);
    expectOptimizedChainHolds(plain, optimized);
}

TEST_F(CleanupChains, UnionChainWithOptimizeStaysRightAndSmall) {
    constexpr int kBoxes = 100;
    const std::vector<SurfaceSummary> plain = summaries(test::forEachUnionStep, kBoxes, false);
    const std::vector<SurfaceSummary> optimized = summaries(test::forEachUnionStep, kBoxes, true);
    expectOptimizedChainHolds(plain, optimized);
}

// The fuzzer's union, made object A and merged: no more triangles, the same solid.
TEST_F(CleanupChains, MergingModeOnTheFuzzersUnion) {
    const test::SceneRotation rotation{-315.0f, -1.00000002e+20f};
    const test::SceneOperand a = test::cylinderOperand(
        {0, -200.000198f, -150}, {2.16619596e-28f, 1.00000002e+30f, 0}, {250, 200, 100});
    const test::SceneOperand b = test::boxOperand({100, -200, -25.0002003f}, {-360, 180, -135},
                                                  {399.999695f, 250, 450});
    CsgWorkspace workspace;
    std::optional<RenderMesh> united =
        test::computeScene(workspace, a, b, Operation::Union, false, rotation);
    ASSERT_TRUE(united.has_value());
    const test::SceneOperand result{std::move(*united), a.placement};

    const RenderMeshView view = result.mesh.view();
    PolygonMesh& meshA = *importMesh(
        view, operandWorldMatrix(result.placement, rotation.yaw, rotation.pitch, 0));
    const SurfaceSummary given = summarize(meshA);
    ASSERT_EQ(given.triangles, 69u);
    ASSERT_TRUE(given.closed);

    CsgWorkspace merging;
    merging.meshA = &meshA;
    runMergingMode(merging);
    const SurfaceSummary merged = summarize(*merging.result);
    EXPECT_LE(merged.triangles, given.triangles);
    EXPECT_NEAR(merged.volume, given.volume, 1e-9 * std::fabs(given.volume));
    EXPECT_TRUE(merged.closed);
}

}  // namespace
}  // namespace solimbra
