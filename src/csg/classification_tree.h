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
// every point is outside it.

#include <memory>

#include "csg/tree_triangle.h"
#include "csg/triangle_array.h"
#include "mesh/mesh_model.h"

namespace solimbra {

struct TreeNode {
    std::unique_ptr<TreeNode> back;   // null when nothing lies behind the plane (inside)
    std::unique_ptr<TreeNode> front;  // null when nothing lies in front (outside)
    TreeTriangle triangle;            // the splitter, with planePoint and rawNormal set

    TreeNode() = default;
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;
    // Releases the subtrees with a work list, so that no depth of tree exhausts the stack.
    ~TreeNode();
};

struct ClassificationTree {
    std::unique_ptr<TreeNode> root;  // null for an empty solid
    TriangleArray triangles;         // the build's input; empty once the build has consumed it
};

// Weights of the splitter choice: a cut costs `splitWeight`, an imbalance of one record between the
// two sides costs `balanceWeight`.
inline constexpr int treeSplitWeight = 3;
inline constexpr int treeBalanceWeight = 1;

// Builds the tree of `mesh`, one triangle per polygon (its corners 0, 1 and 2), in list order.
// Triangles that cannot split space (isTrustworthyPlane) are left out, and so are polygons of
// fewer than three corners; when nothing is left, the tree has no root. The mesh is not changed.
void buildClassificationTree(ClassificationTree& tree, const PolygonMesh& mesh);

// Fills `node` from the non-empty `records`, which it consumes (they are empty afterwards), and
// builds its subtrees: the splitter is the record with the lowest score (splitter_choice.h), the
// rest are sorted or cut by its plane with the tolerance `t`, and the back subtree is built before
// the front subtree. Runs the selected paths (csg_paths.h); both build the same tree.
void buildNode(TreeNode& node, TriangleArray& records, int splitWeight, int balanceWeight,
               double t);

// The straightforward build: at every node every candidate scored against every record
// (chooseSplitterReference), the records copied, in order, to the children.
void buildNodeReference(TreeNode& node, TriangleArray& records, int splitWeight,
                        int balanceWeight, double t);

// Releases every node and the triangle storage; the tree is empty afterwards.
void destroyClassificationTree(ClassificationTree& tree);

}  // namespace solimbra
