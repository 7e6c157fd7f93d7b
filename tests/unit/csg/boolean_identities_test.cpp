// The three operations checked against each other on operands in general position: identities
// that hold for any solids need no second implementation to compare with.
#include <gtest/gtest.h>

#include <algorithm>

#include "csg_scene.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::boxOperand;
using test::computeScene;
using test::cylinderOperand;
using test::openArea;
using test::operandVolume;
using test::SceneOperand;
using test::SceneRotation;
using test::signedVolume;

// Tolerances. Each operand is cut against the other's tree separately, with double-precision
// crossings of single-precision input, and the in-plane test of a cut is angular (a corner within
// 0.001 of its distance from the node's corner lies in the plane). Where faces cross at clear
// angles, the two cut surfaces then meet up to slivers of rounding size: over these placements the
// identities hold to 4e-8 of V(A) + V(B), and the results are closed but for 0.6 units of area
// (crossed cylinders). The bounds leave a margin of 25 and 1.7. Faces meeting at shallow angles
// (a few degrees) widen the slivers towards the in-plane band itself; they are not in this table.
constexpr double kIdentityTolerance = 1e-6;  // relative to V(A) + V(B)
constexpr double kOpenAreaTolerance = 1.0;   // square units

struct Volumes {
    double a, b, difference, unite, intersection;
};

Volumes computeVolumes(const SceneOperand& a, const SceneOperand& b, SceneRotation rotation,
                       bool optimize) {
    Volumes v{};
    v.a = operandVolume(a, rotation);
    v.b = operandVolume(b, rotation);
    for (const Operation operation :
         {Operation::Difference, Operation::Union, Operation::Intersection}) {
        CsgWorkspace workspace;
        computeScene(workspace, a, b, operation, optimize, rotation);
        const PolygonMesh& result = *workspace.result;
        EXPECT_TRUE(test::allTriangles(result));
        EXPECT_LT(openArea(result), kOpenAreaTolerance)
            << "operation " << static_cast<int>(operation);
        const double volume = signedVolume(result);
        if (operation == Operation::Difference) v.difference = volume;
        if (operation == Operation::Union) v.unite = volume;
        if (operation == Operation::Intersection) v.intersection = volume;
    }
    return v;
}

void expectIdentities(const Volumes& v) {
    const double tolerance = kIdentityTolerance * (v.a + v.b);
    EXPECT_NEAR(v.unite + v.intersection, v.a + v.b, tolerance);
    EXPECT_NEAR(v.difference, v.a - v.intersection, tolerance);
    EXPECT_GE(v.intersection, -tolerance);
    EXPECT_LE(v.intersection, std::min(v.a, v.b) + tolerance);
    EXPECT_GE(v.unite, std::max(v.a, v.b) - tolerance);
}

TEST(BooleanIdentities, HoldForOperandsInGeneralPosition) {
    enum class Relation { Overlap, BInsideA, AInsideB, Disjoint };
    struct Case {
        const char* name;
        SceneOperand a, b;
        SceneRotation rotation;
        Relation relation;
    };
    const Case cases[] = {
        // Two boxes turned about all three axes, overlapping at a corner region.
        {"turned boxes",
         boxOperand({0, 0, 0}, {20, 35, 10}, {100, 100, 100}),
         boxOperand({40, 25, -15}, {-30, 50, 25}, {60, 120, 70}),
         {},
         Relation::Overlap},
        // A tilted cylinder passing through a box: curved facets against flat faces.
        {"cylinder through a box",
         boxOperand({0, 0, 0}, {15, -25, 5}, {120, 60, 90}),
         cylinderOperand({10, -5, 20}, {70, 20, -35}, {25, 150, 25}),
         {},
         Relation::Overlap},
        // A box through a cylinder: B's flat faces cut A's facets and caps.
        {"box through a cylinder",
         cylinderOperand({0, 0, 0}, {-10, 30, 20}, {50, 80, 50}),
         boxOperand({-20, 15, 10}, {40, -15, 60}, {40, 140, 30}),
         {},
         Relation::Overlap},
        // Two cylinders with crossed axes: facets against facets.
        {"crossed cylinders",
         cylinderOperand({0, 0, 0}, {0, 0, 0}, {40, 120, 40}),
         cylinderOperand({5, 10, -5}, {80, 25, 10}, {35, 130, 35}),
         {},
         Relation::Overlap},
        // B wholly inside A: nothing is cut.
        {"B inside A",
         boxOperand({0, 0, 0}, {10, 20, 30}, {150, 150, 150}),
         cylinderOperand({5, -5, 10}, {33, -47, 21}, {20, 40, 20}),
         {},
         Relation::BInsideA},
        // A wholly inside B.
        {"A inside B",
         cylinderOperand({3, -2, 1}, {25, -35, 40}, {25, 30, 25}),
         boxOperand({0, 0, 0}, {-15, 10, 5}, {160, 150, 170}),
         {},
         Relation::AInsideB},
        // Apart from each other.
        {"disjoint",
         boxOperand({-80, 0, 0}, {30, 40, 50}, {60, 60, 60}),
         cylinderOperand({90, 10, 0}, {-20, 10, 70}, {30, 60, 30}),
         {},
         Relation::Disjoint},
        // The first pair under a scene rotation: the results must not depend on it.
        {"turned scene",
         boxOperand({0, 0, 0}, {20, 35, 10}, {100, 100, 100}),
         boxOperand({40, 25, -15}, {-30, 50, 25}, {60, 120, 70}),
         {37, -23},
         Relation::Overlap},
        // A thin tilted slab drilled by a cylinder, in a turned scene.
        {"drilled slab",
         boxOperand({0, 0, 0}, {12, 0, -8}, {150, 12, 150}),
         cylinderOperand({18, 0, -22}, {9, -14, 3}, {12, 60, 12}),
         {64, 18},
         Relation::Overlap},
    };
    for (const Case& c : cases) {
        for (const bool optimize : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (optimize ? ", optimized" : ""));
            const Volumes v = computeVolumes(c.a, c.b, c.rotation, optimize);
            expectIdentities(v);
            const double tolerance = kIdentityTolerance * (v.a + v.b);
            switch (c.relation) {
                case Relation::Overlap:
                    EXPECT_GT(v.intersection, 1000.0);
                    EXPECT_LT(v.intersection, std::min(v.a, v.b) - 1000.0);
                    break;
                case Relation::BInsideA:
                    EXPECT_NEAR(v.intersection, v.b, tolerance);
                    EXPECT_NEAR(v.unite, v.a, tolerance);
                    break;
                case Relation::AInsideB:
                    EXPECT_NEAR(v.intersection, v.a, tolerance);
                    EXPECT_NEAR(v.difference, 0.0, tolerance);
                    break;
                case Relation::Disjoint:
                    EXPECT_NEAR(v.intersection, 0.0, tolerance);
                    EXPECT_NEAR(v.difference, v.a, tolerance);
                    break;
            }
        }
    }
    // The scene rotation moves the solids but changes no volume.
    const Volumes still = computeVolumes(cases[0].a, cases[0].b, {}, false);
    const Volumes turned = computeVolumes(cases[7].a, cases[7].b, cases[7].rotation, false);
    EXPECT_NEAR(turned.intersection, still.intersection, kIdentityTolerance * (still.a + still.b));
}

}  // namespace
}  // namespace solimbra
