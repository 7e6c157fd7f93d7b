#include "cli/scene_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "cli/mesh_statistics.h"
#include "cli/output_mesh.h"
#include "cli/scene_parser.h"
#include "render/primitive_tables.h"

namespace solimbra::cli {
namespace {

std::vector<StepOutcome> run(const std::string& sceneText) {
    std::vector<StepOutcome> outcomes;
    runScene(parseScene(sceneText), builtInAlgorithmPaths(),
             [&](const StepOutcome& o) { outcomes.push_back(o); });
    return outcomes;
}

std::vector<std::tuple<float, float, float>> sorted(const std::vector<Vec3f>& points) {
    std::vector<std::tuple<float, float, float>> result;
    for (const Vec3f& p : points) result.emplace_back(p.x, p.y, p.z);
    std::sort(result.begin(), result.end());
    return result;
}

// The largest distance (per axis) from a point of `a` to its nearest point of `b`.
double farthest(const std::vector<Vec3f>& a, const std::vector<Vec3f>& b) {
    double worst = 0.0;
    for (const Vec3f& p : a) {
        double nearest = 1e300;
        for (const Vec3f& q : b) {
            nearest = std::min(nearest,
                               std::max({std::fabs(double{p.x} - q.x), std::fabs(double{p.y} - q.y),
                                         std::fabs(double{p.z} - q.z)}));
        }
        worst = std::max(worst, nearest);
    }
    return worst;
}

// Object A alone through the discontinuity mode: the result is object A, so each step shows where
// the result lands and how it is carried into the next step.
const char* const kTurnedBox = R"({
    "a": {"kind": "box", "pos": [20, -10, 5], "rot": [10, 20, 30], "scale": [50, 60, 70]},
    "sceneYaw": 30, "scenePitch": 15,
    "steps": [{"op": "discontinuity"}, {"op": "discontinuity"}]})";

TEST(SceneRunTest, WorldFrameIsWhereTheResultWasComputed) {
    const std::vector<StepOutcome> outcomes = run(kTurnedBox);
    ASSERT_EQ(outcomes.size(), 2u);
    const Scene scene = parseScene(kTurnedBox);
    const OperandWorld worldA = operandWorld(scene.a.placement, 30.0f, 15.0f, 0.0f);
    // Import places each corner in double; the world frame holds it rounded to float once.
    std::vector<Vec3f> imported;
    for (const RenderVertex& v : boxTables(100.0f, 100.0f, 100.0f).vertices) {
        const Vec3d p =
            transformInDouble(worldA.exact.m, {v.position[0], v.position[1], v.position[2]});
        imported.push_back(
            {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    }

    const StepOutcome& first = outcomes[0];
    ASSERT_TRUE(first.exported.has_value());
    EXPECT_EQ(first.index, 0u);
    EXPECT_FALSE(first.mirrored);
    // Step 0 works on the imported box itself: the world frame holds exactly its points.
    EXPECT_EQ(sorted(framedMesh(first, Frame::World).positions), sorted(imported));
    // The model frame is the box before its placement, up to the rounding of the inverse.
    std::vector<Vec3f> primitive;
    for (const RenderVertex& v : boxTables(100.0f, 100.0f, 100.0f).vertices) {
        primitive.push_back({v.position[0], v.position[1], v.position[2]});
    }
    EXPECT_LT(farthest(framedMesh(first, Frame::Model).positions, primitive), 1e-3);

    // Step 1 imports the positions step 0 was computed at, which A's unchanged placement leaves
    // as they were: exactly in place, with no round trip through A's model space in float.
    ASSERT_TRUE(first.computed.has_value());
    EXPECT_TRUE(sameMatrix(first.computed->operandWorld.world, worldA.world));
    EXPECT_EQ(sorted(framedMesh(outcomes[1], Frame::World).positions), sorted(imported));
    for (const StepOutcome& outcome : outcomes) {
        const MeshStatistics stats = measureMesh(framedMesh(outcome, Frame::World));
        EXPECT_TRUE(stats.closed);
        EXPECT_NEAR(stats.volume, 0.5 * 0.6 * 0.7 * 1e6, 0.01);
    }
}

// Each step places object A and object B as it says: A moved and the scene turned between steps,
// and B kept a place of its own while the scene turned.
TEST(SceneRunTest, EachStepPlacesTheOperandsAsItSays) {
    const std::vector<StepOutcome> outcomes = run(R"({
        "a": {"kind": "box", "scale": [10, 10, 10]},
        "steps": [{"op": "discontinuity"},
                  {"a": {"pos": [50, 0, 0]}, "op": "discontinuity"},
                  {"sceneYaw": 90, "op": "discontinuity"},
                  {"op": "union", "b": {"kind": "box", "pos": [0, 0, 200], "scale": [10, 10, 10],
                                        "sceneYaw": 0}}]})");
    ASSERT_EQ(outcomes.size(), 4u);
    const auto centre = [](const StepOutcome& outcome, std::size_t from, std::size_t count) {
        const std::vector<Vec3f> p = framedMesh(outcome, Frame::World).positions;
        double c[3] = {0, 0, 0};
        for (std::size_t i = from; i < from + count; ++i) {
            c[0] += p[i].x / count;
            c[1] += p[i].y / count;
            c[2] += p[i].z / count;
        }
        return std::array<double, 3>{c[0], c[1], c[2]};
    };
    // A box 10 on a side: at the origin, moved to x = 50, then turned with the scene by a yaw
    // of 90 degrees about the world's vertical axis, which takes x = 50 to z = -50.
    const std::array<double, 3> at[] = {{0, 0, 0}, {50, 0, 0}, {0, 0, -50}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto c = centre(outcomes[i], 0, 24);
        EXPECT_NEAR(c[0], at[i][0], 1e-3);
        EXPECT_NEAR(c[2], at[i][2], 1e-3);
    }
    // The union keeps both boxes apart: A where the scene's yaw put it, B unturned at z = 200.
    const MeshStatistics stats = measureMesh(framedMesh(outcomes[3], Frame::World));
    EXPECT_NEAR(stats.volume, 2000.0, 1e-3);
    const std::vector<Vec3f> p = framedMesh(outcomes[3], Frame::World).positions;
    const bool bUnturned = std::any_of(
        p.begin(), p.end(), [](const Vec3f& q) { return std::fabs(q.z - 205.0f) < 1e-3f; });
    EXPECT_TRUE(bUnturned);
}

TEST(SceneRunTest, MirroredObjectAStaysOutwardFacingInBothFrames) {
    const std::vector<StepOutcome> outcomes = run(R"({
        "a": {"kind": "cylinder", "pos": [5, 0, 0], "scale": [-100, 50, 100]},
        "steps": [{"op": "discontinuity"}, {"op": "discontinuity"}]})");
    for (const StepOutcome& outcome : outcomes) {
        SCOPED_TRACE(outcome.index);
        EXPECT_TRUE(outcome.mirrored);
        const MeshStatistics world = measureMesh(framedMesh(outcome, Frame::World));
        const MeshStatistics model = measureMesh(framedMesh(outcome, Frame::Model));
        EXPECT_TRUE(world.closed);
        EXPECT_GT(world.volume, 0.0);
        EXPECT_GT(model.volume, 0.0);
        EXPECT_NEAR(world.volume, 0.5 * model.volume, 1.0);  // A's scale: -1 * 0.5 * 1
    }
}

TEST(SceneRunTest, AnEmptyResultLeavesObjectAEmpty) {
    const std::vector<StepOutcome> outcomes = run(R"({
        "a": {"kind": "box"},
        "steps": [{"op": "intersection", "b": {"kind": "box", "pos": [1000, 700, 400]}},
                  {"op": "discontinuity"}]})");
    ASSERT_EQ(outcomes.size(), 2u);
    for (const StepOutcome& outcome : outcomes) {
        EXPECT_FALSE(outcome.exported.has_value());
        EXPECT_TRUE(framedMesh(outcome, Frame::World).triangles.empty());
    }
}

TEST(SceneRunTest, AbsurdButRepresentablePlacementsRun) {
    struct Case {
        const char* why;
        const char* a;
        std::size_t triangles;
    };
    const Case cases[] = {
        {"a zero scale flattens object A (its world matrix has no inverse)",
         R"({"kind": "box", "scale": [100, 0, 100]})", 12},
        {"angles far beyond a turn", R"({"kind": "cylinder", "rot": [1e30, -3e38, 7e20]})", 36},
        {"a scale so small that the inverse overflows",
         R"({"kind": "box", "scale": [1e-37, 1e-37, 1e-37]})", 12},
        {"far from the origin", R"({"kind": "box", "pos": [1e37, -1e37, 1e37]})", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<StepOutcome> outcomes =
            run(std::string(R"({"a": )") + c.a +
                R"(, "steps": [{"op": "discontinuity"}, {"op": "discontinuity"}]})");
        ASSERT_EQ(outcomes.size(), 2u);
        for (const StepOutcome& outcome : outcomes) {
            EXPECT_EQ(framedMesh(outcome, Frame::World).triangles.size(), c.triangles);
        }
    }
}

TEST(SceneRunTest, PlacementsBeyondSinglePrecisionAreRefusedByPlace) {
    struct Case {
        const char* why;
        const char* scene;
        const char* message;
    };
    const Case cases[] = {
        {"object A pushed past the float limit",
         R"({"a": {"kind": "box", "pos": [3e38, 0, 0], "scale": [1e38, 100, 100]},
             "steps": [{"op": "merge"}]})",
         "a: the placement takes the solid beyond the range of single precision"},
        {"object B of the second step likewise",
         R"({"a": {"kind": "box"}, "steps": [{"op": "merge"},
             {"op": "union",
              "b": {"kind": "cylinder", "pos": [0, -3e38, 0], "scale": [100, 1e38, 100]}}]})",
         "steps[1].b: the placement takes the solid beyond the range of single precision"},
        {"a result that A's inverse world matrix takes beyond the float limit",
         R"({"a": {"kind": "box", "scale": [1e-30, 1e-30, 1e-30]},
             "steps": [{"op": "union", "b": {"kind": "box", "pos": [1e7, 0, 0]}}]})",
         "steps[0]: the result does not fit single precision in object A's model space (object A's "
         "scale is too close to 0 to invert)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            run(c.scene);
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace solimbra::cli
