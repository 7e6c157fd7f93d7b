// The accelerated polygon merging against the reference pass, on random coplanar patches and on
// the closed T-junction meshes, with the tolerances of the candidate search at stake.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "mesh/algorithm_paths.h"
#include "cleanup/discontinuity_removal.h"
#include "cleanup/polygon_merging.h"
#include "cleanup/random_meshes.h"
#include "cleanup/triangulation.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::build;
using test::BuiltMesh;
using test::expectSameOutcome;
using test::GeometryTest;
using test::MeshRecipe;
using test::outcomeOf;

using MergingEquivalence = GeometryTest;

constexpr uint32_t kSeeds = 300;

// Merges one build with each path and compares; returns how many polygons the merge removed.
std::size_t expectSameMerge(const BuiltMesh& fast, const BuiltMesh& plain) {
    const std::size_t before = fast.mesh->polygons.size();
    EXPECT_EQ(mergePolygons(*fast.mesh, AlgorithmPaths::Accelerated), 0);
    EXPECT_EQ(mergePolygonsReference(*plain.mesh), 0);
    expectSameOutcome(outcomeOf(fast), outcomeOf(plain));
    return before - fast.mesh->polygons.size();
}

TEST_F(MergingEquivalence, JoinsWhatTheReferenceJoinsOnCoplanarPatches) {
    std::size_t joined = 0;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        releaseGeometry();
        std::mt19937 random(seed);
        const MeshRecipe recipe = test::randomCoplanarPatches(random);
        joined += expectSameMerge(build(recipe), build(recipe));
    }
    EXPECT_GT(joined, 1000u);  // the patches do merge
}

// The T-junction meshes after the discontinuity fixed point and triangulation, as the merging
// mode hands them over: many candidates that share edges by position but not by record.
TEST_F(MergingEquivalence, JoinsWhatTheReferenceJoinsOnClosedTJunctions) {
    for (uint32_t seed = 1; seed <= kSeeds / 3; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        releaseGeometry();
        std::mt19937 random(seed);
        const MeshRecipe recipe = test::randomTJunctions(random);
        const BuiltMesh fast = build(recipe), plain = build(recipe);
        for (const BuiltMesh* built : {&fast, &plain}) {
            removeDiscontinuitiesToFixedPoint(*built->mesh, AlgorithmPaths::Accelerated);
            triangulatePolygons(*built->mesh);
        }
        expectSameMerge(fast, plain);
    }
}

}  // namespace
}  // namespace solimbra
