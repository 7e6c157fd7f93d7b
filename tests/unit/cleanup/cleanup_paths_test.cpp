// Every clean-up sequence leaves the same mesh on the accelerated and on the reference paths.
#include "mesh/algorithm_paths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "cleanup/cleanup_sequences.h"
#include "cleanup/random_meshes.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::build;
using test::BuiltMesh;
using test::GeometryTest;
using test::MeshRecipe;
using test::outcomeOf;

using CleanupPathsTest = GeometryTest;

struct Sequence {
    const char* name;
    void (*run)(PolygonMesh&, AlgorithmPaths, CleanupPassCounts&);
    // The merging mode's fifteen rounds are not run on the T-junction meshes: where a sliver has
    // vertices within 0.01 on both sides of an edge, every round doubles its triangles (on both
    // paths alike), which would make this test slow. Its passes are compared on those meshes one
    // by one in the other equivalence tests.
    bool onTJunctions;
};

void runDiscontinuity(PolygonMesh& mesh, AlgorithmPaths paths, CleanupPassCounts& counts) {
    CsgWorkspace workspace;
    workspace.meshA = &mesh;
    runDiscontinuityMode(workspace, paths, counts);
}

void runMerging(PolygonMesh& mesh, AlgorithmPaths paths, CleanupPassCounts& counts) {
    CsgWorkspace workspace;
    workspace.meshA = &mesh;
    runMergingMode(workspace, paths, counts);
}

void runSimplify(PolygonMesh& mesh, AlgorithmPaths paths, CleanupPassCounts& counts) {
    simplifyPieces(mesh, paths, counts);
}
void runCleanUp(PolygonMesh& mesh, AlgorithmPaths paths, CleanupPassCounts& counts) {
    cleanUpPieces(mesh, paths, counts);
}

const Sequence kSequences[] = {
    {"discontinuity mode", runDiscontinuity, true},
    {"merging mode", runMerging, false},
    {"simplifyPieces", runSimplify, true},
    {"cleanUpPieces", runCleanUp, true},
};

void expectSameSequence(const Sequence& sequence, const MeshRecipe& recipe) {
    const BuiltMesh fast = build(recipe), plain = build(recipe);
    CleanupPassCounts fastCounts, plainCounts;
    sequence.run(*fast.mesh, AlgorithmPaths::Accelerated, fastCounts);
    sequence.run(*plain.mesh, AlgorithmPaths::Reference, plainCounts);
    // The rounds that the accelerated merging mode skips as repeats of a cycle are counted as run.
    EXPECT_EQ(fastCounts.discontinuityPasses, plainCounts.discontinuityPasses);
    EXPECT_EQ(fastCounts.merges, plainCounts.merges);
    EXPECT_EQ(fastCounts.collinearRemovals, plainCounts.collinearRemovals);
    EXPECT_EQ(fastCounts.compactions, plainCounts.compactions);
    EXPECT_EQ(fastCounts.triangulations, plainCounts.triangulations);
    test::expectSameOutcome(outcomeOf(fast), outcomeOf(plain));
}

TEST_F(CleanupPathsTest, SequencesLeaveTheSameMeshOnBothPaths) {
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        for (uint32_t seed = 1; seed <= 25; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed);
            releaseGeometry();
            std::mt19937 random(seed);
            const MeshRecipe tJunctions = test::randomTJunctions(random);
            if (sequence.onTJunctions) expectSameSequence(sequence, tJunctions);
            expectSameSequence(sequence, test::randomCoplanarPatches(random));
        }
    }
}

}  // namespace
}  // namespace solimbra
