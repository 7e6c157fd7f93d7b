#include "csg/clip_mesh.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "csg/split_polygon.h"
#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

struct ClipFlags {
    bool excludeCoplanar;
    bool keepOutside;
};

// Cuts made to one polygon of the mesh and its pieces, and fragments of it kept.
struct ClipCounters {
    int splitCount = 0;
    int keptCount = 0;
};

// A fragment on its way down the tree: the node to test next (null at a leaf) and the last node
// it passed, whose plane decides a fragment that is still coplanar at the leaf.
struct Fragment {
    MeshPolygon* polygon;
    const TreeNode* lastNode;
    const TreeNode* node;
};

bool hasFinitePositions(const MeshPolygon& polygon) {
    for (const MeshVertex* corner : polygon.vertices) {
        const Vec3d& p = corner->position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    }
    return true;
}

bool facesSameWay(const MeshPolygon& polygon, const TreeTriangle& node) {
    return nearlyEqual(newellNormal(polygon), node.normal, facingTolerance);
}

// The side a fragment lying in the node's plane continues on.
bool coplanarGoesFront(const MeshPolygon& polygon, const TreeTriangle& node, ClipFlags flags) {
    return !flags.excludeCoplanar && facesSameWay(polygon, node);
}

// Whether a fragment that reached a leaf is kept. Below the last node it is classified once more
// by that node's plane; a tree without nodes is an empty solid, so everything is outside it.
bool keptAtLeaf(const MeshPolygon& polygon, const TreeNode* lastNode, ClipFlags flags) {
    const PolygonSide side =
        lastNode ? classifyPolygon(lastNode->triangle, polygon) : PolygonSide::Front;
    switch (side) {
        case PolygonSide::Front: return flags.keepOutside;
        case PolygonSide::Back: return !flags.keepOutside;
        case PolygonSide::Coplanar: return !flags.excludeCoplanar;
        case PolygonSide::Spanning: return false;
    }
    return false;
}

// Sends one polygon of the mesh down the tree. A cut sends the front piece on first and leaves the
// back piece on a work list, so fragments reach the leaves depth first, front before back, and no
// depth of tree exhausts the stack.
void clipPolygon(MeshPolygon* polygon, const TreeNode* root, ClipFlags flags,
                 ClipCounters& counters, std::vector<MeshPolygon*>& keptList,
                 std::vector<MeshVertex*>& vertices) {
    // Receive the pieces of a cut; they become records only when a cut happens.
    MeshPolygon frontScratch;
    MeshPolygon backScratch;
    std::vector<Fragment> pending{{polygon, root, root}};
    while (!pending.empty()) {
        Fragment f = pending.back();
        pending.pop_back();
        while (f.node) {
            const TreeNode& node = *f.node;
            const PolygonSide side =
                splitPolygon(*f.polygon, node.triangle, frontScratch, backScratch, vertices);
            f.lastNode = f.node;
            switch (side) {
                case PolygonSide::Front: f.node = node.front.get(); break;
                case PolygonSide::Back: f.node = node.back.get(); break;
                case PolygonSide::Coplanar:
                    f.node = coplanarGoesFront(*f.polygon, node.triangle, flags) ? node.front.get()
                                                                                 : node.back.get();
                    break;
                case PolygonSide::Spanning: {
                    ++counters.splitCount;
                    MeshPolygon* frontPiece = newPolygon();
                    MeshPolygon* backPiece = newPolygon();
                    *frontPiece = std::move(frontScratch);
                    *backPiece = std::move(backScratch);
                    pending.push_back({backPiece, &node, node.back.get()});
                    f.polygon = frontPiece;
                    f.node = node.front.get();
                    break;
                }
            }
        }
        if (keptAtLeaf(*f.polygon, f.lastNode, flags)) {
            keptList.push_back(f.polygon);
            ++counters.keptCount;
        }
    }
}

// Takes the last `count` fragments off the kept list, with the references of their corners.
void removeKeptFragments(std::vector<MeshPolygon*>& keptList, int count) {
    for (int i = 0; i < count; ++i) {
        for (MeshVertex* corner : keptList.back()->vertices) --corner->refCount;
        keptList.pop_back();
    }
}

}  // namespace

void clipMesh(PolygonMesh& mesh, const ClassificationTree& tree, bool excludeCoplanar,
              bool keepOutside) {
    const ClipFlags flags{excludeCoplanar, keepOutside};
    std::vector<MeshPolygon*> keptList;
    for (MeshPolygon* polygon : mesh.polygons) {
        if (!hasFinitePositions(*polygon)) continue;
        ClipCounters counters;
        clipPolygon(polygon, tree.root.get(), flags, counters, keptList, mesh.vertices);
        // Every fragment kept: the polygon returns whole instead of its fragments.
        if (counters.keptCount == counters.splitCount + 1) {
            removeKeptFragments(keptList, counters.keptCount);
            keptList.push_back(polygon);
        }
    }
    mesh.polygons = std::move(keptList);
}

}  // namespace solimbra
