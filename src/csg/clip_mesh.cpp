#include "csg/clip_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "csg/crossing_vertex_search.h"
#include "csg/split_polygon.h"
#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

// Where a walk ends relative to the other solid.
enum class Place { Outside, Inside };

// Which copy of a fragment walks: the fragment moved a little along its polygon's normal (Plus)
// or against it (Minus). Fragments that never lie in a node's plane walk once, as Plus.
enum class Copy { Plus, Minus };

// Cuts made to one polygon of the mesh and its fragments, and fragments of it kept.
struct ClipCounters {
    int splitCount = 0;
    int keptCount = 0;
};

// The polygon of the mesh being clipped, with what its fragments share.
struct ClippedPolygon {
    MeshPolygon* polygon;
    Vec3d normal;  // its own normal, which decides the facing of all its fragments
};

// Least |cosine| between the normals of a polygon and of a node for the polygon to lie in the
// node's plane (about 2.6 degrees). A polygon that lies in the plane across its whole extent has
// its normal along the node's anyway; the bound keeps out slivers and needles, whose corners may
// all be near a plane that crosses them and whose normals point anywhere: moved along their
// normals they would not leave the plane.
constexpr double inPlaneCosine = 0.999;

// Whether the polygon's normal runs along the node's, either way.
bool alongNodeNormal(const ClippedPolygon& clipped, const TreeTriangle& node) {
    const Vec3d& n = clipped.normal;
    return std::fabs(n.x * node.normal.x + n.y * node.normal.y + n.z * node.normal.z) >=
           inPlaneCosine;
}

// Whether the mesh's polygon lies in the node's plane: every corner in it (classifyPoint), so
// that every fragment of it is too, and its normal along the node's.
bool liesInPlane(const ClippedPolygon& clipped, const TreeTriangle& node) {
    for (const MeshVertex* corner : clipped.polygon->vertices) {
        if (classifyPoint(node, corner->position) != 0) return false;
    }
    return alongNodeNormal(clipped, node);
}

// A ball holding every corner of a fragment: the centre of its box and the largest distance of a
// corner from it, widened to cover the rounding of both and the single-precision length of a
// node's normal. On the accelerated paths it settles the side of a fragment that lies well clear
// of a node's plane with one distance instead of one per corner; the side is the one the corners'
// own tests give.
struct Reach {
    Vec3d centre;
    double radius = 0.0;  // infinite or NaN where a corner is not finite: no test is settled
};

Reach reachOf(const MeshPolygon& polygon) {
    const std::vector<MeshVertex*>& corners = polygon.vertices;
    if (corners.empty()) return {{0, 0, 0}, std::numeric_limits<double>::infinity()};
    Vec3d lo = corners[0]->position;
    Vec3d hi = lo;
    for (const MeshVertex* corner : corners) widenBox(lo, hi, corner->position);
    const Vec3d centre = scaled(add(lo, hi), 0.5);
    double farthest = 0.0;
    for (const MeshVertex* corner : corners) {
        const Vec3d d = subtract(corner->position, centre);
        farthest = std::max(farthest, d.x * d.x + d.y * d.y + d.z * d.z);
    }
    // A node's normal is of unit length to single precision (1e-6 covers it with room), and each
    // distance is rounded relative to the magnitudes it is computed from.
    const double magnitude = std::fabs(centre.x) + std::fabs(centre.y) + std::fabs(centre.z);
    return {centre, std::sqrt(farthest) * (1.0 + 1e-6) + 1e-9 * (1.0 + magnitude)};
}

// The side of the node's plane every corner of the fragment lies on, by more than the in-plane
// tolerance, where its reach shows it; Spanning where it does not (the corners must be tested).
PolygonSide sideByReach(const Reach& reach, const TreeTriangle& node) {
    const double d = planeDistance(node, reach.centre);
    const double margin = reach.radius + pointOnPlaneTolerance + 1e-9 * std::fabs(node.offset);
    if (d > margin) return PolygonSide::Front;
    if (d < -margin) return PolygonSide::Back;
    return PolygonSide::Spanning;
}

// A fragment on its way down the tree.
struct Fragment {
    MeshPolygon* polygon;
    Reach reach;               // of `polygon`
    const TreeNode* lastNode;  // the node it passed last (null before the first)
    const TreeNode* node;      // the node to test next (null at a leaf)
    bool arrivedFront;         // it took lastNode's front side
    Copy copy;
    const TreeNode* fork;  // Plus: the first node whose plane it lay in, if any
    Place plusPlace;       // Minus: where the Plus walk of this fragment ended
};

bool hasFinitePositions(const MeshPolygon& polygon) {
    for (const MeshVertex* corner : polygon.vertices) {
        if (!isFinite(corner->position)) return false;
    }
    return true;
}

// Whether the polygon's normal points to the node's front side. Decided by the sign of the dot
// product: a polygon lying in the plane faces one way or the other, whatever the tolerance of
// the in-plane test let its normal tilt.
bool facesNodeWay(const Vec3d& normal, const TreeTriangle& node) {
    return normal.x * node.normal.x + normal.y * node.normal.y + normal.z * node.normal.z > 0.0;
}

// The side a copy lying in the node's plane continues on: the Plus copy the side the polygon's
// normal points to, the Minus copy the other.
bool inPlaneGoesFront(const ClippedPolygon& clipped, const TreeNode& node, Copy copy) {
    return facesNodeWay(clipped.normal, node.triangle) == (copy == Copy::Plus);
}

// Where a fragment that reached a leaf lies: outside the solid at a missing front child, inside
// it at a missing back child. A piece of a cut lies on the side it was sent to by the very test
// that cut it, its crossing vertices in the plane. A tree without nodes is an empty solid, so
// everything is outside it.
Place placeAtLeaf(const Fragment& f) {
    if (!f.lastNode) return Place::Outside;
    return f.arrivedFront ? Place::Outside : Place::Inside;
}

// Whether the selection keeps a fragment whose two copies ended at `plus` and `minus`.
bool keeps(ClipSelection keep, Place plus, Place minus) {
    if (plus == minus) return plus == Place::Outside ? keep.outside : keep.inside;
    return plus == Place::Outside ? keep.sameFacing : keep.oppositeFacing;
}

// Whether the place of the Plus copy alone decides the keeping, whatever the Minus copy gives.
bool decidedByPlus(ClipSelection keep, Place plus) {
    switch (plus) {
        case Place::Outside: return keep.outside == keep.sameFacing;
        case Place::Inside: return keep.inside == keep.oppositeFacing;
    }
    return true;
}

// The side of the node's plane a fragment is on; Spanning when it has been cut into the two
// scratch pieces, Coplanar when it walks on as two copies. A fragment of a polygon lying in the
// plane is Coplanar; any other is classified, and cut where it crosses the plane, by
// splitPolygon, whose test is the one the tree build sorted the other solid's triangles by.
PolygonSide sideOfNode(const Fragment& fragment, const ClippedPolygon& clipped,
                       const TreeTriangle& node, MeshPolygon& frontScratch,
                       MeshPolygon& backScratch, std::vector<MeshVertex*>& vertices,
                       const CsgContext& context) {
    if (liesInPlane(clipped, node)) return PolygonSide::Coplanar;
    if (context.paths == AlgorithmPaths::Accelerated) {
        const PolygonSide side = sideByReach(fragment.reach, node);
        if (side != PolygonSide::Spanning) return side;
    }
    return splitPolygon(*fragment.polygon, node, frontScratch, backScratch, vertices, context);
}

// Walks one fragment down to a leaf: sorted by the planes it does not lie in, cut by those that
// cross it (the front piece walks on, the back piece waits on `pending`), and sent by its copy's
// side past those it lies in. The Plus copy remembers the first of these as its fork.
void walkToLeaf(const ClassificationTree& tree, Fragment& f, const ClippedPolygon& clipped,
                ClipCounters& counters, std::vector<Fragment>& pending,
                std::vector<MeshVertex*>& vertices, const CsgContext& context) {
    // Receive the pieces of a cut; they become records only when a cut happens.
    MeshPolygon frontScratch;
    MeshPolygon backScratch;
    while (f.node) {
        const TreeNode& node = *f.node;
        expandNode(tree, node);
        const PolygonSide side =
            sideOfNode(f, clipped, node.triangle, frontScratch, backScratch, vertices, context);
        f.lastNode = f.node;
        switch (side) {
            case PolygonSide::Front: f.arrivedFront = true; break;
            case PolygonSide::Back: f.arrivedFront = false; break;
            case PolygonSide::Coplanar:
                if (f.copy == Copy::Plus && !f.fork) f.fork = &node;
                f.arrivedFront = inPlaneGoesFront(clipped, node, f.copy);
                break;
            case PolygonSide::Spanning: {
                ++counters.splitCount;
                MeshPolygon* frontPiece = newPolygon();
                MeshPolygon* backPiece = newPolygon();
                *frontPiece = std::move(frontScratch);
                *backPiece = std::move(backScratch);
                Fragment back = f;
                back.polygon = backPiece;
                back.reach = reachOf(*backPiece);
                back.node = node.back.get();
                back.arrivedFront = false;
                pending.push_back(back);
                f.polygon = frontPiece;
                f.reach = reachOf(*frontPiece);
                f.arrivedFront = true;
                break;
            }
        }
        f.node = f.arrivedFront ? node.front.get() : node.back.get();
    }
}

// The Minus copy of a Plus fragment that ended at `plusPlace`: it starts at the fork, where it
// takes the side the Plus copy did not. It is not classified there again: it lies in the fork's
// plane as the whole Plus walk did.
Fragment minusCopy(const Fragment& plus, Place plusPlace, const ClippedPolygon& clipped) {
    const TreeNode& fork = *plus.fork;
    const bool front = inPlaneGoesFront(clipped, fork, Copy::Minus);
    return {.polygon = plus.polygon,
            .reach = plus.reach,
            .lastNode = &fork,
            .node = front ? fork.front.get() : fork.back.get(),
            .arrivedFront = front,
            .copy = Copy::Minus,
            .fork = nullptr,
            .plusPlace = plusPlace};
}

// Sends one polygon of the mesh down the tree. Cuts leave their back pieces, and Plus fragments
// their Minus copies, on a work list, so fragments reach the leaves depth first, front before
// back, each Minus walk right after its Plus fragment, and no depth of tree exhausts the stack.
// `pending` is the work list, empty on entry and on return; the caller keeps it from polygon to
// polygon so that its storage is allocated once per clip.
void clipPolygon(const ClassificationTree& tree, const ClippedPolygon& clipped, ClipSelection keep,
                 ClipCounters& counters, std::vector<MeshPolygon*>& keptList,
                 std::vector<Fragment>& pending, std::vector<MeshVertex*>& vertices,
                 const CsgContext& context) {
    pending.push_back({.polygon = clipped.polygon,
                       .reach = reachOf(*clipped.polygon),
                       .lastNode = nullptr,
                       .node = tree.root.get(),
                       .arrivedFront = true,
                       .copy = Copy::Plus,
                       .fork = nullptr,
                       .plusPlace = Place::Outside});
    while (!pending.empty()) {
        Fragment f = pending.back();
        pending.pop_back();
        // 1. Down to a leaf, and the place there.
        walkToLeaf(tree, f, clipped, counters, pending, vertices, context);
        const Place place = placeAtLeaf(f);
        // 2. A Plus fragment that lay in a plane on its way, and whose keeping depends on its
        //    Minus copy, walks again as that copy; any other is decided now.
        bool kept = false;
        if (f.copy == Copy::Minus) {
            kept = keeps(keep, f.plusPlace, place);
        } else if (!f.fork) {
            kept = keeps(keep, place, place);
        } else if (decidedByPlus(keep, place)) {
            kept = keeps(keep, place, place);
        } else {
            pending.push_back(minusCopy(f, place, clipped));
            continue;
        }
        // 3. Keep it.
        if (kept) {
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

void clipMesh(PolygonMesh& mesh, const ClassificationTree& tree, ClipSelection keep,
              const CsgContext& context) {
    // The cuts search the mesh's vertex list for crossing vertices: on the accelerated paths
    // through an index of it, which the context of this clip carries down to them.
    std::optional<CrossingVertexIndex> index;
    CsgContext clip = context;
    if (context.paths == AlgorithmPaths::Accelerated) {
        index.emplace(mesh.vertices, context.scratch ? &context.scratch->gridCells : nullptr);
        clip.crossingIndex = &*index;
    }
    std::vector<MeshPolygon*> keptList;
    std::vector<Fragment> pending;
    for (MeshPolygon* polygon : mesh.polygons) {
        if (!hasFinitePositions(*polygon)) continue;
        const ClippedPolygon clipped{polygon, newellNormal(*polygon)};
        ClipCounters counters;
        clipPolygon(tree, clipped, keep, counters, keptList, pending, mesh.vertices, clip);
        // Every part kept (each cut, in either walk, makes one part more): the polygon returns
        // whole instead of its fragments.
        if (counters.keptCount == counters.splitCount + 1) {
            removeKeptFragments(keptList, counters.keptCount);
            keptList.push_back(polygon);
        }
    }
    mesh.polygons = std::move(keptList);
}

}  // namespace solimbra
