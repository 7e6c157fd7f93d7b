// Tests of the scene generator: the same seed gives the same scenes with every compiler, a written
// scene reads back bit for bit, the measured chains are built as their definitions say, and the
// families give the features and the placements they promise.
#include "scene_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "cli/scene_parser.h"
#include "measured_chains.h"
#include "render/placement.h"
#include "render/primitive_tables.h"
#include "scene_json.h"
#include "scene_selection.h"

namespace solimbra::scenegen {
namespace {

uint64_t fnv1a64(const std::string& text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

bool sameBits(const Vec3f& a, const Vec3f& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

void expectSameOperand(const cli::SceneOperand& a, const cli::SceneOperand& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_TRUE(sameBits(a.placement.position, b.placement.position));
    EXPECT_TRUE(sameBits(a.placement.rotation, b.placement.rotation));
    EXPECT_TRUE(sameBits(a.placement.scale, b.placement.scale));
}

void expectSameScene(const cli::Scene& a, const cli::Scene& b) {
    expectSameOperand(a.a, b.a);
    EXPECT_EQ(std::bit_cast<uint32_t>(a.sceneYaw), std::bit_cast<uint32_t>(b.sceneYaw));
    EXPECT_EQ(std::bit_cast<uint32_t>(a.scenePitch), std::bit_cast<uint32_t>(b.scenePitch));
    ASSERT_EQ(a.steps.size(), b.steps.size());
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(a.steps[i].operation, b.steps[i].operation);
        EXPECT_EQ(a.steps[i].optimize, b.steps[i].optimize);
        expectSameOperand(a.steps[i].b, b.steps[i].b);
    }
}

std::vector<GeneratedScene> sampleScenes(uint64_t seed, std::size_t count) {
    std::vector<GeneratedScene> scenes = generateScenes(seed, count, allFamilies());
    for (const char* name : {"union-100", "drill-50", "pipe-tee"}) {
        scenes.push_back(*sceneNamed(name));
    }
    return scenes;
}

// The scene files of a fixed seed, pinned. The generator is integer and IEEE arithmetic only and
// this test runs natively and under Wine, so a seed gives the same scenes with both compilers and
// on any machine. A deliberate change of the generator changes this value: update it then.
TEST(SceneGenerator, SeedGivesTheSameScenesEverywhere) {
    std::string files;
    for (const GeneratedScene& generated : sampleScenes(2024, 120)) {
        files += sceneJson(generated.scene, generated.name);
    }
    EXPECT_EQ(fnv1a64(files), 1607270063166541062ull) << "scene files of seed 2024 changed";
}

TEST(SceneGenerator, WrittenScenesReadBackBitForBit) {
    for (const GeneratedScene& generated : sampleScenes(7, 600)) {
        SCOPED_TRACE(generated.name);
        expectSameScene(cli::parseScene(sceneJson(generated.scene, generated.name)),
                        generated.scene);
    }
}

TEST(SceneGenerator, WrittenNumbersAreTheDecimalsDrawn) {
    cli::Scene scene = pipeTee();
    scene.a.placement.position = Vec3f{5.59f, -0.1f, 1e-7f};
    scene.sceneYaw = 0.3f;
    const std::string text = sceneJson(scene);
    EXPECT_NE(text.find("[5.59, -0.1, 1e-07]"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("sceneYaw": 0.3,)"), std::string::npos) << text;
}

TEST(SceneGenerator, NamesGiveTheScenesBack) {
    for (const GeneratedScene& generated : generateScenes(11, 12, allFamilies())) {
        SCOPED_TRACE(generated.name);
        const auto named = sceneNamed(generated.name);
        ASSERT_TRUE(named.has_value());
        EXPECT_EQ(named->name, generated.name);
        expectSameScene(named->scene, generated.scene);
    }
    const char* const notScenes[] = {
        "random",                    // no seed
        "random-123",                // a seed of fewer than 16 hex digits
        "planets-0000000000000001",  // no such family
        "random-00000000000000g1",   // not hex
        "union-0",                   // no boxes
        "union-",                    // no count
        "drill-10x",                 // trailing characters
        "union-99999999",            // beyond the longest chain a name may ask for
        "",
    };
    for (const char* name : notScenes) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(sceneNamed(name).has_value());
    }
}

TEST(MeasuredChains, UnionAndDrillFollowTheirDefinitions) {
    // union-100: m = 10, pitch 20, boxes 24 x 10 x 24; box k at i = k mod 10, j = k / 10.
    const cli::Scene union100 = unionChain(100);
    ASSERT_EQ(union100.steps.size(), 99u);
    EXPECT_TRUE(sameBits(union100.a.placement.position, Vec3f{-90.0f, 0.0f, -90.0f}));
    EXPECT_TRUE(sameBits(union100.a.placement.scale, Vec3f{24.0f, 10.0f, 24.0f}));
    EXPECT_TRUE(sameBits(union100.steps[0].b.placement.position, Vec3f{-70.0f, 2.0f, -90.0f}));
    EXPECT_TRUE(sameBits(union100.steps[10].b.placement.position, Vec3f{-70.0f, 0.0f, -70.0f}));
    EXPECT_TRUE(sameBits(union100.steps[98].b.placement.position, Vec3f{90.0f, 0.0f, 90.0f}));
    for (const cli::SceneStep& step : union100.steps) {
        EXPECT_EQ(step.operation, Operation::Union);
        EXPECT_FALSE(step.optimize);
        EXPECT_EQ(step.b.kind, PrimitiveKind::Box);
    }
    // union-400: pitch 10, boxes 12 x 10 x 12.
    const cli::Scene union400 = unionChain(400);
    ASSERT_EQ(union400.steps.size(), 399u);
    EXPECT_TRUE(sameBits(union400.steps[398].b.placement.scale, Vec3f{12.0f, 10.0f, 12.0f}));
    EXPECT_TRUE(sameBits(union400.steps[398].b.placement.position, Vec3f{95.0f, 0.0f, 95.0f}));
    // union-200: m = 15, pitch 13.33...: the scale is rounded to 4 decimals (16).
    EXPECT_TRUE(sameBits(unionChain(200).a.placement.scale, Vec3f{16.0f, 10.0f, 16.0f}));

    // drill-50: m = 8, pitch 25; the slab 200 x 10 x 200, cylinders (5, 50, 5) at y = 0.
    const cli::Scene drill50 = drillChain(50);
    ASSERT_EQ(drill50.steps.size(), 50u);
    EXPECT_TRUE(sameBits(drill50.a.placement.scale, Vec3f{200.0f, 10.0f, 200.0f}));
    EXPECT_EQ(drill50.a.kind, PrimitiveKind::Box);
    EXPECT_TRUE(sameBits(drill50.steps[0].b.placement.position, Vec3f{-87.5f, 0.0f, -87.5f}));
    EXPECT_TRUE(sameBits(drill50.steps[9].b.placement.position, Vec3f{-62.5f, 0.0f, -62.5f}));
    for (const cli::SceneStep& step : drill50.steps) {
        EXPECT_EQ(step.operation, Operation::Difference);
        EXPECT_EQ(step.b.kind, PrimitiveKind::Cylinder);
        EXPECT_TRUE(sameBits(step.b.placement.scale, Vec3f{5.0f, 50.0f, 5.0f}));
    }
}

TEST(MeasuredChains, PipeTeeIsTheReportedModel) {
    const cli::Scene reported = cli::parseScene(R"(
        {"a": {"kind": "cylinder", "pos": [0, 0, 0], "scale": [30, 200, 30]},
         "steps": [{"op": "union", "b": {"kind": "cylinder", "pos": [0, 50, 0], "rot": [0, 0, 90], "scale": [25, 200, 25]}},
                   {"op": "difference", "b": {"kind": "cylinder", "pos": [0, 0, 0], "scale": [20, 220, 20]}},
                   {"op": "difference", "b": {"kind": "cylinder", "pos": [0, 50, 0], "rot": [0, 0, 90], "scale": [17, 220, 17]}}]})");
    expectSameScene(pipeTee(), reported);
}

TEST(RandomChains, CoverEveryFeature) {
    std::size_t mirrored = 0, tiny = 0, flat = 0, turned = 0, optimized = 0, plain = 0;
    std::size_t cylinders = 0, boxes = 0;
    std::size_t operations[5] = {};
    std::size_t lengths[7] = {};
    const Family random[] = {Family::Random};
    for (const GeneratedScene& generated : generateScenes(3, 300, random)) {
        const cli::Scene& scene = generated.scene;
        ASSERT_GE(scene.steps.size(), 1u);
        ASSERT_LE(scene.steps.size(), 6u);
        ++lengths[scene.steps.size()];
        if (scene.sceneYaw != 0.0f || scene.scenePitch != 0.0f) ++turned;
        std::vector<cli::SceneOperand> operands{scene.a};
        for (const cli::SceneStep& step : scene.steps) {
            ++operations[static_cast<int>(step.operation)];
            if (cli::isCleanUpMode(step.operation)) {
                continue;
            }
            (step.optimize ? optimized : plain) += 1;
            operands.push_back(step.b);
        }
        for (const cli::SceneOperand& operand : operands) {
            const Vec3f& s = operand.placement.scale;
            const float smallest = std::min({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            if (s.x * s.y * s.z < 0.0f) ++mirrored;
            if (smallest == 0.0f) ++flat;
            if (smallest > 0.0f && smallest <= 2.0f) ++tiny;
            (operand.kind == PrimitiveKind::Box ? boxes : cylinders) += 1;
        }
    }
    for (int length = 1; length <= 6; ++length) EXPECT_GT(lengths[length], 0u) << length;
    for (std::size_t count : operations) EXPECT_GT(count, 0u);
    EXPECT_GT(mirrored, 0u);
    EXPECT_GT(tiny, 0u);
    EXPECT_GT(flat, 0u);
    EXPECT_GT(turned, 0u);
    EXPECT_GT(optimized, 0u);
    EXPECT_GT(plain, 0u);
    EXPECT_GT(boxes, 0u);
    EXPECT_GT(cylinders, 0u);
}

// An axis-aligned box around an operand as placed in the scene's own frame (no scene rotation).
struct Bounds {
    Vec3f low{1e30f, 1e30f, 1e30f};
    Vec3f high{-1e30f, -1e30f, -1e30f};

    void add(const Vec3f& p) {
        low = Vec3f{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = Vec3f{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    void add(const Bounds& other) {
        add(other.low);
        add(other.high);
    }
    // Overlapping or touching, within a float rounding of the placement.
    bool meets(const Bounds& other) const {
        constexpr float kRounding = 1e-3f;
        return low.x <= other.high.x + kRounding && other.low.x <= high.x + kRounding &&
               low.y <= other.high.y + kRounding && other.low.y <= high.y + kRounding &&
               low.z <= other.high.z + kRounding && other.low.z <= high.z + kRounding;
    }
};

Bounds boundsOf(const cli::SceneOperand& operand) {
    const RenderMesh mesh = operand.kind == PrimitiveKind::Box ? boxTables(100.0f, 100.0f, 100.0f)
                                                               : cylinderTables(100.0f, 100.0f);
    const Matrix4f world = operandWorldMatrix(operand.placement, 0.0f, 0.0f, 0.0f);
    Bounds bounds;
    for (const RenderVertex& v : mesh.vertices) {
        bounds.add(transformPoint(world, Vec3f{v.position[0], v.position[1], v.position[2]}));
    }
    return bounds;
}

// In the built families every object B meets what was built before it: holes lie in their slab,
// stacked parts on the one below, bars against each other. A part placed off by a sign or a
// half-size would stand apart and measure nothing.
TEST(BuiltFamilies, EveryPartMeetsWhatWasBuiltBefore) {
    const Family built[] = {Family::Rows, Family::Drilled, Family::Pockets, Family::Stacked,
                            Family::Models};
    for (const GeneratedScene& generated : generateScenes(5, 250, built)) {
        SCOPED_TRACE(generated.name);
        Bounds sofar = boundsOf(generated.scene.a);
        for (std::size_t i = 0; i < generated.scene.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Bounds b = boundsOf(generated.scene.steps[i].b);
            EXPECT_TRUE(sofar.meets(b));
            sofar.add(b);
        }
    }
}

TEST(SceneSelection, ReadsOptionsAndRefusesBadValues) {
    SceneSelection selection;
    const std::vector<std::string> arguments = {
        "--generate", "4", "--seed=0x10", "--families", "rows,models", "--scene", "pipe-tee"};
    for (std::size_t i = 0; i < arguments.size();) {
        ASSERT_TRUE(readSelectionOption(arguments, i, selection));
    }
    const auto scenes = selectedScenes(selection);
    ASSERT_EQ(scenes.size(), 5u);
    EXPECT_EQ(scenes[0].name, "pipe-tee");
    EXPECT_EQ(scenes[1].name.substr(0, 5), "rows-");
    EXPECT_EQ(scenes[2].name.substr(0, 7), "models-");
    EXPECT_EQ(scenes[3].name.substr(0, 5), "rows-");

    const std::vector<std::vector<std::string>> refused = {
        {"--generate", "many"},          // not a number
        {"--generate", "2000000"},       // beyond the most one command generates
        {"--seed", "0x"},                // no digits
        {"--seed", "-1"},                // negative
        {"--families", "rows,,models"},  // an empty name
        {"--seed"},                      // no value
    };
    for (const auto& bad : refused) {
        SCOPED_TRACE(bad[0] + (bad.size() > 1 ? " " + bad[1] : ""));
        SceneSelection ignored;
        std::size_t i = 0;
        EXPECT_THROW(readSelectionOption(bad, i, ignored), SelectionError);
    }
    SceneSelection unknown;
    unknown.names = {"no-such-scene"};
    EXPECT_THROW(selectedScenes(unknown), SelectionError);
}

}  // namespace
}  // namespace solimbra::scenegen
