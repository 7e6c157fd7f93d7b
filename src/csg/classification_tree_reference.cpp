// The straightforward tree build: at every node every candidate scored against every record, the
// records copied to the children. The accelerated build (classification_tree.cpp) must give
// exactly its trees.
#include <vector>

#include "csg/classification_tree.h"
#include "csg/splitter_choice.h"

namespace solimbra {
namespace {

// Moves the chosen record into the node (the last record takes its slot).
void takeSplitter(TreeNode& node, TriangleArray& records, uint32_t chosen) {
    node.triangle = records[chosen];
    records[chosen] = records.back();
    records.pop_back();
}

// Pieces of a cut whose plane is not trustworthy (slivers along the cut) bound nothing the build
// can resolve; they are left out like such triangles of the mesh.
void appendPiece(TriangleArray& list, const TreeTriangle& piece) {
    if (isTrustworthyPlane(piece)) list.push_back(piece);
}

// Sorts the remaining records, in order, by the splitter's plane; a record that crosses it is cut,
// its front pieces going to the front list and then its back pieces to the back list.
void distribute(const TreeTriangle& splitter, const TriangleArray& records, double t,
                TriangleArray& frontList, TriangleArray& backList) {
    for (const TreeTriangle& record : records) {
        switch (classifyTriangle(splitter, record, t)) {
            case BuildSide::Front: frontList.push_back(record); break;
            case BuildSide::Back: backList.push_back(record); break;
            case BuildSide::Spanning: {
                const TriangleSplit split = splitTriangle(record, splitter, t);
                for (int k = 0; k < split.frontCount; ++k) appendPiece(frontList, split.pieces[k]);
                for (int k = 0; k < split.backCount; ++k) {
                    appendPiece(backList, split.pieces[split.frontCount + k]);
                }
                break;
            }
        }
    }
}

}  // namespace

void buildNodeReference(TreeNode& node, TriangleArray& records, int splitWeight, int balanceWeight,
                        double t) {
    // A node waiting for its subtree, with the records that fall into it. The list is worked from
    // its end and a node queues its front child before its back child, so subtrees are built in
    // the order of a depth-first build: the back subtree before the front subtree.
    struct PendingNode {
        TreeNode* node;
        TriangleArray records;
    };
    std::vector<PendingNode> pending;
    pending.push_back({&node, std::move(records)});
    while (!pending.empty()) {
        PendingNode task = std::move(pending.back());
        pending.pop_back();
        TreeNode& current = *task.node;

        // 1. Choose the splitter and take it out of the records.
        takeSplitter(current, task.records,
                     chooseSplitterReference(task.records, splitWeight, balanceWeight, t));
        // 2. Sort the rest to the two sides, cutting what crosses the plane.
        TriangleArray frontList;
        TriangleArray backList;
        distribute(current.triangle, task.records, t, frontList, backList);
        TriangleArray().swap(task.records);
        // 3. Queue the children that have records.
        if (!frontList.empty()) {
            current.front = std::make_unique<TreeNode>();
            pending.push_back({current.front.get(), std::move(frontList)});
        }
        if (!backList.empty()) {
            current.back = std::make_unique<TreeNode>();
            pending.push_back({current.back.get(), std::move(backList)});
        }
    }
}

}  // namespace solimbra
