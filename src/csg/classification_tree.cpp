#include "csg/classification_tree.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace solimbra {
namespace {

// The record whose plane cuts the fewest records and divides the rest most evenly: the score is
// the cuts times `splitWeight` plus `balanceWeight` times the surplus of one side over the other.
// A candidate replaces the best only with a strictly smaller score, so the earliest record wins a
// tie.
uint32_t chooseSplitter(const TriangleArray& records, int splitWeight, int balanceWeight,
                        double t) {
    uint32_t chosen = 0;
    int64_t bestScore = std::numeric_limits<int32_t>::max();
    for (uint32_t candidate = 0; candidate < records.count; ++candidate) {
        int64_t splits = 0;
        int64_t balance = 0;
        for (uint32_t other = 0; other < records.count; ++other) {
            switch (classifyTriangle(records.items[candidate], records.items[other], t)) {
                case BuildSide::Front: ++balance; break;
                case BuildSide::Back: --balance; break;
                case BuildSide::Spanning: ++splits; break;
            }
        }
        const int64_t imbalance = balance < 0 ? -balance : balance;
        const int64_t score = splits * splitWeight + balanceWeight * imbalance;
        if (score < bestScore) {
            bestScore = score;
            chosen = candidate;
        }
    }
    return chosen;
}

// Moves the chosen record into the node (the last record takes its slot) and readies it for
// cutting edges: planePoint = a, rawNormal = (b - a) x (c - a).
void takeSplitter(TreeNode& node, TriangleArray& records, uint32_t chosen) {
    node.triangle = records.items[chosen];
    records.items[chosen] = records.items[records.count - 1];
    --records.count;
    TreeTriangle& splitter = node.triangle;
    splitter.planePoint = splitter.a;
    splitter.rawNormal = cross(subtract(splitter.b, splitter.a), subtract(splitter.c, splitter.a));
}

// Pieces of a cut whose plane is not trustworthy (slivers along the cut) bound nothing the build
// can resolve; they are left out like such triangles of the mesh.
void appendPiece(TriangleArray& list, const TreeTriangle& piece) {
    if (isTrustworthyPlane(piece)) appendTriangle(list, piece);
}

// Sorts the remaining records, in order, by the splitter's plane; a record that crosses it is cut,
// its front pieces going to the front list and then its back pieces to the back list.
void distribute(const TreeTriangle& splitter, const TriangleArray& records, double t,
                TriangleArray& frontList, TriangleArray& backList) {
    for (uint32_t i = 0; i < records.count; ++i) {
        const TreeTriangle& record = records.items[i];
        switch (classifyTriangle(splitter, record, t)) {
            case BuildSide::Front: appendTriangle(frontList, record); break;
            case BuildSide::Back: appendTriangle(backList, record); break;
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

TreeNode::~TreeNode() {
    std::vector<std::unique_ptr<TreeNode>> pending;
    if (back) pending.push_back(std::move(back));
    if (front) pending.push_back(std::move(front));
    while (!pending.empty()) {
        std::unique_ptr<TreeNode> node = std::move(pending.back());
        pending.pop_back();
        if (node->back) pending.push_back(std::move(node->back));
        if (node->front) pending.push_back(std::move(node->front));
        // `node` dies here without children.
    }
}

void buildNode(TreeNode& node, TriangleArray& records, int splitWeight, int balanceWeight,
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
                     chooseSplitter(task.records, splitWeight, balanceWeight, t));
        // 2. Sort the rest to the two sides, cutting what crosses the plane.
        TriangleArray frontList;
        TriangleArray backList;
        distribute(current.triangle, task.records, t, frontList, backList);
        releaseTriangles(task.records);
        // 3. Queue the children that have records.
        if (frontList.count > 0) {
            current.front = std::make_unique<TreeNode>();
            pending.push_back({current.front.get(), std::move(frontList)});
        }
        if (backList.count > 0) {
            current.back = std::make_unique<TreeNode>();
            pending.push_back({current.back.get(), std::move(backList)});
        }
    }
}

void buildClassificationTree(ClassificationTree& tree, const PolygonMesh& mesh) {
    destroyClassificationTree(tree);
    for (const MeshPolygon* polygon : mesh.polygons) {
        const auto& corners = polygon->vertices;
        if (corners.size() < 3) continue;
        const TreeTriangle triangle = makeTreeTriangle(corners[0]->position, corners[1]->position,
                                                       corners[2]->position);
        if (isTrustworthyPlane(triangle)) appendTriangle(tree.triangles, triangle);
    }
    if (tree.triangles.count == 0) return;
    tree.root = std::make_unique<TreeNode>();
    buildNode(*tree.root, tree.triangles, treeSplitWeight, treeBalanceWeight, treeTolerance);
}

void destroyClassificationTree(ClassificationTree& tree) {
    tree.root.reset();
    releaseTriangles(tree.triangles);
}

}  // namespace solimbra
