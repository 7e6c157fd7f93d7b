// Results made object A again ("Postavi kao A"): the exported mesh, placed with object A's
// placement, is the next computation's operand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "csg_scene.h"
#include "mesh/mesh_import.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::boxOperand;
using test::computeScene;
using test::cylinderOperand;
using test::GeometryTest;
using test::openArea;
using test::operandVolume;
using test::SceneOperand;
using test::SceneRotation;
using test::signedVolume;

using ChainedOperations = GeometryTest;

// Identities and closedness of one step, as for single operations (boolean_identities_test.cpp):
// chained operands carry the slivers of their earlier cuts, so the surfaces may stay open by a
// little more, but still close to within a square unit.
void expectConsistentStep(const SceneOperand& a, const SceneOperand& b, SceneRotation rotation) {
    const double va = operandVolume(a, rotation);
    const double vb = operandVolume(b, rotation);
    double volume[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Operation operation = static_cast<Operation>(i);
        CsgWorkspace workspace;
        computeScene(workspace, a, b, operation, false, rotation);
        EXPECT_LT(openArea(*workspace.result), 1.0) << "operation " << i;
        volume[i] = signedVolume(*workspace.result);
    }
    const double tolerance = 1e-6 * (va + vb);
    EXPECT_NEAR(volume[1] + volume[2], va + vb, tolerance);
    EXPECT_NEAR(volume[0], va - volume[2], tolerance);
    EXPECT_GE(volume[2], -tolerance);
    EXPECT_LE(volume[2], std::min(va, vb) + tolerance);
}

TEST_F(ChainedOperations, ExportedResultLandsWhereItWasComputed) {
    const SceneOperand a = boxOperand({12, -7, 5}, {15, 40, -20}, {120, 60, 90});
    const SceneOperand b = cylinderOperand({30, 10, -10}, {60, 10, 25}, {25, 150, 25});
    const SceneRotation rotation{30, -15};
    CsgWorkspace workspace;
    const std::optional<RenderMesh> exported =
        computeScene(workspace, a, b, Operation::Difference, false, rotation);
    ASSERT_TRUE(exported.has_value());
    const PolygonMesh& result = *workspace.result;

    const RenderMeshView view = exported->view();
    const PolygonMesh& again =
        *importMesh(view, operandWorld(a.placement, rotation.yaw, rotation.pitch, 0));
    // Export numbers the used vertices in list order and keeps the faces' order.
    ASSERT_EQ(again.vertices.size(), result.vertices.size());
    ASSERT_EQ(again.polygons.size(), result.polygons.size());
    // Two single-precision transforms of coordinates below 200: a few steps of 2^-16 each.
    for (std::size_t i = 0; i < result.vertices.size(); ++i) {
        const Vec3d& p = result.vertices[i]->position;
        const Vec3d& q = again.vertices[i]->position;
        EXPECT_NEAR(q.x, p.x, 1e-3);
        EXPECT_NEAR(q.y, p.y, 1e-3);
        EXPECT_NEAR(q.z, p.z, 1e-3);
    }
    for (std::size_t f = 0; f < result.polygons.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(again.polygons[f]->vertices[k]->index,
                      result.polygons[f]->vertices[k]->index);
        }
    }
    EXPECT_NEAR(signedVolume(again), signedVolume(result), 1e-5 * signedVolume(result));
}

TEST_F(ChainedOperations, ChainsKeepTheIdentities) {
    // Each step's result becomes object A; the three operations are checked on every step.
    struct Step {
        SceneOperand b;
        Operation next;
    };
    const Step steps[] = {
        {cylinderOperand({10, 0, -20}, {25, -35, 15}, {20, 140, 20}), Operation::Difference},
        {boxOperand({45, 20, 10}, {-20, 30, 40}, {50, 60, 70}), Operation::Union},
        {boxOperand({-15, -10, 25}, {35, 15, -50}, {40, 120, 30}), Operation::Difference},
        {cylinderOperand({5, 5, 5}, {-40, 20, 70}, {35, 90, 35}), Operation::Intersection},
    };
    const SceneRotation rotation{20, 10};
    SceneOperand a = boxOperand({0, 0, 0}, {10, -5, 15}, {120, 40, 110});
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        expectConsistentStep(a, steps[k].b, rotation);
        CsgWorkspace workspace;
        const std::optional<RenderMesh> next =
            computeScene(workspace, a, steps[k].b, steps[k].next, false, rotation);
        ASSERT_TRUE(next.has_value());
        a.mesh = *next;
    }
}

TEST_F(ChainedOperations, CutNeedlesDoNotSplitTheTreeOfAChainedResult) {
    // A slab drilled three times. Building the tree of the third result cuts some of its triangles
    // into needles (a piece along a cut that nearly grazes a corner) whose normals are mostly
    // rounding error; taken as splitting planes they let a sheet of B's surface outside A into
    // the fourth results, which then no longer close (by about 54 square units).
    const SceneOperand drills[] = {
        boxOperand({10, 12, 31}, {-52, 9, 44}, {50, 100, 33}),
        cylinderOperand({-3, -17, 35}, {-25, 41, -58}, {20, 100, 21.5f}),
        cylinderOperand({-16, 2, 20}, {21, -6, 24}, {16.5f, 100, 18.5f}),
    };
    SceneOperand a = boxOperand({0, 0, 0}, {0, 0, 0}, {100, 30, 100});
    for (const SceneOperand& drill : drills) {
        CsgWorkspace workspace;
        const std::optional<RenderMesh> next =
            computeScene(workspace, a, drill, Operation::Difference, false);
        ASSERT_TRUE(next.has_value());
        a.mesh = *next;
    }
    expectConsistentStep(a, boxOperand({-4, 15, 14}, {-43, -26, 50}, {40, 100, 38}), {});
}

}  // namespace
}  // namespace solimbra
