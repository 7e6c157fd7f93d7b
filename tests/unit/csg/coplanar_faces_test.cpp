// Operands with faces in one plane: flush, touching, coincident and merely sharing a plane. The
// clip places a fragment lying in a node's plane by what lies just beside it on either side (see
// clip_mesh.h), so these placements give the solids a user expects: the exact volume and, where
// the result is a solid, a closed surface (up to T-junctions, which boundaryLength closes).
//
// Every case runs with and without "Optimizacija" and in a turned scene, where the shared planes
// are not axis-aligned and the operands' corners are rounded to single precision in world space.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "csg_scene.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::boundaryLength;
using test::boxOperand;
using test::computeScene;
using test::cylinderOperand;
using test::GeometryTest;
using test::operandVolume;
using test::SceneOperand;
using test::SceneRotation;
using test::signedVolume;
using test::takeResultAsA;

using CoplanarFaces = GeometryTest;

// The scene as placed and turned about two axes.
struct Turn {
    const char* name;
    SceneRotation rotation;
    double volumeTolerance;  // relative to V(A) + V(B)
};
constexpr Turn kTurns[] = {
    // Axis-aligned: every corner and cut is exact or nearly so.
    {"axis-aligned", {}, 1e-9},
    // Turned: corners rounded to single precision, shared planes only up to that rounding.
    {"turned scene", {30, 20}, 1e-6},
    // Turned over (a generated model scene): the thin plates' narrow faces tilt the most.
    {"turned over", {33.8f, -168.28f}, 1e-6},
};

// Distance at which two corners are one point for the boundary test: A's and B's cuts along one
// line are computed apart, and results made object A come back with corners rounded to single
// precision (a few 1e-6 at coordinates below 100).
constexpr double kPointTolerance = 1e-4;

// Closed-surface measures of one result.
void expectSolid(const PolygonMesh& result, double volume, double volumeTolerance,
                 double pointTolerance) {
    EXPECT_TRUE(test::allTriangles(result));
    EXPECT_NEAR(signedVolume(result), volume, volumeTolerance);
    EXPECT_LT(boundaryLength(result, pointTolerance), 1e-6);
    if (volume == 0.0) {
        EXPECT_TRUE(result.polygons.empty()) << "an empty result keeps no faces, not even slivers";
    }
}

struct Operations {
    Operation operation;
    const char* name;
};
constexpr Operations kOperations[] = {{Operation::Difference, "difference"},
                                      {Operation::Union, "union"},
                                      {Operation::Intersection, "intersection"}};

// The volume of the result from the operands' volumes and that of their intersection.
double expectedVolume(Operation operation, double va, double vb, double common) {
    switch (operation) {
        case Operation::Difference: return va - common;
        case Operation::Union: return va + vb - common;
        default: return common;
    }
}

TEST_F(CoplanarFaces, SingleOperationsGiveTheExactSolid) {
    const SceneOperand cube = boxOperand({0, 0, 0}, {0, 0, 0}, {100, 100, 100});
    const SceneOperand slab = boxOperand({0, 0, 0}, {0, 0, 0}, {100, 20, 100});
    const SceneOperand cylinder = cylinderOperand({0, 0, 0}, {0, 0, 0}, {100, 100, 100});
    struct Case {
        const char* name;
        SceneOperand a, b;
        double commonPart;  // V(A n B) / V(B)
    };
    const Case cases[] = {
        // Moved along one axis: four face planes shared, same facing, overlapping in 4/5.
        {"shifted by 20", cube, boxOperand({0, 0, 20}, {0, 0, 0}, {100, 100, 100}), 0.8},
        // Half overlapping: the same with a larger shift.
        {"shifted by half", cube, boxOperand({50, 0, 0}, {0, 0, 0}, {100, 100, 100}), 0.5},
        // Far apart in line: four face planes shared, the faces themselves apart.
        {"in line, apart", cube, boxOperand({500, 0, 0}, {0, 0, 0}, {100, 100, 100}), 0},
        // Side by side: one face shared (opposite facing), four planes shared.
        {"side by side", cube, boxOperand({100, 0, 0}, {0, 0, 0}, {100, 100, 100}), 0},
        // A smaller box against a face: B's face lies on part of A's face.
        {"against part of a face", cube, boxOperand({75, 0, 0}, {0, 0, 0}, {50, 50, 50}), 0},
        // Meeting along one edge only.
        {"edge to edge", cube, boxOperand({100, 100, 0}, {0, 0, 0}, {100, 100, 100}), 0},
        // A small box resting on the cube's top.
        {"box on box", cube, boxOperand({0, 60, 0}, {0, 0, 0}, {20, 20, 20}), 0},
        // Pockets flush with the slab's top, its bottom, and both: a through-hole exactly as
        // thick as the slab.
        {"flush with the top", slab, boxOperand({0, 5, 0}, {0, 0, 0}, {20, 10, 20}), 1},
        {"flush with the bottom", slab, boxOperand({0, -5, 0}, {0, 0, 0}, {20, 10, 20}), 1},
        {"flush with both", slab, boxOperand({0, 0, 0}, {0, 0, 0}, {20, 20, 20}), 1},
        // A cylinder exactly as thick as the slab: its rim lies on the slab's faces, cut points
        // of the slab's faces land on its corners.
        {"cylinder flush with both", slab, cylinderOperand({0, 0, 0}, {0, 0, 0}, {10, 20, 10}), 1},
        // Both turned alike about y and stacked: four vertical planes shared.
        {"turned alike, stacked", boxOperand({0, 0, 0}, {0, 30, 0}, {100, 100, 100}),
         boxOperand({0, 40, 0}, {0, 30, 0}, {100, 100, 100}), 0.6},
        // Two thin plates in an L, sharing three planes: where a narrow face's plane runs on far
        // past its corners, rounding tilts it by more than the tolerance at the other plate's
        // far end, unless the two faces in one plane split by one plane.
        {"thin plates in an L", boxOperand({0, 0, 0}, {0, 0, 0}, {100, 4, 57}),
         boxOperand({0, 34.5, -26.5}, {0, 0, 0}, {100, 73, 4}), 4.0 / 73.0},
        // Every face coincident, same facing.
        {"identical boxes", cube, cube, 1},
        {"identical cylinders", cylinder, cylinder, 1},
    };
    for (const Case& c : cases) {
        for (const Turn& turn : kTurns) {
            const double va = operandVolume(c.a, turn.rotation);
            const double vb = operandVolume(c.b, turn.rotation);
            const double tolerance = turn.volumeTolerance * (va + vb);
            for (const Operations& op : kOperations) {
                for (const bool optimize : {false, true}) {
                    SCOPED_TRACE(std::string(c.name) + ", " + op.name + ", " + turn.name +
                                 (optimize ? ", optimized" : ""));
                    CsgWorkspace workspace;
                    computeScene(workspace, c.a, c.b, op.operation, optimize, turn.rotation);
                    // Where nothing remains, this comes out as exactly 0 (a common part of 0, or
                    // of 1 with B = A).
                    expectSolid(*workspace.result,
                                expectedVolume(op.operation, va, vb, c.commonPart * vb), tolerance,
                                kPointTolerance);
                }
            }
        }
    }
}

// A chain of steps, each result made object A ("Postavi kao A") with A's placement and the
// positions it was computed at, as the program does; each step is measured against the operand it
// really got: the volume it adds to object A as imported.
struct Step {
    SceneOperand b;
    Operation operation;
    double change;  // V(result) - V(A)
};

void expectChain(const char* name, const SceneOperand& start, const std::vector<Step>& steps) {
    for (const Turn& turn : kTurns) {
        for (const bool optimize : {false, true}) {
            SceneOperand a = start;
            for (std::size_t k = 0; k < steps.size(); ++k) {
                SCOPED_TRACE(std::string(name) + ", " + turn.name +
                             (optimize ? ", optimized" : "") + ", step " + std::to_string(k));
                const double va = operandVolume(a, turn.rotation);
                const double vb = operandVolume(steps[k].b, turn.rotation);
                CsgWorkspace workspace;
                const std::optional<RenderMesh> next = computeScene(
                    workspace, a, steps[k].b, steps[k].operation, optimize, turn.rotation);
                expectSolid(*workspace.result, va + steps[k].change,
                            turn.volumeTolerance * (va + vb), kPointTolerance);
                if (k + 1 == steps.size()) break;
                ASSERT_TRUE(next.has_value());
                takeResultAsA(a, *next, workspace, turn.rotation);
            }
        }
    }
}

TEST_F(CoplanarFaces, TheSameOperationAgainAfterMakingTheResultObjectA) {
    // The default scene: a post through a slab. Applied again, B's faces lie in the walls and
    // faces the first step made from it, facing them or facing their way; the second step changes
    // nothing. The hole keeps all four walls.
    const SceneOperand slab = boxOperand({0, 0, 0}, {0, 0, 0}, {100, 10, 100});
    const SceneOperand post = boxOperand({20, 20, 20}, {0, 0, 0}, {20, 100, 20});
    expectChain("difference twice", slab,
                {{post, Operation::Difference, -4000}, {post, Operation::Difference, 0}});
    expectChain("union twice", slab,
                {{post, Operation::Union, 36000}, {post, Operation::Union, 0}});
    expectChain("intersection twice", slab,
                {{post, Operation::Intersection, -96000}, {post, Operation::Intersection, 0}});
    // The same with a cylindrical post, whose facets are not axis-aligned; the slab is a tenth
    // of its height.
    const SceneOperand pin = cylinderOperand({20, 20, 20}, {0, 0, 0}, {10, 100, 10});
    const double hole = operandVolume(pin) / 10;
    expectChain("cylinder difference twice", slab,
                {{pin, Operation::Difference, -hole}, {pin, Operation::Difference, 0}});
    // The holed slab and the pin have nothing in common: the pin's sides touch the hole's walls
    // from inside the hole.
    expectChain(
        "cylinder intersection after difference", slab,
        {{pin, Operation::Difference, -hole}, {pin, Operation::Intersection, -(100000 - hole)}});
}

TEST_F(CoplanarFaces, RowsSharingPlanesDoNotDrift) {
    // Holes in a row: the facets of equal cylinders on a line share planes with the walls of the
    // holes made before, away from them. Each hole takes exactly its own volume (the slab is a
    // fifth of the drill's height).
    const SceneOperand slab = boxOperand({0, 0, 0}, {0, 0, 0}, {100, 10, 100});
    std::vector<Step> drills;
    for (int k = 0; k < 4; ++k) {
        const SceneOperand drill =
            cylinderOperand({-37.5f + 25.0f * k, 0, 0}, {0, 0, 0}, {10, 50, 10});
        drills.push_back({drill, Operation::Difference, -operandVolume(drill) / 5});
    }
    expectChain("slab drilled in a row", slab, drills);

    // Square holes in a row through a thicker slab, and boxes joined in an overlapping row: every
    // step shares the side planes of all earlier ones.
    const SceneOperand thick = boxOperand({0, 0, 0}, {0, 0, 0}, {100, 20, 100});
    std::vector<Step> punches;
    for (int k = 0; k < 4; ++k) {
        punches.push_back({boxOperand({-30.0f + 20.0f * k, 0, 0}, {0, 0, 0}, {10, 40, 10}),
                           Operation::Difference, -2000});
    }
    expectChain("slab punched in a row", thick, punches);
    std::vector<Step> blocks;
    for (int k = 1; k <= 4; ++k) {
        blocks.push_back(
            {boxOperand({20.0f * k, 0, 0}, {0, 0, 0}, {40, 40, 40}), Operation::Union, 32000});
    }
    expectChain("boxes joined in a row", boxOperand({0, 0, 0}, {0, 0, 0}, {40, 40, 40}), blocks);

    // Cylinders side by side, apart: their facets facing along the row share planes, and so do
    // their caps.
    std::vector<Step> pins;
    for (int k = 1; k <= 3; ++k) {
        const SceneOperand pin = cylinderOperand({20.0f * k, 0, 0}, {0, 0, 0}, {10, 20, 10});
        pins.push_back({pin, Operation::Union, operandVolume(pin)});
    }
    expectChain("cylinders joined in a row", cylinderOperand({0, 0, 0}, {0, 0, 0}, {10, 20, 10}),
                pins);
}

TEST_F(CoplanarFaces, OverlappingRowKeepsTheIdentities) {
    // Equal cylinders joined in an overlapping row: their caps share two planes and their facets
    // cross. Results made object A come back with their caps a little off those planes (the union
    // welds B's corners onto A's within 0.01), and each step still gives closed surfaces whose
    // volumes add up: V(A u B) + V(A n B) = V(A) + V(B).
    for (const Turn& turn : kTurns) {
        for (const bool optimize : {false, true}) {
            SceneOperand a = cylinderOperand({0, 0, 0}, {0, 0, 0}, {10, 20, 10});
            for (int k = 1; k <= 4; ++k) {
                SCOPED_TRACE(std::string(turn.name) + (optimize ? ", optimized" : "") + ", step " +
                             std::to_string(k));
                const SceneOperand b = cylinderOperand({15.0f * k, 0, 0}, {0, 0, 0}, {10, 20, 10});
                const double va = operandVolume(a, turn.rotation);
                const double vb = operandVolume(b, turn.rotation);
                CsgWorkspace common;
                computeScene(common, a, b, Operation::Intersection, optimize, turn.rotation);
                const double intersection = signedVolume(*common.result);
                EXPECT_LT(boundaryLength(*common.result, kPointTolerance), 1e-6);
                CsgWorkspace joined;
                const std::optional<RenderMesh> next =
                    computeScene(joined, a, b, Operation::Union, optimize, turn.rotation);
                EXPECT_GT(intersection, 0.1 * vb);
                expectSolid(*joined.result, va + vb - intersection, 1e-6 * (va + vb),
                            kPointTolerance);
                ASSERT_TRUE(next.has_value());
                takeResultAsA(a, *next, joined, turn.rotation);
            }
        }
    }
}

}  // namespace
}  // namespace solimbra
