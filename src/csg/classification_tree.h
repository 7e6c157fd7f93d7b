#pragma once
// The classification tree: a binary space partitioning tree over the faces of one solid.
//
// Every node holds one splitting triangle. Triangles of the solid in front of its plane or lying
// in it go to the front subtree, those behind it to the back subtree, and those that cross it are
// cut and their pieces go to both. With faces that wind outward, a missing front child stands for
// a region outside the solid and a missing back child for a region inside it; clipping
// (clip_mesh.h) sorts the other operand's polygons by exactly this.
//
// A tree without a root (built from a mesh with no usable triangle) stands for an empty solid:
// every point is outside it. A tree releases its nodes and storage itself when it dies or is
// built again.

#include <cstdint>
#include <memory>

#include "csg/csg_context.h"
#include "csg/tree_triangle.h"
#include "mesh/algorithm_paths.h"
#include "mesh/mesh_model.h"

namespace solimbra {

struct TreeNode {
    std::unique_ptr<TreeNode> back;   // null when nothing lies behind the plane (inside)
    std::unique_ptr<TreeNode> front;  // null when nothing lies in front (outside)
    TreeTriangle triangle;            // the splitter, with planePoint and rawNormal set
    // 0 once the node is built (its triangle and children set); otherwise 1 + the index of its
    // task in the tree's deferred build, which builds it on its first visit (expandNode).
    uint32_t pendingBuild = 0;

    TreeNode() = default;
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;
    // Releases the subtrees with a work list, so that no depth of tree exhausts the stack.
    ~TreeNode();
};

// The part of an on-demand build that has not been needed yet (classification_tree.cpp).
class DeferredTreeBuild;
struct DeferredTreeBuildDeleter {
    void operator()(DeferredTreeBuild* build) const;
};

struct ClassificationTree {
    std::unique_ptr<TreeNode> root;  // null for an empty solid
    TriangleArray triangles;         // the build's input; empty once the build has consumed it
    // The subtrees of an on-demand build still to be built; null for a tree built whole.
    std::unique_ptr<DeferredTreeBuild, DeferredTreeBuildDeleter> deferred;
};

// Weights of the splitter choice: a cut costs `splitWeight`, an imbalance of one record between the
// two sides costs `balanceWeight`.
inline constexpr int treeSplitWeight = 3;
inline constexpr int treeBalanceWeight = 1;

// Builds the tree of `mesh`, one triangle per polygon (its corners 0, 1 and 2), in list order.
// Triangles that cannot split space (isTrustworthyPlane) are left out, and so are polygons of
// fewer than three corners; when nothing is left, the tree has no root. The mesh is not changed.
// The context's paths build it; on the accelerated paths its scratch storage, if any, lends the
// build its arrays (the tree must then not outlive the storage).
void buildClassificationTree(ClassificationTree& tree, const PolygonMesh& mesh,
                             const CsgContext& context);

// The same tree as buildClassificationTree, built as it is visited: nodes are built when
// expandNode first reaches them, so a tree that is only descended near one small region (the
// other operand of a Boolean operation) costs only the nodes of that region. A node is built
// from its own records alone, so the order of the visits changes nothing in the tree. On the
// context's reference paths the tree is built whole at once.
void buildClassificationTreeOnDemand(ClassificationTree& tree, const PolygonMesh& mesh,
                                     const CsgContext& context);

// The same two builds from a mesh's face records as face_planes.h makes them (faceRecords, then
// shareFacePlanes with the other operand's): the trees of a Boolean operation.
void buildClassificationTree(ClassificationTree& tree, const std::vector<TreeTriangle>& faces,
                             const CsgContext& context);
void buildClassificationTreeOnDemand(ClassificationTree& tree,
                                     const std::vector<TreeTriangle>& faces,
                                     const CsgContext& context);

// Builds the node of an on-demand build (its splitter and its child pointers) if it is not built
// yet. The tree is logically complete from the start; building a node is filling in what it
// already determines, which is why it is allowed through a const tree. Nodes of a tree built
// whole are left as they are.
void buildPendingNode(const ClassificationTree& tree, const TreeNode& node);
inline void expandNode(const ClassificationTree& tree, const TreeNode& node) {
    if (node.pendingBuild != 0) buildPendingNode(tree, node);
}

// Fills `node` from the non-empty `records`, which it consumes (they are empty afterwards), and
// builds its subtrees: the splitter is the record with the lowest score (splitter_choice.h), the
// rest are sorted or cut by its plane with the tolerance `t`, and the back subtree is built before
// the front subtree. Runs the given paths (mesh/algorithm_paths.h); both build the same tree.
void buildNode(TreeNode& node, TriangleArray& records, int splitWeight, int balanceWeight, double t,
               AlgorithmPaths paths);

// The straightforward build: at every node every candidate scored against every record
// (chooseSplitterReference), the records copied, in order, to the children.
void buildNodeReference(TreeNode& node, TriangleArray& records, int splitWeight, int balanceWeight,
                        double t);

}  // namespace solimbra
