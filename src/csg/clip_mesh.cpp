#include "csg/clip_mesh.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "csg/crossing_vertex_search.h"
#include "csg/split_polygon.h"
#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

// Where a walk ends relative to the other solid. `Lost`: the fragment still spans the last plane
// it passed (a crossing vertex rounded off the plane); it is dropped whatever is kept.
enum class Place { Outside, Inside, Lost };

// Which copy of a fragment walks: the fragment moved a little along its polygon's normal (Plus)
// or against it (Minus). Fragments that never lie in a node's plane walk once, as Plus.
enum class Copy { Plus, Minus };

// Cuts made to one polygon of the mesh and its fragments, and fragments of it kept.
struct ClipCounters {
    int splitCount = 0;
    int keptCount = 0;
};

// Largest distance from a node's plane at which a point counts as lying in it for the two
// decisions the clip makes by distance rather than by splitPolygon's angular test:
// - a polygon of the mesh whose corners all lie within it of the plane lies in the plane, and so
//   does every fragment of it;
// - a fragment with no corner more than this behind the plane (or in front of it) only touches
//   the plane and is not cut by it.
// Faces in one plane bring points of one operand onto the corners of the other: operands placed
// from single-precision fields share planes only up to the rounding of their corners (a few units
// in the last place of coordinates in the hundreds), and a crossing vertex of an earlier cut often
// lies on a node's corner `a`, within rounding, where the angular test of splitPolygon takes its
// direction from the rounding alone. The value is the tree build's in-plane tolerance, so that the
// clip takes as lying in a plane what the build did.
constexpr double inPlaneTolerance = treeTolerance;  // 9.999999747378752e-05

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

// Whether the mesh's polygon lies in the node's plane: every corner within inPlaneTolerance of
// it, so that every fragment of it is too, and its normal along the node's.
bool liesInPlane(const ClippedPolygon& clipped, const TreeTriangle& node) {
    for (const MeshVertex* corner : clipped.polygon->vertices) {
        if (std::fabs(planeDistance(node, corner->position)) > inPlaneTolerance) return false;
    }
    return alongNodeNormal(clipped, node);
}

// Whether some corner of the fragment lies more than inPlaneTolerance in front of the node's
// plane, and whether some corner lies more than that behind it.
struct Reach {
    bool front = false;
    bool back = false;
};
Reach reachByDistance(const MeshPolygon& fragment, const TreeTriangle& node) {
    Reach reach;
    for (const MeshVertex* corner : fragment.vertices) {
        const double d = planeDistance(node, corner->position);
        if (d > inPlaneTolerance) reach.front = true;
        if (d < -inPlaneTolerance) reach.back = true;
    }
    return reach;
}

// A fragment on its way down the tree.
struct Fragment {
    MeshPolygon* polygon;
    const TreeNode* lastNode;  // the node it passed last (null before the first)
    const TreeNode* node;      // the node to test next (null at a leaf)
    bool arrivedFront;         // it took lastNode's front side
    bool arrivedCut;           // it is a piece of a cut made at lastNode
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

// Where a fragment that reached a leaf lies: by the side of the last node it took. A piece of a
// cut made there is classified once more by that plane; one that still spans it is lost (a
// crossing vertex taken from the mesh off the plane), unless it only touches the plane's other
// side within inPlaneTolerance. A tree without nodes is an empty solid, so everything is outside
// it.
Place placeAtLeaf(const Fragment& f, AlgorithmPaths paths) {
    if (!f.lastNode) return Place::Outside;
    const Place taken = f.arrivedFront ? Place::Outside : Place::Inside;
    if (!f.arrivedCut) return taken;
    switch (classifyPolygon(f.lastNode->triangle, *f.polygon, paths)) {
        case PolygonSide::Front: return Place::Outside;
        case PolygonSide::Back: return Place::Inside;
        case PolygonSide::Coplanar: return taken;
        case PolygonSide::Spanning: {
            const Reach reach = reachByDistance(*f.polygon, f.lastNode->triangle);
            if (reach.front == reach.back) return Place::Lost;
            return reach.front ? Place::Outside : Place::Inside;
        }
    }
    return Place::Lost;
}

// Whether the selection keeps a fragment whose two copies ended at `plus` and `minus`.
bool keeps(ClipSelection keep, Place plus, Place minus) {
    if (plus == Place::Lost || minus == Place::Lost) return false;
    if (plus == minus) return plus == Place::Outside ? keep.outside : keep.inside;
    return plus == Place::Outside ? keep.sameFacing : keep.oppositeFacing;
}

// Whether the place of the Plus copy alone decides the keeping, whatever the Minus copy gives.
bool decidedByPlus(ClipSelection keep, Place plus) {
    switch (plus) {
        case Place::Outside: return keep.outside == keep.sameFacing;
        case Place::Inside: return keep.inside == keep.oppositeFacing;
        case Place::Lost: return true;
    }
    return true;
}

// The side of the node's plane a fragment is on; Spanning when it has been cut into the two
// scratch pieces, Coplanar when it walks on as two copies:
// - a fragment of a polygon lying in the plane is Coplanar;
// - one that reaches only one side of the plane by more than inPlaneTolerance goes to that side
//   uncut where the angular test would take it for spanning (a corner next to the node's corner),
//   and also where it would take it for lying in the plane while its polygon crosses the plane at
//   an angle (a small fragment far from the node's corner). Where the angular test and the
//   polygon's normal agree that it lies in the plane, it is Coplanar: results made object A again
//   may lie off their planes by more than inPlaneTolerance (the union welds corners within 0.01);
// - any other is classified and cut by splitPolygon.
//
// A fragment whose every corner lies more than inPlaneTolerance on one side, of a polygon whose
// normal is not along the node's, goes to that side whatever the angular test says (it can only
// say that side or Coplanar, clearSideByDistance); the accelerated paths skip the test there.
PolygonSide sideOfNode(const MeshPolygon& fragment, const ClippedPolygon& clipped,
                       const TreeTriangle& node, MeshPolygon& frontScratch,
                       MeshPolygon& backScratch, std::vector<MeshVertex*>& vertices,
                       const CsgContext& context) {
    const bool along = alongNodeNormal(clipped, node);
    if (!along && context.paths == AlgorithmPaths::Accelerated) {
        if (const auto side = clearSideByDistance(node, fragment, inPlaneTolerance)) return *side;
    }
    if (along && liesInPlane(clipped, node)) return PolygonSide::Coplanar;
    const Reach reach = reachByDistance(fragment, node);
    if (reach.front == reach.back) {
        return splitPolygon(fragment, node, frontScratch, backScratch, vertices, context);
    }
    const PolygonSide side = classifyPolygon(node, fragment, context.paths);
    if (side == PolygonSide::Front || side == PolygonSide::Back) return side;
    if (side == PolygonSide::Coplanar && along) return side;
    return reach.front ? PolygonSide::Front : PolygonSide::Back;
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
        const PolygonSide side = sideOfNode(*f.polygon, clipped, node.triangle, frontScratch,
                                            backScratch, vertices, context);
        f.lastNode = f.node;
        f.arrivedCut = side == PolygonSide::Spanning;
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
                back.node = node.back.get();
                back.arrivedFront = false;
                pending.push_back(back);
                f.polygon = frontPiece;
                f.arrivedFront = true;
                break;
            }
        }
        f.node = f.arrivedFront ? node.front.get() : node.back.get();
    }
}

// The Minus copy of a Plus fragment that ended at `plusPlace`: it starts at the fork, where it
// takes the side the Plus copy did not. It is not classified there again: it lies in the fork's
// plane as the whole Plus walk did, and a crossing vertex that rounded off the plane must not
// send it elsewhere.
Fragment minusCopy(const Fragment& plus, Place plusPlace, const ClippedPolygon& clipped) {
    const TreeNode& fork = *plus.fork;
    const bool front = inPlaneGoesFront(clipped, fork, Copy::Minus);
    return {.polygon = plus.polygon,
            .lastNode = &fork,
            .node = front ? fork.front.get() : fork.back.get(),
            .arrivedFront = front,
            .arrivedCut = false,
            .copy = Copy::Minus,
            .fork = nullptr,
            .plusPlace = plusPlace};
}

// Sends one polygon of the mesh down the tree. Cuts leave their back pieces, and Plus fragments
// their Minus copies, on a work list, so fragments reach the leaves depth first, front before
// back, each Minus walk right after its Plus fragment, and no depth of tree exhausts the stack.
void clipPolygon(const ClassificationTree& tree, const ClippedPolygon& clipped, ClipSelection keep,
                 ClipCounters& counters, std::vector<MeshPolygon*>& keptList,
                 std::vector<MeshVertex*>& vertices, const CsgContext& context) {
    std::vector<Fragment> pending{{.polygon = clipped.polygon,
                                   .lastNode = nullptr,
                                   .node = tree.root.get(),
                                   .arrivedFront = true,
                                   .arrivedCut = false,
                                   .copy = Copy::Plus,
                                   .fork = nullptr,
                                   .plusPlace = Place::Outside}};
    while (!pending.empty()) {
        Fragment f = pending.back();
        pending.pop_back();
        // 1. Down to a leaf, and the place there.
        walkToLeaf(tree, f, clipped, counters, pending, vertices, context);
        const Place place = placeAtLeaf(f, context.paths);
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
        index.emplace(mesh.vertices, context.paths,
                      context.scratch ? &context.scratch->gridCells : nullptr);
        clip.crossingIndex = &*index;
    }
    std::vector<MeshPolygon*> keptList;
    for (MeshPolygon* polygon : mesh.polygons) {
        if (!hasFinitePositions(*polygon)) continue;
        const ClippedPolygon clipped{polygon, newellNormal(*polygon)};
        ClipCounters counters;
        clipPolygon(tree, clipped, keep, counters, keptList, mesh.vertices, clip);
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
