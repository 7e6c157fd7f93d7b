// Tests of the comparison of one chain: how an error is measured, and that both runs of a chain
// line up step by step, also when solimbra-cli refuses the scene part of the way.
#include "chain_comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cli/scene_parser.h"
#include "isolated_comparison.h"

namespace solimbra::reference {
namespace {

// Covers the three ways an error is scaled: by the exact volume, by the larger operand when the
// exact result is empty, and the 0-or-infinity answer when neither has a volume.
TEST(ChainComparison, RelativeVolumeError) {
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* why;
        double volume, exact, operandVolume, error;
    } const cases[] = {
        {"relative to the exact volume", 101.0, 100.0, 1000.0, 0.01},
        {"too small counts as much as too large", 99.0, 100.0, 1000.0, 0.01},
        {"an empty exact result: relative to the larger operand", 5.0, 0.0, 1000.0, 0.005},
        {"empty and empty: right", 0.0, 0.0, 1000.0, 0.0},
        {"no operand volume and no result: right", 0.0, 0.0, 0.0, 0.0},
        {"no operand volume but a result: infinitely wrong", 1e-9, 0.0, 0.0, infinity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Allows for the last-bit rounding of quotients such as 1/100, while infinity still
        // matches only infinity.
        EXPECT_DOUBLE_EQ(relativeVolumeError(c.volume, c.exact, c.operandVolume), c.error);
    }
}

// The cases lie on both sides of the flat bound by mean thickness 2|V|/S: 2 * 0.005 / 1000 = 1e-5
// is dropped, 2 * 0.1 / 1000 = 2e-4 is kept. The negative volumes check that the bound looks at
// the magnitude while the result keeps its sign.
TEST(ChainComparison, SolidVolume) {
    struct Case {
        const char* why;
        double volume, area, solid;
    } const cases[] = {
        {"a solid keeps its volume", 1000.0, 600.0, 1000.0},
        {"a mirrored or inside-out result keeps its sign", -1000.0, 600.0, -1000.0},
        {"a sliver 1e-5 thick (2V/S) encloses nothing", 0.005, 1000.0, 0.0},
        {"a sliver 1e-5 thick, inside out, encloses nothing", -0.005, 1000.0, 0.0},
        {"a slab 2e-4 thick is a solid", 0.1, 1000.0, 0.1},
        {"no surface, no volume", 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Exact equality is right here, as the function returns either its argument unchanged or a
        // literal zero.
        EXPECT_EQ(solidVolume(c.volume, c.area), c.solid);
    }
}

// Both ways to run a chain: in this process, and in watched child processes.
struct Runner {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; each fixes the
    // algorithm paths itself, so both runners share one signature.
    ChainComparison (*run)(const std::string&, const cli::Scene&);
};
const Runner kRunners[] = {
    {"in process",
     [](const std::string& name, const cli::Scene& scene) {
         return compareChain(name, scene, builtInAlgorithmPaths());
     }},
    {"in child processes",
     [](const std::string& name, const cli::Scene& scene) {
         return compareChainIsolated(name, scene, builtInAlgorithmPaths(), 60.0);
     }},
};

// The second operation leaves the volume alone, so both steps expect the same number. 750000 is a
// cube of side 100 less a 50 by 50 hole right through it: 1000000 - 50 * 50 * 100. The cutter's
// 200 makes it stick out at both ends.
TEST(ChainComparison, StepsLineUpWithTheReference) {
    const cli::Scene scene = cli::parseScene(R"(
        {"a": {"kind": "box"},
         "steps": [{"op": "difference", "b": {"kind": "box", "scale": [50, 200, 50]}},
                   {"op": "discontinuity"}]})");
    for (const Runner& runner : kRunners) {
        SCOPED_TRACE(runner.name);
        const ChainComparison chain = runner.run("hole", scene);
        EXPECT_EQ(chain.name, "hole");
        EXPECT_FALSE(chain.refusal.has_value());
        // Must stop the test on a mismatch, since steps[1] is read below.
        ASSERT_EQ(chain.steps.size(), 2u);
        for (const StepComparison& step : chain.steps) {
            SCOPED_TRACE(step.step);
            EXPECT_TRUE(step.reference.computed);
            // These sizes and volumes are exactly representable in floating point, so the test can
            // ask for equality and an error of exactly 0.
            EXPECT_EQ(step.reference.volume, 750000.0);
            EXPECT_EQ(step.ours.volume, 750000.0);
            EXPECT_EQ(step.error, 0.0);
            EXPECT_TRUE(step.ours.closed);
            EXPECT_FALSE(step.wrong);
        }
        EXPECT_EQ(chain.steps[1].operation, Operation::Discontinuity);
        EXPECT_FALSE(chain.firstWrong.has_value());
    }
}

// The second operand reaches past 3.4e38 in x, beyond the largest float (about 3.403e38), so the
// scene parses but is refused when it runs. The first step must still be there, with its reference
// computed and its verdict given.
TEST(ChainComparison, RefusedSceneKeepsTheStepsBefore) {
    const cli::Scene scene = cli::parseScene(R"(
        {"a": {"kind": "box"},
         "steps": [{"op": "difference", "b": {"kind": "box", "scale": [50, 200, 50]}},
                   {"op": "union", "b": {"kind": "box", "pos": [3.4e38, 0, 0], "scale": [1e38, 100, 100]}}]})");
    for (const Runner& runner : kRunners) {
        SCOPED_TRACE(runner.name);
        const ChainComparison chain = runner.run("overflow", scene);
        ASSERT_TRUE(chain.refusal.has_value());
        // The message has to name the operand at fault, counted from 0, not merely report a
        // refusal.
        EXPECT_NE(chain.refusal->find("steps[1].b"), std::string::npos) << *chain.refusal;
        // One entry, not two: a refused step is not recorded as a failure, unlike one whose
        // computation did not finish.
        ASSERT_EQ(chain.steps.size(), 1u);
        EXPECT_TRUE(chain.steps[0].reference.computed);
        EXPECT_FALSE(chain.steps[0].wrong);
    }
}

// A frame cut flush from a plate in a turned scene: placed in single precision, the flush top
// and bottom faces lay a few 1e-6 apart, and the exact result kept the films between them
// (2.5e-6 of the volume). Placed as import places them now, they are flush, and ours and the
// exact result agree where ours was computed to the last digits.
TEST(ChainComparison, FlushFacesComeOutExact) {
    const cli::Scene scene = cli::parseScene(R"(
        {"a": {"kind": "box", "scale": [45.5, 5, 134.5]}, "sceneYaw": 91.98, "scenePitch": 152.46,
         "steps": [{"op": "difference", "optimize": true, "b": {"kind": "box", "scale": [37.5, 5, 126.5]}}]})");
    for (const Runner& runner : kRunners) {
        SCOPED_TRACE(runner.name);
        const ChainComparison chain = runner.run("frame", scene);
        ASSERT_EQ(chain.steps.size(), 1u);
        const StepComparison& step = chain.steps[0];
        EXPECT_TRUE(step.ours.closed);
        EXPECT_NEAR(step.reference.volume, 6880.0, 1e-11 * 6880.0);
        EXPECT_LT(step.computedError, 1e-12);
        EXPECT_LE(step.error, kRightVolumeError);
        EXPECT_FALSE(step.wrong);
    }
}

// What rounding can and cannot explain, on steps put together by hand: only a closed step beyond
// 1e-6 that is within 1e-6 before our result is rounded to float.
TEST(ChainComparison, OnlyAClosedStepRightBeforeRoundingIsExplained) {
    struct Case {
        const char* why;
        bool closed;
        double volume;          // ours as --stats measures it; the exact volume is 1000
        double computedVolume;  // ours where it was computed
        bool explained;
    } const cases[] = {
        {"right: nothing to explain", true, 1000.0, 1000.0, false},
        {"beyond 1e-6 rounded to float only", true, 1000.01, 1000.0, true},
        {"beyond 1e-6 where it was computed too: wrong", true, 1000.01, 1000.01, false},
        {"not closed: wrong however close", false, 1000.0, 1000.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ChainComparison chain;
        chain.scene.steps.resize(1);
        StepComparison ours;
        ours.ours.volume = c.volume;
        ours.ours.surfaceArea = 600.0;
        ours.ours.closed = c.closed;
        ours.oursComputed = {0, c.computedVolume, 600.0};
        chain.addOurs(ours);
        ReferenceStep exact;
        exact.computed = true;
        exact.volume = 1000.0;
        exact.operandVolume = 1000.0;
        chain.addReference(exact);
        EXPECT_EQ(chain.steps[0].explainedByRounding(), c.explained);
    }
}

}  // namespace
}  // namespace solimbra::reference
