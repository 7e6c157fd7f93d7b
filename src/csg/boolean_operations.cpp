// The three Boolean operations. They share one scheme (clip each operand against the other's
// tree, join, renumber, triangulate, with "Optimizacija" simplify) and differ in what each clip
// keeps, the order of work and what they do to B's pieces. Each clip keeps parts of one
// operand's surface by where they lie relative to the other solid: outside it, inside it, or on
// its surface facing the same way as its face there or against it (clip_mesh.h):
//
//                 A's surface, by B                    B's surface, by A   B's pieces
//   difference    outside; on it, facing against       inside              reversed
//   intersection  inside; on it, facing the same way   inside              as they are
//   union         outside; on it, facing the same way  outside             welded to A's
//
// Where the two surfaces coincide, A's part decides and B's never enters: a face of A on a face
// of B that points the same way is a face of the union and of the intersection (one copy, A's)
// and not of the difference (B is flush with it from inside); one on a face of B that points the
// other way is a face of the difference only (B touches it from outside), and in the union and
// the intersection both faces vanish.
//
// Clipping works in place on the operand meshes, so A's tree takes its records from A before A is
// clipped; the tree keeps its own copies of them and needs no clone of A. Both trees are built on
// demand: the tree of a large A is only descended where B lies, and only those nodes are built.
#include <algorithm>

#include "cleanup/cleanup_sequences.h"
#include "cleanup/triangulation.h"
#include "csg/boolean_operations.h"
#include "csg/classification_tree.h"
#include "csg/clip_mesh.h"
#include "csg/crossing_vertex_search.h"
#include "mesh/flat_solid.h"
#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

// What the clips of the three operations keep (see the table above).
constexpr ClipSelection differenceKeepsOfA{.outside = true, .oppositeFacing = true};
constexpr ClipSelection differenceKeepsOfB{.inside = true};
constexpr ClipSelection intersectionKeepsOfA{.inside = true, .sameFacing = true};
constexpr ClipSelection intersectionKeepsOfB{.inside = true};
constexpr ClipSelection unionKeepsOfA{.outside = true, .sameFacing = true};
constexpr ClipSelection unionKeepsOfB{.outside = true};

// The operand mesh in a workspace slot; a missing one becomes an empty mesh, and so does one that
// encloses no volume (mesh/flat_solid.h): its polygons are set aside, so that it neither classifies
// the other operand nor adds faces of its own.
PolygonMesh& operandMesh(PolygonMesh*& slot) {
    if (!slot) slot = newMesh();
    if (enclosesNoVolume(*slot)) slot->polygons.clear();
    return *slot;
}

// Appends B's polygons and then B's vertices to A's lists.
void joinPieces(PolygonMesh& piecesA, const PolygonMesh& piecesB) {
    piecesA.polygons.insert(piecesA.polygons.end(), piecesB.polygons.begin(),
                            piecesB.polygons.end());
    piecesA.vertices.insert(piecesA.vertices.end(), piecesB.vertices.begin(),
                            piecesB.vertices.end());
}

// Clips the mesh with its vertex list indexed for the crossing-vertex searches of the cuts
// (crossing_vertex_search.h).
void clipIndexed(PolygonMesh& mesh, const ClassificationTree& tree, ClipSelection keep) {
    const CrossingSearchScope scope(mesh.vertices);
    clipMesh(mesh, tree, keep);
}

// Renumbers the joined pieces, triangulates them and hands them to the result; with
// "Optimizacija", simplified (cleanup_sequences.h): the same solid with no vertex it does not need.
void finishResult(CsgWorkspace& workspace, PolygonMesh& joined, bool optimize) {
    if (optimize) {
        simplifySurface(joined);
    } else {
        compactVertices(joined);
        triangulatePolygons(joined);
    }
    if (!workspace.result) workspace.result = newMesh();
    assignMesh(*workspace.result, joined);
}

}  // namespace

void reversePolygon(MeshPolygon& polygon) {
    std::reverse(polygon.vertices.begin(), polygon.vertices.end());
    setFaceNormal(polygon);
}

void computeDifference(CsgWorkspace& workspace, bool optimize) {
    PolygonMesh& meshA = operandMesh(workspace.meshA);
    PolygonMesh& meshB = operandMesh(workspace.meshB);

    // 1. Both trees, from the operands as imported.
    ClassificationTree treeA;
    ClassificationTree treeB;
    buildClassificationTreeOnDemand(treeA, meshA);
    buildClassificationTreeOnDemand(treeB, meshB);

    // 2. B's surface inside A, then A's surface outside B and where B touches it from outside.
    clipIndexed(meshB, treeA, differenceKeepsOfB);
    PolygonMesh piecesB = meshB;
    clipIndexed(meshA, treeB, differenceKeepsOfA);
    PolygonMesh piecesA = meshA;

    // 3. B's pieces bound the result from the other side: turn them to face out of it.
    for (MeshPolygon* polygon : piecesB.polygons) reversePolygon(*polygon);

    // 4. Join, renumber, triangulate.
    joinPieces(piecesA, piecesB);
    finishResult(workspace, piecesA, optimize);

    destroyClassificationTree(treeB);
    destroyClassificationTree(treeA);
}

void computeIntersection(CsgWorkspace& workspace, bool optimize) {
    PolygonMesh& meshA = operandMesh(workspace.meshA);
    PolygonMesh& meshB = operandMesh(workspace.meshB);

    // 1. A's surface inside B and on B's faces that point its way, clipped against B's tree;
    //    A's tree takes its records from A before A is clipped.
    ClassificationTree treeA;
    buildClassificationTreeOnDemand(treeA, meshA);
    ClassificationTree treeB;
    buildClassificationTreeOnDemand(treeB, meshB);
    clipIndexed(meshA, treeB, intersectionKeepsOfA);
    PolygonMesh piecesA = meshA;

    // 2. B's surface inside A.
    clipIndexed(meshB, treeA, intersectionKeepsOfB);
    PolygonMesh piecesB = meshB;

    // 3. Join, renumber, triangulate.
    joinPieces(piecesA, piecesB);
    finishResult(workspace, piecesA, optimize);

    destroyClassificationTree(treeB);
    destroyClassificationTree(treeA);
}

void computeUnion(CsgWorkspace& workspace, bool optimize) {
    PolygonMesh& meshA = operandMesh(workspace.meshA);
    PolygonMesh& meshB = operandMesh(workspace.meshB);

    // 1. A's surface outside B and on B's faces that point its way, as in the intersection.
    ClassificationTree treeA;
    buildClassificationTreeOnDemand(treeA, meshA);
    ClassificationTree treeB;
    buildClassificationTreeOnDemand(treeB, meshB);
    clipIndexed(meshA, treeB, unionKeepsOfA);
    PolygonMesh piecesA = meshA;

    // 2. B's surface outside A.
    clipIndexed(meshB, treeA, unionKeepsOfB);
    PolygonMesh piecesB = meshB;

    // 3. Stitch B's pieces to A's vertices and drop the vertices of B no corner uses any more.
    weldPieces(piecesA, piecesB);
    compactVertices(piecesB);

    // 4. Join, renumber, triangulate.
    joinPieces(piecesA, piecesB);
    finishResult(workspace, piecesA, optimize);

    destroyClassificationTree(treeB);
    destroyClassificationTree(treeA);
}

}  // namespace solimbra
