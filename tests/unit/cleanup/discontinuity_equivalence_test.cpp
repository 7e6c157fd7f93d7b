// The accelerated discontinuity removal against the reference scan, on random meshes built for the
// places where a grid search could part from a scan of the whole list.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "cleanup/discontinuity_removal.h"
#include "cleanup/random_meshes.h"
#include "mesh/algorithm_paths.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::build;
using test::BuiltMesh;
using test::expectSameOutcome;
using test::GeometryTest;
using test::MeshRecipe;
using test::outcomeOf;

using DiscontinuityEquivalence = GeometryTest;

constexpr uint32_t kSeeds = 100;

TEST_F(DiscontinuityEquivalence, OnePassInsertsWhatTheScanInserts) {
    int insertedInAll = 0;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        releaseGeometry();
        std::mt19937 random(seed);
        const MeshRecipe recipe = test::randomTJunctions(random);
        const BuiltMesh fast = build(recipe), plain = build(recipe);
        const int inserted = removeDiscontinuities(*fast.mesh, AlgorithmPaths::Accelerated);
        EXPECT_EQ(inserted, removeDiscontinuitiesReference(*plain.mesh));
        expectSameOutcome(outcomeOf(fast), outcomeOf(plain));
        insertedInAll += inserted;
    }
    EXPECT_GT(insertedInAll, 1000);  // the meshes do have discontinuities
}

// The fixed point tests again only the edges split in the pass before: it must end where the
// repeated full passes end, after as many passes.
TEST_F(DiscontinuityEquivalence, FixedPointEndsWhereRepeatedScansEnd) {
    int longest = 0;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        releaseGeometry();
        std::mt19937 random(seed);
        const MeshRecipe recipe = test::randomTJunctions(random);
        const BuiltMesh fast = build(recipe), plain = build(recipe);
        const int passes =
            removeDiscontinuitiesToFixedPoint(*fast.mesh, AlgorithmPaths::Accelerated);
        int plainPasses = 0;
        do {
            ++plainPasses;
        } while (removeDiscontinuitiesReference(*plain.mesh) > 0);
        EXPECT_EQ(passes, plainPasses);
        expectSameOutcome(outcomeOf(fast), outcomeOf(plain));
        longest = std::max(longest, passes);
    }
    EXPECT_GE(longest, 3);  // some edges carry several vertices
}

}  // namespace
}  // namespace solimbra
