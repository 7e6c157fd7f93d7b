#include "csg/classification_tree.h"

#include <gtest/gtest.h>

#include <vector>

#include "csg/tree_triangle.h"
#include "mesh/mesh_import.h"
#include "render/primitive_tables.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;
using test::MeshBuilder;

using ClassificationTreeBuild = GeometryTest;

// The build's paths; no storage kept between trees.
const CsgContext kContext{.paths = builtInAlgorithmPaths()};

bool sameCorners(const TreeTriangle& t, const MeshPolygon& polygon) {
    const auto& c = polygon.vertices;
    auto same = [](const Vec3d& p, const Vec3d& q) {
        return p.x == q.x && p.y == q.y && p.z == q.z;
    };
    return same(t.a, c[0]->position) && same(t.b, c[1]->position) && same(t.c, c[2]->position);
}

std::vector<const TreeNode*> allNodes(const ClassificationTree& tree) {
    std::vector<const TreeNode*> nodes;
    std::vector<const TreeNode*> pending{tree.root.get()};
    while (!pending.empty()) {
        const TreeNode* node = pending.back();
        pending.pop_back();
        if (!node) continue;
        nodes.push_back(node);
        pending.push_back(node->back.get());
        pending.push_back(node->front.get());
    }
    return nodes;
}

TEST_F(ClassificationTreeBuild, BoxIsABackChainOfFacesWithTheirPartnersInFront) {
    const RenderMesh box = boxTables(100, 100, 100);
    const RenderMeshView view = box.view();
    const PolygonMesh& mesh = *importMesh(view, worldOfMatrix(identityMatrix()));
    ClassificationTree tree;
    buildClassificationTree(tree, mesh, kContext);

    // All twelve candidates score 8 (two in the plane against ten behind): the first wins.
    ASSERT_NE(tree.root, nullptr);
    EXPECT_TRUE(sameCorners(tree.root->triangle, *mesh.polygons[0]));
    const TreeTriangle& root = tree.root->triangle;
    EXPECT_EQ(root.planePoint.x, root.a.x);
    EXPECT_EQ(root.planePoint.y, root.a.y);
    const Vec3d raw = faceNormal(*mesh.polygons[0]);
    EXPECT_EQ(root.rawNormal.x, raw.x);
    EXPECT_EQ(root.rawNormal.z, raw.z);
    // Its coplanar partner alone is the front subtree.
    ASSERT_NE(tree.root->front, nullptr);
    EXPECT_TRUE(sameCorners(tree.root->front->triangle, *mesh.polygons[1]));
    EXPECT_EQ(tree.root->front->front, nullptr);
    EXPECT_EQ(tree.root->front->back, nullptr);
    // The last record took the chosen one's slot, so it heads the remaining ten and is chosen
    // next among equal scores.
    ASSERT_NE(tree.root->back, nullptr);
    EXPECT_TRUE(sameCorners(tree.root->back->triangle, *mesh.polygons[11]));
    EXPECT_TRUE(sameCorners(tree.root->back->front->triangle, *mesh.polygons[10]));

    // The same repeats down the chain: six face nodes, each with its partner as a front leaf.
    int faces = 0;
    for (const TreeNode* node = tree.root.get(); node; node = node->back.get()) {
        ++faces;
        ASSERT_NE(node->front, nullptr);
        EXPECT_EQ(node->front->front, nullptr);
        EXPECT_EQ(node->front->back, nullptr);
    }
    EXPECT_EQ(faces, 6);
    EXPECT_TRUE(tree.triangles.empty());  // consumed by the build
}

TEST_F(ClassificationTreeBuild, OnePolygonGivesALeafRootFromItsFirstThreeCorners) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(10, 0, 0);
    b.vertex(10, 10, 0);
    b.vertex(0, 10, 3);  // off the plane of the first three: ignored
    const MeshPolygon* quad = b.polygon({0, 1, 2, 3});
    ClassificationTree tree;
    buildClassificationTree(tree, b.mesh(), kContext);
    ASSERT_NE(tree.root, nullptr);
    EXPECT_TRUE(sameCorners(tree.root->triangle, *quad));
    EXPECT_EQ(tree.root->triangle.normal.z, 1.0);
    EXPECT_EQ(tree.root->front, nullptr);
    EXPECT_EQ(tree.root->back, nullptr);
}

TEST_F(ClassificationTreeBuild, TrianglesInThePlaneWithinTheToleranceGoToTheFront) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(10, 0, 0);
    b.vertex(0, 10, 0);
    b.vertex(20, 0, 0.9 * treeTolerance);   // within the tolerance above the plane z = 0
    b.vertex(30, 0, -0.9 * treeTolerance);  // within it below
    b.vertex(20, 10, 0);
    b.vertex(20, 0, -5);
    b.polygon({0, 1, 2});
    b.polygon({3, 4, 5});  // lies in the plane: front
    b.polygon({3, 5, 6});  // touches the plane from behind: back
    // The second and third polygons cannot win: the first scores 1 (two front, one back).
    ClassificationTree tree;
    buildClassificationTree(tree, b.mesh(), kContext);
    ASSERT_NE(tree.root, nullptr);
    EXPECT_TRUE(sameCorners(tree.root->triangle, *b.mesh().polygons[0]));
    ASSERT_NE(tree.root->front, nullptr);
    EXPECT_TRUE(sameCorners(tree.root->front->triangle, *b.mesh().polygons[1]));
    ASSERT_NE(tree.root->back, nullptr);
    EXPECT_TRUE(sameCorners(tree.root->back->triangle, *b.mesh().polygons[2]));
}

TEST_F(ClassificationTreeBuild, PolygonsThatCannotSplitSpaceAreLeftOut) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(100, 0, 0);
    b.vertex(200, 0, 0);
    b.vertex(50, 0.5 * treeTolerance, 0);
    b.polygon({0, 1, 2});  // collinear
    b.polygon({0, 1});     // two corners
    b.polygon({0, 1, 3});  // needle: its third corner half the tolerance off the long edge
    ClassificationTree tree;
    buildClassificationTree(tree, b.mesh(), kContext);
    EXPECT_EQ(tree.root, nullptr) << "nothing usable: the tree stands for an empty solid";

    // Among the faces of a box, the needle is simply absent.
    const RenderMesh box = boxTables(100, 100, 100);
    const RenderMeshView view = box.view();
    PolygonMesh& mesh = *importMesh(view, worldOfMatrix(identityMatrix()));
    mesh.polygons.insert(mesh.polygons.begin(), b.mesh().polygons[2]);
    buildClassificationTree(tree, mesh, kContext);
    const std::vector<const TreeNode*> nodes = allNodes(tree);
    EXPECT_EQ(nodes.size(), 12u);
    for (const TreeNode* node : nodes) {
        EXPECT_FALSE(sameCorners(node->triangle, *b.mesh().polygons[2]));
    }
}

TEST_F(ClassificationTreeBuild, MeshWithoutPolygonsHasNoRoot) {
    MeshBuilder b;
    b.vertex(1, 2, 3);
    ClassificationTree tree;
    buildClassificationTree(tree, b.mesh(), kContext);
    EXPECT_EQ(tree.root, nullptr);
    EXPECT_TRUE(tree.triangles.empty());
}

TEST(ClassificationTreeNodes, DeepTreesAreReleasedWithoutRecursion) {
    // A chain far deeper than a recursive release could descend on a small thread stack.
    ClassificationTree tree;
    tree.root = std::make_unique<TreeNode>();
    TreeNode* last = tree.root.get();
    for (int i = 0; i < 200000; ++i) {
        auto& child = (i % 2 == 0) ? last->front : last->back;
        child = std::make_unique<TreeNode>();
        last = child.get();
    }
    tree = ClassificationTree();
    EXPECT_EQ(tree.root, nullptr);
}

}  // namespace
}  // namespace solimbra
