/*
 * Checks the text that sceneText makes from a Scene, once against a fixed text and once by reading
 * it back with parseScene. The helpers build scenes directly, without the parser.
 */
#include "cli/scene_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "cli/scene_parser.h"

namespace solimbra::cli {
namespace {

SceneOperand operand(PrimitiveKind kind, Vec3f position, Vec3f rotation, Vec3f scale) {
    SceneOperand o;
    o.kind = kind;
    o.placement = {position, rotation, scale};
    return o;
}

// The parser fills in what a step leaves out, but nothing does so here, so A's placement and both
// pairs of angles are passed in full.
SceneStep step(SceneOperand b, Operation operation, bool optimize, const Placement& a,
               SceneAngles angles, SceneAngles bAngles) {
    SceneStep s;
    s.b = b;
    s.operation = operation;
    s.optimize = optimize;
    s.a = a;
    s.angles = angles;
    s.bAngles = bAngles;
    return s;
}

// The program's default scene, one difference, then set as A.
Scene defaultChain() {
    Scene scene;
    scene.a = operand(PrimitiveKind::Box, {0, 0, 0}, {0, 0, 0}, {100, 10, 100});
    // A's placement and the angles equal the scene's own, so the step has nothing of its own to
    // say about them.
    scene.steps = {step(operand(PrimitiveKind::Box, {20, 20, 20}, {0, 0, 0}, {20, 100, 20}),
                        Operation::Difference, false, scene.a.placement, {}, {})};
    return scene;
}

// The step's text has no "a" and no angles, because they would only repeat the scene's.
TEST(SceneWriterTest, WritesTheChainInTheToolsOwnFormat) {
    EXPECT_EQ(sceneText(defaultChain()),
              "{\"a\": {\"kind\": \"box\", \"pos\": [0, 0, 0], \"rot\": [0, 0, 0], "
              "\"scale\": [100, 10, 100]},\n"
              " \"sceneYaw\": 0, \"scenePitch\": 0,\n"
              " \"steps\": [\n"
              "  {\"b\": {\"kind\": \"box\", \"pos\": [20, 20, 20], \"rot\": [0, 0, 0], "
              "\"scale\": [20, 100, 20]}, \"op\": \"difference\", \"optimize\": false}]}\n");
}

TEST(SceneWriterTest, WhatIsWrittenReadsBackBitForBit) {
    // Numbers whose shortest decimals are long, signed zeros, the extremes of single precision.
    const float awkward[] = {0.1f,          1.0f / 3.0f, -0.0f,
                             3.4028235e38f, -1.4e-45f,   1.17549435e-38f,
                             16777217.0f,   123456.789f, -2.5e-7f};
    Scene scene = defaultChain();
    scene.a.kind = PrimitiveKind::Cylinder;
    for (std::size_t i = 0; i < std::size(awkward); ++i) {
        const float f = awkward[i];
        // Pairs each value with the one three places on, wrapping round: index 7 goes with index
        // 1.
        const float g = awkward[(i + 3) % std::size(awkward)];
        const Placement a{{f, g, -f}, {g, 0.0f, f}, {100.0f, f, 50.0f}};
        // The remainders mix the cases: every fourth step keeps the placement of A before it, and
        // B's angles are swapped against the step's except in every third.
        scene.steps.push_back(step(operand(i % 2 ? PrimitiveKind::Box : PrimitiveKind::Cylinder,
                                           {g, f, 1.0f}, {f, f, g}, {f, 100.0f, g}),
                                   i % 3 == 0 ? Operation::Union : Operation::Merging, i % 2 == 0,
                                   i % 4 == 0 ? scene.steps.back().a : a, {f, g},
                                   i % 3 == 0 ? SceneAngles{f, g} : SceneAngles{g, f}));
    }
    // The parser hands the scene's angles to a first step that names none, so the two must agree.
    scene.sceneYaw = scene.steps[0].angles.yaw;
    scene.scenePitch = scene.steps[0].angles.pitch;
    const std::string text = sceneText(scene);
    const Scene read = parseScene(text);
    EXPECT_TRUE(sameScene(read, scene)) << text;
    // Comparing the texts also reveals a lost sign of zero, which float equality would miss.
    EXPECT_EQ(sceneText(read), text);
}

}  // namespace
}  // namespace solimbra::cli
