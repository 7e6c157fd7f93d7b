// An operand placed so far from the origin that a double no longer places its corners to the
// tree's tolerance meets an operand near the origin: each computation ends with a result placed
// wholly in finite positions.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "csg_scene.h"
#include "mesh/vec3d.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::boxOperand;
using test::computeScene;
using test::cylinderOperand;
using test::SceneOperand;
using test::SceneRotation;
using test::takeResultAsA;

using FarOperand = test::GeometryTest;

// The fuzzer's input far-cylinder-meets-near-one: A, mirrored, reaches 5.9e16 from the origin;
// each B lies wholly near it. So far out the float placement rounds A's corners by 4e9, more
// than A's height of 25 000: A is a noisy solid whose volume means nothing, and what is asked of
// the computation is that it ends with a result it can place. Placed in double beside A placed in
// float, the third B's cuts of A never ended.
TEST_F(FarOperand, MeetsNearOnesInComputationsThatEnd) {
    SceneOperand a = cylinderOperand({-75, 6.56080804e-16f, -200}, {-360, -360, -360},
                                     {450, 250, -5.85271234e14f});
    const SceneOperand drills[] = {
        cylinderOperand({-0.000410520617f, -1.6640625f, -75}, {315, 90, 0}, {450, 450, 450}),
        boxOperand({-200, -100, -200}, {-360, -360, -360}, {5.09162638e-39f, 150, 0}),
        cylinderOperand({-200, -200, -200}, {-360, -360, -360}, {450, 450, 450})};
    const SceneRotation turn{-1.89099226e12f, 179.999695f};
    for (const SceneOperand& b : drills) {
        CsgWorkspace workspace;
        std::optional<RenderMesh> result =
            computeScene(workspace, a, b, Operation::Difference, false, turn);
        ASSERT_TRUE(result.has_value());
        for (const MeshVertex* v : workspace.result->vertices) ASSERT_TRUE(isFinite(v->position));
        a.mesh = std::move(*result);
    }
}

// The fuzzer's input cylinders-beyond-reach-after-a-flat-a, as the program meets it: object A
// flattened by a scale of 0 in y and stretched to 1.3e12 in x, united with a near B, made
// object A and then moved. Its world has no inverse, so the next computation places the result's
// float mesh, which the flat placement took out to 3e12: pieces of it were cut again and again for
// minutes while the tree's tolerance (1e-5) was below the rounding of the cuts there.
TEST_F(FarOperand, ATreeBeyondReachKeepsTheWiderToleranceAndItsBuildEnds) {
    SceneOperand a = cylinderOperand({-0.0f, 149.999893f, 25}, {-315, -90.0002975f, -225},
                                     {-1.34798692e12f, -0.0f, 250});
    const SceneRotation turn{-9.04240824e11f, 1.00000002e20f};
    CsgWorkspace first;
    std::optional<RenderMesh> result = computeScene(
        first, a, cylinderOperand({-150, 25, 175}, {315, 315, 315}, {350, 350, 350}),
        Operation::Union, false, turn);
    ASSERT_TRUE(result.has_value());
    takeResultAsA(a, std::move(*result), first, turn);
    a.placement.position.z = 25.5f;
    CsgWorkspace second;
    computeScene(second, a, cylinderOperand({175, 175, 175}, {315, 315, 315}, {400, -150, 350}),
                 Operation::Union, false, turn);
    for (const MeshVertex* v : second.result->vertices) ASSERT_TRUE(isFinite(v->position));
}

}  // namespace
}  // namespace solimbra
