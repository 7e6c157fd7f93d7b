// Operands with faces in one plane. The clip sends a polygon lying in a node's plane by fixed
// rules (see clip_mesh.h): with `excludeCoplanar` to the back side and dropped if still coplanar
// at a leaf, otherwise to the side its facing gives and kept if coplanar at a leaf. The Boolean
// operations choose the flags per clip; for many placements with common face planes the rules do
// not give the solid a user expects. These tests pin what they do give, so that any change to the
// rules is a deliberate one. A row with a remark says how its result differs from the solid a user
// expects; a row without one gives that solid.
//
// The volumes are those of the triangles (of an open surface, a number without meaning but a
// stable one); `open` is the area by which the surface fails to close.
#include <gtest/gtest.h>

#include <optional>

#include "csg_scene.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::boxOperand;
using test::computeScene;
using test::GeometryTest;
using test::openArea;
using test::SceneOperand;
using test::signedVolume;

using CoplanarFaces = GeometryTest;

struct Pinned {
    double volume;
    double open;
    std::size_t triangles;  // without optimization
};

struct Case {
    const char* name;
    SceneOperand a, b;
    Operation operation;
    Pinned pinned;
};

void expectPinned(const SceneOperand& a, const SceneOperand& b, Operation operation,
                  const Pinned& pinned) {
    for (const bool optimize : {false, true}) {
        SCOPED_TRACE(optimize ? "optimized" : "not optimized");
        CsgWorkspace workspace;
        computeScene(workspace, a, b, operation, optimize);
        EXPECT_NEAR(signedVolume(*workspace.result), pinned.volume, 1e-3);
        EXPECT_NEAR(openArea(*workspace.result), pinned.open, 1e-6);
        if (!optimize) {
            EXPECT_EQ(workspace.result->polygons.size(), pinned.triangles);
        }
    }
}

TEST_F(CoplanarFaces, PinnedOutcomes) {
    const SceneOperand cube = boxOperand({0, 0, 0}, {0, 0, 0}, {100, 100, 100});
    // A 20-cube inside the cube, its top in the cube's top face (both facing up).
    const SceneOperand pocket = boxOperand({0, 40, 0}, {0, 0, 0}, {20, 20, 20});
    // A 20-cube resting on the cube's top: the faces touch, facing each other.
    const SceneOperand resting = boxOperand({0, 60, 0}, {0, 0, 0}, {20, 20, 20});
    // A cube shifted by half its size: four face planes in common, overlapping in half.
    const SceneOperand halfway = boxOperand({50, 0, 0}, {0, 0, 0}, {100, 100, 100});
    // A cube beside the cube: one face shared, four face planes in common, no overlap.
    const SceneOperand beside = boxOperand({100, 0, 0}, {0, 0, 0}, {100, 100, 100});
    // A cube in line with the cube, far away: four face planes in common.
    const SceneOperand inLine = boxOperand({300, 0, 0}, {0, 0, 0}, {100, 100, 100});

    const Case cases[] = {
        // Expected 992 000, open at the top. B's top, reversed, closes the pocket as a lid.
        {"pocket: difference", cube, pocket, Operation::Difference, {985333.3333, 400, 32}},
        // Expected the cube. B's top lies on the cube's top a second time.
        {"pocket: union", cube, pocket, Operation::Union, {1006666.6667, 400, 14}},
        // Expected B. Its top is there twice: B's own and the cube's part above it.
        {"pocket: intersection", cube, pocket, Operation::Intersection, {14666.6667, 400, 14}},
        {"resting: difference", cube, resting, Operation::Difference, {1000000, 0, 22}},
        // Expected 1 008 000, closed. The cube's top under B stays inside the union.
        {"resting: union", cube, resting, Operation::Union, {1014666.6667, 400, 22}},
        // Expected nothing. B's bottom remains as a loose sheet.
        {"resting: intersection", cube, resting, Operation::Intersection, {-6666.6667, 400, 2}},
        // Expected 500 000. B's faces in the common planes inside the cube remain, reversed.
        {"halfway: difference", cube, halfway, Operation::Difference, {250000, 5000, 25}},
        // Expected 1 500 000. The common faces' overlap is there twice.
        {"halfway: union", cube, halfway, Operation::Union, {1833333.3333, 0, 20}},
        // Expected 500 000. Faces in the common planes are doubled.
        {"halfway: intersection", cube, halfway, Operation::Intersection,
         {916666.6667, 5000, 23}},
        {"beside: difference", cube, beside, Operation::Difference, {1000000, 0, 12}},
        {"beside: union", cube, beside, Operation::Union, {2000000, 0, 20}},
        // Expected nothing. The two touching faces and two faces in common planes remain as sheets.
        {"beside: intersection", cube, beside, Operation::Intersection, {333333.3333, 0, 8}},
        {"in line: difference", cube, inLine, Operation::Difference, {1000000, 0, 12}},
        {"in line: union", cube, inLine, Operation::Union, {2000000, 0, 24}},
        // Expected nothing. Two of B's faces in the cube's planes remain, far from the cube.
        {"in line: intersection", cube, inLine, Operation::Intersection, {333333.3333, 0, 4}},
        // Expected nothing. Five of B's faces remain, reversed: an open cube turned inside out.
        {"identical: difference", cube, cube, Operation::Difference, {-833333.3333, 10000, 10}},
        // Expected the cube. Every face is there twice.
        {"identical: union", cube, cube, Operation::Union, {2000000, 0, 24}},
        // Expected the cube. Every face but the bottom is there twice.
        {"identical: intersection", cube, cube, Operation::Intersection,
         {1833333.3333, 10000, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectPinned(c.a, c.b, c.operation, c.pinned);
    }
}

TEST_F(CoplanarFaces, SubtractingTheSameSolidTwice) {
    // The default scene's difference, made object A with its placement, and the same post again:
    // the post's sides lie in the hole's walls, facing them.
    const SceneOperand slab = boxOperand({0, 0, 0}, {0, 0, 0}, {100, 10, 100});
    const SceneOperand post = boxOperand({20, 20, 20}, {0, 0, 0}, {20, 100, 20});
    CsgWorkspace workspace;
    const std::optional<RenderMesh> holed =
        computeScene(workspace, slab, post, Operation::Difference, false);
    ASSERT_TRUE(holed.has_value());
    const SceneOperand again{*holed, slab.placement};
    // Expected 96 000 again. Two of the hole's four walls are lost (opposite walls, so the
    // surface's open area still sums to zero).
    expectPinned(again, post, Operation::Difference, {97333.3333, 0, 32});
    // Expected 136 000, as the first union.
    expectPinned(again, post, Operation::Union, {137333.3333, 0, 44});
    // Expected nothing. The hole's walls and the post's sides remain as sheets.
    expectPinned(again, post, Operation::Intersection, {0, 0, 32});
}

}  // namespace
}  // namespace solimbra
