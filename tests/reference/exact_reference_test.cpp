#include <gtest/gtest.h>
#include "cli/scene_parser.h"
#include "exact_reference.h"
namespace solimbra::reference {
namespace {
std::vector<ReferenceStep> run(const std::string& text) {
    std::vector<ReferenceStep> steps;
    runReferenceChain(cli::parseScene(text), [&](const ReferenceStep& s) { steps.push_back(s); });
    return steps;
}
TEST(ExactReference, Smoke) {
    const auto steps = run(R"({"a": {"kind": "box", "pos": [5.59, 13.02, 41.12], "rot": [78.16, -106.11, -109.75], "scale": [73.2, 69.31, 28.63]},
     "steps": [{"op": "intersection", "b": {"kind": "cylinder", "pos": [50.16, -32.69, -12.34],
                "rot": [82.4, 153.95, 44.74], "scale": [102.93, 117.64, 54.36]}}]})");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(steps[0].computed) << steps[0].reason;
    printf("%.6f %zu %zu %.6f %.3f ms\n", steps[0].volume, steps[0].vertices, steps[0].triangles, steps[0].roundedVolume, steps[0].milliseconds);
}
}
}
