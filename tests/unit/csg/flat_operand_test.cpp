// Operands flattened by a scale of 0 (or one far below the tree's tolerance) enclose no volume:
// the operations take them as the empty solid, whichever operand is flat and whatever the scene's
// turn, so the other operand comes back whole or nothing does.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "csg_scene.h"
#include "mesh/flat_solid.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::boxOperand;
using test::computeScene;
using test::cylinderOperand;
using test::operandVolume;
using test::SceneOperand;
using test::SceneRotation;
using test::signedVolume;

using FlatOperand = test::GeometryTest;

TEST_F(FlatOperand, IsTheEmptySolidInEveryOperation) {
    const SceneOperand slab = boxOperand({0, 0, 0}, {0, 0, 0}, {100, 10, 100});
    const SceneOperand peg = cylinderOperand({20, 20, 20}, {0, 0, 0}, {20, 100, 20});
    struct Case {
        const char* why;
        SceneOperand flat;
    };
    const Case flats[] = {
        // The placement: B's x scale typed as 0, a sheet through the slab.
        {"a box of scale 0 in x through the slab", boxOperand({20, 0, 0}, {0, 0, 0}, {0, 100, 20})},
        // Thinner than the tree's tolerance, though not exactly flat.
        {"a box 1e-9 thick", boxOperand({20, 0, 0}, {0, 0, 0}, {1e-9f, 100, 20})},
        // A cylinder squashed to its axis plane, turned.
        {"a turned cylinder of scale 0 in z",
         cylinderOperand({0, 0, 0}, {10, 30, 0}, {20, 100, 0})},
        // Both scales but one at 0: a segment, no area at all.
        {"a needle", boxOperand({0, 0, 0}, {0, 0, 0}, {0, 100, 0})},
    };
    struct Expected {
        Operation operation;
        const char* name;
        bool keepsSolidWhenBFlat;  // A - flat = A u flat = A; A n flat = nothing
        bool keepsSolidWhenAFlat;  // flat u B = B; flat - B = flat n B = nothing
    };
    const Expected operations[] = {{Operation::Difference, "difference", true, false},
                                   {Operation::Union, "union", true, true},
                                   {Operation::Intersection, "intersection", false, false}};
    for (const Case& c : flats) {
        for (const SceneRotation turn : {SceneRotation{}, SceneRotation{30, 20}}) {
            for (const Expected& op : operations) {
                for (const bool optimize : {false, true}) {
                    SCOPED_TRACE(std::string(c.why) + ", " + op.name +
                                 (turn.yaw != 0 ? ", turned" : "") +
                                 (optimize ? ", optimized" : ""));
                    CsgWorkspace bFlat;
                    computeScene(bFlat, slab, c.flat, op.operation, optimize, turn);
                    const double va = operandVolume(slab, turn);
                    EXPECT_NEAR(signedVolume(*bFlat.result), op.keepsSolidWhenBFlat ? va : 0.0,
                                1e-6 * va);
                    EXPECT_EQ(bFlat.result->polygons.empty(), !op.keepsSolidWhenBFlat);

                    CsgWorkspace aFlat;
                    computeScene(aFlat, c.flat, peg, op.operation, optimize, turn);
                    const double vb = operandVolume(peg, turn);
                    EXPECT_NEAR(signedVolume(*aFlat.result), op.keepsSolidWhenAFlat ? vb : 0.0,
                                1e-6 * vb);
                    EXPECT_EQ(aFlat.result->polygons.empty(), !op.keepsSolidWhenAFlat);
                }
            }
        }
    }
}

TEST_F(FlatOperand, CleanUpModesLeaveAFlatObjectAAsItIs) {
    // A turned cylinder flattened by a scale of 0: its corners lie pairwise on each other and
    // nearly on two lines, and merging rounds once doubled its slivers each round without end.
    const SceneOperand flatCylinder = cylinderOperand({0, 0, 0}, {30, 40, 0}, {0, 100, 100});
    const SceneOperand peg = boxOperand({0, 0, 0}, {0, 0, 0}, {20, 100, 20});
    for (const Operation mode : {Operation::Discontinuity, Operation::Merging}) {
        SCOPED_TRACE(mode == Operation::Merging ? "merging" : "discontinuity");
        CsgWorkspace workspace;
        const std::optional<RenderMesh> shown =
            computeScene(workspace, flatCylinder, peg, mode, false);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->indices.size(), flatCylinder.mesh.indices.size());
        EXPECT_TRUE(enclosesNoVolume(*workspace.result));
    }
}

TEST_F(FlatOperand, ThinButRealSolidsKeepTheirVolume) {
    // A sheet 0.001 thick is ten times the tree's tolerance: a solid like any other.
    const SceneOperand slab = boxOperand({0, 0, 0}, {0, 0, 0}, {100, 10, 100});
    const SceneOperand sheet = boxOperand({0, 20, 0}, {0, 0, 0}, {20, 1e-3f, 20});
    CsgWorkspace workspace;
    computeScene(workspace, slab, sheet, Operation::Union, false);
    EXPECT_NEAR(signedVolume(*workspace.result), operandVolume(slab) + operandVolume(sheet),
                1e-9 * operandVolume(slab));
    EXPECT_GT(operandVolume(sheet), 0.0);
}

}  // namespace
}  // namespace solimbra
