// The accelerated tree build held to the straightforward one, tree against tree, node by node,
// bit for bit: on random record sets and on the meshes chained operations make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csg/classification_tree.h"
#include "csg/csg_paths.h"
#include "csg_scene.h"
#include "random_geometry.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;
using test::Random;

using TreeBuildEquivalence = GeometryTest;

void expectSameTrees(const PolygonMesh& mesh) {
    ClassificationTree reference, accelerated;
    {
        const ScopedCsgPaths paths(CsgPaths::Reference);
        buildClassificationTree(reference, mesh);
    }
    {
        const ScopedCsgPaths paths(CsgPaths::Accelerated);
        buildClassificationTree(accelerated, mesh);
    }
    std::string difference;
    EXPECT_TRUE(test::sameTree(reference.root.get(), accelerated.root.get(), difference))
        << difference;
    destroyClassificationTree(reference);
    destroyClassificationTree(accelerated);
}

TEST_F(TreeBuildEquivalence, RandomRecordSetsGiveTheSameTrees) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        Random random(seed);
        const TriangleArray records = test::mixedRecords(random, 50 + random.below(250));
        TreeNode reference, accelerated;
        TriangleArray first = test::copyRecords(records), second = test::copyRecords(records);
        buildNodeReference(reference, first, treeSplitWeight, treeBalanceWeight, treeTolerance);
        {
            const ScopedCsgPaths paths(CsgPaths::Accelerated);
            buildNode(accelerated, second, treeSplitWeight, treeBalanceWeight, treeTolerance);
        }
        EXPECT_EQ(second.count, 0u);  // consumed
        std::string difference;
        EXPECT_TRUE(test::sameTree(&reference, &accelerated, difference)) << difference;
    }
}

TEST_F(TreeBuildEquivalence, ChainedResultsGiveTheSameTrees) {
    // Each chain's operands in turn; every intermediate result's tree is compared.
    struct Chain {
        const char* name;
        test::SceneOperand start;
        std::vector<test::SceneOperand> operands;
        Operation operation;
    };
    std::vector<Chain> chains;
    // A slab drilled by a grid of cylinders: faces of many triangles, walls in nine directions.
    chains.push_back({"drill", test::boxOperand({0, 0, 0}, {0, 0, 0}, {200, 10, 200}), {},
                      Operation::Difference});
    for (int i = 0; i < 9; ++i) {
        chains.back().operands.push_back(test::cylinderOperand(
            {-60.0f + 60.0f * static_cast<float>(i % 3), 0, -60.0f + 60.0f * static_cast<float>(i / 3)},
            {0, 0, 0}, {5, 50, 5}));
    }
    // Overlapping boxes united one by one: coplanar faces everywhere.
    chains.push_back({"union", test::boxOperand({0, 0, 0}, {0, 0, 0}, {10, 10, 10}), {},
                      Operation::Union});
    for (int i = 1; i < 9; ++i) {
        chains.back().operands.push_back(test::boxOperand(
            {8.0f * static_cast<float>(i % 3), 0, 8.0f * static_cast<float>(i / 3)}, {0, 0, 0}, {10, 10, 10}));
    }
    // Turned cylinders cut from a turned box: planes in general directions.
    chains.push_back({"turned", test::boxOperand({3, -2, 1}, {10, 25, 5}, {80, 60, 70}), {},
                      Operation::Difference});
    for (int i = 0; i < 4; ++i) {
        chains.back().operands.push_back(test::cylinderOperand(
            {-20.0f + 13.0f * static_cast<float>(i), 5, 7}, {30.0f * static_cast<float>(i), 15, 60},
            {12, 120, 12}));
    }
    for (const Chain& chain : chains) {
        SCOPED_TRACE(chain.name);
        test::SceneOperand a = chain.start;
        CsgWorkspace workspace;
        for (const test::SceneOperand& b : chain.operands) {
            const auto result = test::computeScene(workspace, a, b, chain.operation, false);
            ASSERT_TRUE(result.has_value());
            expectSameTrees(*workspace.result);
            a.mesh = *result;
        }
    }
}

}  // namespace
}  // namespace solimbra
