// Tests of the exact reference against volumes computed by hand, and of its contract for solids
// without thickness and for what it cannot compute.
#include "exact_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/scene_parser.h"

namespace solimbra::reference {
namespace {

std::vector<ReferenceStep> referenceOf(const std::string& sceneText) {
    std::vector<ReferenceStep> steps;
    runReferenceChain(cli::parseScene(sceneText),
                      [&](const ReferenceStep& step) { steps.push_back(step); });
    return steps;
}

// A cube 100 on a side at the origin, as object A.
const std::string kCube = R"("a": {"kind": "box"})";

std::string sceneWith(const std::string& a, const std::string& steps,
                      const std::string& turn = "") {
    return "{" + a + "," + turn + R"( "steps": [)" + steps + "]}";
}

std::string boxStep(const std::string& op, const std::string& pos, const std::string& scale) {
    return R"({"op": ")" + op + R"(", "b": {"kind": "box", "pos": )" + pos + R"(, "scale": )" +
           scale + "}}";
}

// The reference's volumes are certified to a relative 1e-12 (interval brackets).
constexpr double kCertified = 1e-12;

struct VolumeCase {
    const char* why;
    std::string scene;
    double volume;     // the exact volume of the last step
    double tolerance;  // relative
    bool lastIsManifold = true;
};

TEST(ExactReference, VolumesComputedByHand) {
    // A 9-sided prism of radius r and height h: 9/2 r^2 sin 40 degrees h.
    const double prism =
        4.5 * 100.0 * 100.0 * std::sin(40.0 * 3.14159265358979323846 / 180.0) * 100.0;
    // Three square holes 20 x 20 through the cube, the middle one filled again.
    const std::string threeHolesRefilled =
        boxStep("difference", "[-30, 0, 0]", "[20, 200, 20]") + "," +
        boxStep("difference", "[0, 0, 0]", "[20, 200, 20]") + "," +
        boxStep("difference", "[30, 0, 0]", "[20, 200, 20]") + "," +
        boxStep("union", "[0, 0, 0]", "[20, 100, 20]");
    const VolumeCase cases[] = {
        {"a square hole through a cube: 100^3 - 50 x 100 x 50",
         sceneWith(kCube, boxStep("difference", "[0, 0, 0]", "[50, 200, 50]")), 750000.0,
         kCertified},
        {"cubes overlapping by half: union",
         sceneWith(kCube, boxStep("union", "[50, 0, 0]", "[100, 100, 100]")), 1500000.0,
         kCertified},
        {"cubes overlapping by half: intersection",
         sceneWith(kCube, boxStep("intersection", "[50, 0, 0]", "[100, 100, 100]")), 500000.0,
         kCertified},
        {"cubes overlapping by half: difference",
         sceneWith(kCube, boxStep("difference", "[50, 0, 0]", "[100, 100, 100]")), 500000.0,
         kCertified},
        {"cubes face to face: one box twice as long",
         sceneWith(kCube, boxStep("union", "[100, 0, 0]", "[100, 100, 100]")), 2000000.0,
         kCertified},
        {"cubes face to face: their intersection encloses nothing",
         sceneWith(kCube, boxStep("intersection", "[100, 0, 0]", "[100, 100, 100]")), 0.0,
         kCertified},
        {"cubes edge to edge: the union touches itself along the edge, its volume still exact",
         sceneWith(kCube, boxStep("union", "[100, 100, 0]", "[100, 100, 100]")), 2000000.0, 0.0,
         false},
        {"a mirrored cube (negative scale) is turned outward on import",
         sceneWith(R"("a": {"kind": "box", "scale": [-100, 100, 100]})",
                   boxStep("difference", "[0, 0, 0]", "[50, 200, 50]")),
         750000.0, kCertified},
        {"a flat B (scale 0) is the empty solid: A u {} = A",
         sceneWith(kCube, boxStep("union", "[0, 0, 0]", "[200, 0, 100]")), 1000000.0, kCertified},
        {"a flat B: A n {} = {}",
         sceneWith(kCube, boxStep("intersection", "[0, 0, 0]", "[200, 0, 100]")), 0.0, kCertified},
        {"a B thinner than the flat bound (5e-5) is empty too",
         sceneWith(kCube, boxStep("union", "[0, 0, 0]", "[200, 0.00005, 100]")), 1000000.0,
         kCertified},
        {"a B thicker than the flat bound (1e-3) is a solid: two 50 x 0.001 x 100 wings",
         sceneWith(kCube, boxStep("union", "[0, 0, 0]", "[200, 0.001, 100]")), 1000010.0, 1e-9},
        {"the clean-up modes leave the solid as it is",
         sceneWith(kCube, boxStep("difference", "[0, 0, 0]", "[50, 200, 50]") +
                              R"(, {"op": "discontinuity"}, {"op": "merge"})"),
         750000.0, kCertified},
        {"a chain: three holes, then the middle filled again", sceneWith(kCube, threeHolesRefilled),
         1000000.0 - 2.0 * 40000.0, kCertified},
        {"the same chain in a turned scene: float rounding of the turned corners only",
         sceneWith(kCube, threeHolesRefilled, R"( "sceneYaw": 30, "scenePitch": 20,)"),
         1000000.0 - 2.0 * 40000.0, 1e-6},
        {"object A placed anew by a step: the holed cube moved beside B, face to face, "
         "750000 + 100^3 (not moved, B would fill it: 100^3)",
         sceneWith(kCube, boxStep("difference", "[0, 0, 0]", "[50, 200, 50]") +
                              R"(, {"a": {"pos": [100, 0, 0]}, "op": "union",)"
                              R"( "b": {"kind": "box", "pos": [0, 0, 0]}})"),
         1750000.0, kCertified},
        {"object A mirrored by a step is turned outward again: 750000 + a disjoint 100^3",
         sceneWith(kCube, boxStep("difference", "[0, 0, 0]", "[50, 200, 50]") +
                              R"(, {"a": {"scale": [-100, 100, 100]}, "op": "union",)"
                              R"( "b": {"kind": "box", "pos": [300, 0, 0]}})"),
         1750000.0, kCertified},
        {"object B turned on its own (it kept its place while the scene turned): a quarter "
         "turn takes the 50^3 cube from inside the long box to beside it",
         sceneWith(R"("a": {"kind": "box", "scale": [100, 100, 300]})",
                   R"({"op": "difference", "b": {"kind": "box", "pos": [0, 0, 100],)"
                   R"( "scale": [50, 50, 50], "sceneYaw": 90}})"),
         3000000.0, kCertified},
        {"the cylinder primitive is a nine-sided prism",
         sceneWith(R"("a": {"kind": "cylinder"})", R"({"op": "merge"})"), prism, 1e-6},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<ReferenceStep> steps = referenceOf(c.scene);
        ASSERT_FALSE(steps.empty());
        const ReferenceStep& last = steps.back();
        ASSERT_TRUE(last.computed) << last.reason;
        EXPECT_NEAR(last.volume, c.volume, c.tolerance * c.volume);
        EXPECT_EQ(last.manifold, c.lastIsManifold);
        if (c.lastIsManifold) {
            EXPECT_EQ(last.triangles == 0, c.volume == 0.0);
        }
    }
}

// Boxes stacked face to face in a turned scene (a generated scene, cut after the step): the exact
// intersection of the last two is a speck of 1e-47 between faces that meet to rounding, 150 units
// from the origin. It is the empty solid, as the operations' result is: thinner than any bound.
TEST(ExactReference, ASpeckBetweenFacesThatMeetIsTheEmptySolid) {
    const auto steps = referenceOf(R"(
        {"a": {"kind": "box", "scale": [62, 29, 50.5]}, "sceneYaw": 36.43, "scenePitch": -48.16,
         "steps": [
          {"op": "union", "b": {"kind": "box", "pos": [62, -6.5, 2.5], "scale": [62, 16, 50.5]}},
          {"op": "union", "b": {"kind": "box", "pos": [124, -1.5, -3.5], "scale": [62, 26, 50.5]}},
          {"op": "intersection",
           "b": {"kind": "box", "pos": [186, -3.5, -3.5], "scale": [62, 22, 50.5]}}]})");
    ASSERT_EQ(steps.size(), 3u);
    ASSERT_TRUE(steps[2].computed) << steps[2].reason;
    EXPECT_LT(steps[2].volume, 1e-30);
    EXPECT_TRUE(steps[2].flat);
}

// A box and a cylinder in general position, one intersection: the exact result's volume is the one
// that a second, independent exact method (Boolean operations on Nef polyhedra, fed the same
// corners as import places them) gives to all the digits printed here. A float result can come
// within 5e-8 of it; a result off by more than 1e-6 has lost or misplaced a corner.
TEST(ExactReference, BoxCylinderIntersectionInGeneralPosition) {
    const auto steps = referenceOf(R"(
        {"a": {"kind": "box", "pos": [5.59, 13.02, 41.12], "rot": [78.16, -106.11, -109.75], "scale": [73.2, 69.31, 28.63]},
         "steps": [{"op": "intersection", "b": {"kind": "cylinder", "pos": [50.16, -32.69, -12.34],
                    "rot": [82.4, 153.95, 44.74], "scale": [102.93, 117.64, 54.36]}}]})");
    ASSERT_EQ(steps.size(), 1u);
    ASSERT_TRUE(steps[0].computed) << steps[0].reason;
    EXPECT_NEAR(steps[0].volume, 32499.0451381, 1e-6);
    EXPECT_EQ(steps[0].vertices, 16u);
    EXPECT_NEAR(steps[0].roundedVolume, steps[0].volume, 5e-8 * steps[0].volume);
}

// A frame: a plate 45.5 x 5 x 134.5 less a box of the same height, 37.5 x 126.5, so that their top
// and bottom faces are flush, in a turned scene. Import places the operands in double, so the
// flush faces stay flush and the frame is 1376 x 5 = 6880 to the certified digits (placed in
// single precision they lay a few 1e-6 apart, and the exact result kept the films between them).
// So is the chain's next step, object A placed anew and the scene turned once more.
TEST(ExactReference, FlushFacesStayFlush) {
    const auto steps = referenceOf(R"(
        {"a": {"kind": "box", "scale": [45.5, 5, 134.5]}, "sceneYaw": 91.98, "scenePitch": 152.46,
         "steps": [{"op": "difference", "b": {"kind": "box", "scale": [37.5, 5, 126.5]}},
                   {"a": {"pos": [10, 0, 0], "rot": [0, 30, 0]}, "sceneYaw": 12.5, "op": "union",
                    "b": {"kind": "box", "pos": [10, 0, 0], "rot": [0, 30, 0], "scale": [45.5, 5, 4]}}]})");
    ASSERT_EQ(steps.size(), 2u);
    ASSERT_TRUE(steps[0].computed) << steps[0].reason;
    EXPECT_NEAR(steps[0].volume, 6880.0, 1e-11 * 6880.0);
    // The bar across the frame's middle adds 37.5 x 5 x 4.
    ASSERT_TRUE(steps[1].computed) << steps[1].reason;
    EXPECT_NEAR(steps[1].volume, 6880.0 + 750.0, 1e-11 * 7630.0);
}

TEST(ExactReference, SliversWithoutThicknessAreFlat) {
    // Cubes face to face in a turned scene: rounding the turned corners to float leaves the shared
    // face a little apart or a little overlapping; what the intersection keeps has no thickness.
    const auto steps =
        referenceOf(sceneWith(kCube, boxStep("intersection", "[100, 0, 0]", "[100, 100, 100]"),
                              R"( "sceneYaw": 31.7, "scenePitch": -12.9,)"));
    ASSERT_TRUE(steps[0].computed) << steps[0].reason;
    EXPECT_LT(steps[0].volume, 100.0 * 100.0 * 1e-5);  // thinner than 1e-5 over the shared face
    EXPECT_EQ(steps[0].flat, steps[0].volume != 0.0);
    // A real solid is not flat.
    EXPECT_FALSE(referenceOf(sceneWith(kCube, R"({"op": "merge"})"))[0].flat);
}

TEST(ExactReference, EmptyResultsAreMeasuredAgainstTheLargerOperand) {
    // Disjoint cubes: nothing in common, and the larger operand is B (200^3).
    const auto steps =
        referenceOf(sceneWith(kCube, boxStep("intersection", "[500, 0, 0]", "[200, 200, 200]")));
    ASSERT_TRUE(steps[0].computed) << steps[0].reason;
    EXPECT_EQ(steps[0].volume, 0.0);
    EXPECT_EQ(steps[0].operandVolume, 8000000.0);
}

TEST(ExactReference, StepsItCannotComputeHaveNoReferenceAndSayWhy) {
    // Step 1's B reaches beyond the range of single precision; step 0 is exact, step 2 follows
    // step 1 without a reference.
    const auto steps =
        referenceOf(sceneWith(kCube, boxStep("difference", "[0, 0, 0]", "[50, 200, 50]") + "," +
                                         boxStep("union", "[3.4e38, 0, 0]", "[1e38, 100, 100]") +
                                         "," + boxStep("union", "[0, 0, 0]", "[10, 10, 10]")));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_TRUE(steps[0].computed);
    EXPECT_FALSE(steps[1].computed);
    EXPECT_EQ(steps[1].reason, "steps[1].b lies beyond the range of single precision");
    EXPECT_FALSE(steps[2].computed);
    EXPECT_EQ(steps[2].reason,
              "no reference since steps[1]: steps[1].b lies beyond the range of single precision");

    // After a result that touches itself, the reference stops too.
    const auto touching =
        referenceOf(sceneWith(kCube, boxStep("union", "[100, 100, 0]", "[100, 100, 100]") + "," +
                                         boxStep("union", "[0, 0, 0]", "[10, 10, 10]")));
    ASSERT_EQ(touching.size(), 2u);
    EXPECT_TRUE(touching[0].computed);
    EXPECT_FALSE(touching[1].computed);
    EXPECT_NE(touching[1].reason.find("not a 2-manifold"), std::string::npos) << touching[1].reason;
}

}  // namespace
}  // namespace solimbra::reference
