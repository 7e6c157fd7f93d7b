// The accelerated tree build held to the straightforward one, tree against tree, node by node,
// bit for bit: on random record sets and on the meshes chained operations make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csg/classification_tree.h"
#include "csg_scene.h"
#include "mesh/algorithm_paths.h"
#include "random_geometry.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;
using test::Random;

using TreeBuildEquivalence = GeometryTest;

// The order in which an on-demand tree's nodes are first visited.
enum class VisitOrder { BackFirst, FrontFirst, Shuffled };

// Builds every node of an on-demand tree, visiting them in `order` (Shuffled: a random waiting
// node each time).
void expandWholeTree(const ClassificationTree& tree, VisitOrder order, Random& random) {
    std::vector<const TreeNode*> waiting;
    if (tree.root) waiting.push_back(tree.root.get());
    while (!waiting.empty()) {
        std::size_t pick = waiting.size() - 1;
        if (order == VisitOrder::Shuffled)
            pick = static_cast<std::size_t>(random.below(static_cast<int>(waiting.size())));
        const TreeNode* node = waiting[pick];
        waiting[pick] = waiting.back();
        waiting.pop_back();
        expandNode(tree, *node);
        EXPECT_EQ(node->pendingBuild, 0u);
        const TreeNode* first =
            order == VisitOrder::FrontFirst ? node->back.get() : node->front.get();
        const TreeNode* second =
            order == VisitOrder::FrontFirst ? node->front.get() : node->back.get();
        if (first) waiting.push_back(first);
        if (second) waiting.push_back(second);
    }
}

// The on-demand tree of `mesh`, built whole in every visit order, against the straightforward
// tree.
void expectSameOnDemandTrees(const PolygonMesh& mesh, const ClassificationTree& reference,
                             Random& random) {
    for (const VisitOrder order :
         {VisitOrder::BackFirst, VisitOrder::FrontFirst, VisitOrder::Shuffled}) {
        SCOPED_TRACE(static_cast<int>(order));
        ClassificationTree onDemand;
        buildClassificationTreeOnDemand(onDemand, mesh, {.paths = AlgorithmPaths::Accelerated});
        expandWholeTree(onDemand, order, random);
        std::string difference;
        EXPECT_TRUE(test::sameTree(reference.root.get(), onDemand.root.get(), difference))
            << difference;
    }
}

// A mesh of one triangle per record, corners a, b, c.
PolygonMesh& meshOfRecords(const TriangleArray& records) {
    test::MeshBuilder builder;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TreeTriangle& r = records[i];
        for (const Vec3d& p : {r.a, r.b, r.c}) builder.vertex(p.x, p.y, p.z);
        const int first = static_cast<int>(3 * i);
        builder.polygon({first, first + 1, first + 2});
    }
    return builder.mesh();
}

void expectSameTrees(const PolygonMesh& mesh) {
    ClassificationTree reference, accelerated;
    buildClassificationTree(reference, mesh, {.paths = AlgorithmPaths::Reference});
    buildClassificationTree(accelerated, mesh, {.paths = AlgorithmPaths::Accelerated});
    std::string difference;
    EXPECT_TRUE(test::sameTree(reference.root.get(), accelerated.root.get(), difference))
        << difference;
    Random random(mesh.polygons.size());
    expectSameOnDemandTrees(mesh, reference, random);
}

TEST_F(TreeBuildEquivalence, RandomRecordSetsGiveTheSameTrees) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        Random random(seed);
        const TriangleArray records = test::mixedRecords(random, 50 + random.below(250));
        TreeNode reference, accelerated;
        TriangleArray first = records, second = records;
        buildNodeReference(reference, first, treeSplitWeight, treeBalanceWeight, treeTolerance);
        buildNode(accelerated, second, treeSplitWeight, treeBalanceWeight, treeTolerance,
                  AlgorithmPaths::Accelerated);
        EXPECT_TRUE(second.empty());  // consumed
        std::string difference;
        EXPECT_TRUE(test::sameTree(&reference, &accelerated, difference)) << difference;
    }
}

TEST_F(TreeBuildEquivalence, OnDemandTreesOfRandomRecordSetsMatchWhateverTheVisitOrder) {
    // The records hold ties, distances at the tolerance and one ulp around it, and coplanar
    // groups (mixedRecords); the on-demand build sees its pieces in the order of the visits.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Random random(seed);
        const TriangleArray records = test::mixedRecords(random, 50 + random.below(250));
        const PolygonMesh& mesh = meshOfRecords(records);
        ClassificationTree reference;
        buildClassificationTree(reference, mesh, {.paths = AlgorithmPaths::Reference});
        expectSameOnDemandTrees(mesh, reference, random);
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
    chains.push_back({"drill",
                      test::boxOperand({0, 0, 0}, {0, 0, 0}, {200, 10, 200}),
                      {},
                      Operation::Difference});
    for (int i = 0; i < 9; ++i) {
        chains.back().operands.push_back(
            test::cylinderOperand({-60.0f + 60.0f * static_cast<float>(i % 3), 0,
                                   -60.0f + 60.0f * static_cast<float>(i / 3)},
                                  {0, 0, 0}, {5, 50, 5}));
    }
    // Overlapping boxes united one by one: coplanar faces everywhere.
    chains.push_back(
        {"union", test::boxOperand({0, 0, 0}, {0, 0, 0}, {10, 10, 10}), {}, Operation::Union});
    for (int i = 1; i < 9; ++i) {
        chains.back().operands.push_back(test::boxOperand(
            {8.0f * static_cast<float>(i % 3), 0, 8.0f * static_cast<float>(i / 3)}, {0, 0, 0},
            {10, 10, 10}));
    }
    // Turned cylinders cut from a turned box: planes in general directions.
    chains.push_back({"turned",
                      test::boxOperand({3, -2, 1}, {10, 25, 5}, {80, 60, 70}),
                      {},
                      Operation::Difference});
    for (int i = 0; i < 4; ++i) {
        chains.back().operands.push_back(
            test::cylinderOperand({-20.0f + 13.0f * static_cast<float>(i), 5, 7},
                                  {30.0f * static_cast<float>(i), 15, 60}, {12, 120, 12}));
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
