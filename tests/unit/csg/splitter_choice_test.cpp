// The accelerated splitter choice held to the straightforward one: every candidate's tally, the
// choice under several weights, and the flat nodes, on records made to probe its bounds (faces
// coplanar up to rounding, corners at the build tolerance and one ulp around it, ties,
// duplicates).
#include "csg/splitter_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "mesh/algorithm_paths.h"
#include "random_geometry.h"

namespace solimbra {
namespace {

using test::mixedRecords;
using test::Random;

bool allFront(const TriangleArray& records) {
    for (uint32_t c = 0; c < records.size(); ++c) {
        if (tallyCandidateReference(records, c, treeTolerance).front !=
            static_cast<int64_t>(records.size())) {
            return false;
        }
    }
    return true;
}

TEST(SplitterChoice, AcceleratedTalliesAreTheStraightforwardOnes) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Random random(seed);
        const TriangleArray records = mixedRecords(random, 25 + random.below(300));
        std::vector<SideTally> tallies;
        tallyCandidates(records, treeTolerance, tallies);
        ASSERT_EQ(tallies.size(), records.size());
        for (uint32_t c = 0; c < records.size(); ++c) {
            const SideTally expected = tallyCandidateReference(records, c, treeTolerance);
            ASSERT_EQ(tallies[c].front, expected.front) << "candidate " << c;
            ASSERT_EQ(tallies[c].back, expected.back) << "candidate " << c;
            ASSERT_EQ(tallies[c].spanning, expected.spanning) << "candidate " << c;
        }
    }
}

TEST(SplitterChoice, AcceleratedChoiceIsTheStraightforwardOne) {
    struct Weights {
        int split, balance;
    };
    const Weights weights[] = {
        {treeSplitWeight, treeBalanceWeight},  // the build's
        {1, 1},                                // cuts as cheap as imbalance: more ties
        {0, 1},                                // balance alone
        {1, 0},                                // cuts alone: many candidates score 0
        {-1, 1},                               // a negative weight: no lower bounds hold
    };
    for (uint64_t seed = 100; seed < 160; ++seed) {
        Random random(seed);
        const TriangleArray records = mixedRecords(random, 25 + random.below(400));
        const bool flat = allFront(records);
        for (const Weights& w : weights) {
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << ", weights " << w.split << "/" << w.balance);
            const SplitterChoice choice = chooseSplitter(records, w.split, w.balance, treeTolerance,
                                                         AlgorithmPaths::Accelerated);
            EXPECT_EQ(choice.index,
                      chooseSplitterReference(records, w.split, w.balance, treeTolerance));
            EXPECT_EQ(choice.flat, flat);
        }
    }
}

TEST(SplitterChoice, FlatNodesAreThoseWithNoRecordBehindAnother) {
    Random random(7);
    // Sixty triangles of one tilted face, coplanar up to rounding: flat, the first record splits.
    TriangleArray face;
    while (face.size() < 60) {
        const double x = std::floor(random.between(-30, 30)),
                     z = std::floor(random.between(-30, 30));
        const TreeTriangle t = makeTreeTriangle({x, 0.25 * x + 3, z}, {x, 0.25 * x + 3, z + 5},
                                                {x + 4, 0.25 * (x + 4) + 3, z});
        face.push_back(t);
    }
    SplitterChoice choice = chooseSplitter(face, treeSplitWeight, treeBalanceWeight, treeTolerance,
                                           AlgorithmPaths::Accelerated);
    EXPECT_TRUE(choice.flat);
    EXPECT_EQ(choice.index, 0u);
    // A triangle under the face, touching no plane of it: no longer flat.
    face.push_back(makeTreeTriangle({0, -10, 0}, {0, -10, 1}, {1, -10, 0}));
    choice = chooseSplitter(face, treeSplitWeight, treeBalanceWeight, treeTolerance,
                            AlgorithmPaths::Accelerated);
    EXPECT_FALSE(choice.flat);
    EXPECT_EQ(choice.index,
              chooseSplitterReference(face, treeSplitWeight, treeBalanceWeight, treeTolerance));
}

}  // namespace
}  // namespace solimbra
