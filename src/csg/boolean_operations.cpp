// The three Boolean operations. They share one scheme (clip each operand against the other's
// tree, simplify, join, renumber, triangulate) and differ in the flags of the two clips, the order
// of work, how often they simplify and what they do to B's pieces:
//
//                    clip A by tree of B        clip B by tree of A          B's pieces
//                    excludeCoplanar outside    excludeCoplanar outside
//   difference       yes             yes        yes             no           reversed
//   intersection     yes             no         no              no           as they are
//   union            no              yes        no              yes          welded to A's
//
// Clipping works in place on the operand meshes, so a tree of A that is built after A has been
// clipped is built from a clone of A made beforehand.
#include <algorithm>

#include "cleanup/cleanup_sequences.h"
#include "cleanup/triangulation.h"
#include "csg/boolean_operations.h"
#include "csg/classification_tree.h"
#include "csg/clip_mesh.h"
#include "csg/crossing_vertex_search.h"
#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

// Rounds of cleanUpPieces over both piece meshes in the intersection with "Optimizacija".
constexpr int intersectionCleanUpRounds = 6;

// The operand mesh in a workspace slot; a missing one becomes an empty mesh.
PolygonMesh& operandMesh(PolygonMesh*& slot) {
    if (!slot) slot = newMesh();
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
void clipIndexed(PolygonMesh& mesh, const ClassificationTree& tree, bool excludeCoplanar,
                 bool keepOutside) {
    const CrossingSearchScope scope(mesh.vertices);
    clipMesh(mesh, tree, excludeCoplanar, keepOutside);
}

// Renumbers the joined pieces, triangulates them and hands them to the result.
void finishResult(CsgWorkspace& workspace, PolygonMesh& joined) {
    compactVertices(joined);
    triangulatePolygons(joined);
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
    buildClassificationTree(treeA, meshA);
    buildClassificationTree(treeB, meshB);

    // 2. B's surface inside A, then A's surface outside B; common faces are excluded from both.
    clipIndexed(meshB, treeA, /*excludeCoplanar=*/true, /*keepOutside=*/false);
    PolygonMesh piecesB = meshB;
    clipIndexed(meshA, treeB, /*excludeCoplanar=*/true, /*keepOutside=*/true);
    PolygonMesh piecesA = meshA;

    // 3. Optional simplification of the pieces as they come from the clips.
    if (optimize) {
        simplifyPieces(piecesA);
        simplifyPieces(piecesB);
    }

    // 4. B's pieces bound the result from the other side: turn them to face out of it.
    for (MeshPolygon* polygon : piecesB.polygons) reversePolygon(*polygon);

    // 5. Join, renumber, triangulate.
    joinPieces(piecesA, piecesB);
    finishResult(workspace, piecesA);

    destroyClassificationTree(treeB);
    destroyClassificationTree(treeA);
}

void computeIntersection(CsgWorkspace& workspace, bool optimize) {
    PolygonMesh& meshA = operandMesh(workspace.meshA);
    PolygonMesh& meshB = operandMesh(workspace.meshB);

    // 1. A's surface inside B, clipped against B's tree; A's tree is built from a clone taken
    //    before A is clipped.
    const PolygonMesh* cloneA = cloneMesh(meshA);
    ClassificationTree treeB;
    buildClassificationTree(treeB, meshB);
    clipIndexed(meshA, treeB, /*excludeCoplanar=*/true, /*keepOutside=*/false);
    PolygonMesh piecesA = meshA;

    // 2. B's surface inside A; common faces facing the same way survive here.
    ClassificationTree treeA;
    buildClassificationTree(treeA, *cloneA);
    clipIndexed(meshB, treeA, /*excludeCoplanar=*/false, /*keepOutside=*/false);
    PolygonMesh piecesB = meshB;

    // 3. Optional clean-up rounds over both piece meshes.
    if (optimize) {
        for (int round = 0; round < intersectionCleanUpRounds; ++round) {
            cleanUpPieces(piecesA);
            cleanUpPieces(piecesB);
        }
    }

    // 4. Join, renumber, triangulate.
    joinPieces(piecesA, piecesB);
    finishResult(workspace, piecesA);

    destroyClassificationTree(treeB);
    destroyClassificationTree(treeA);
}

void computeUnion(CsgWorkspace& workspace, bool optimize) {
    PolygonMesh& meshA = operandMesh(workspace.meshA);
    PolygonMesh& meshB = operandMesh(workspace.meshB);

    // 1. A's surface outside B, as in the intersection but keeping the outside.
    const PolygonMesh* cloneA = cloneMesh(meshA);
    ClassificationTree treeB;
    buildClassificationTree(treeB, meshB);
    clipIndexed(meshA, treeB, /*excludeCoplanar=*/false, /*keepOutside=*/true);
    PolygonMesh piecesA = meshA;

    // 2. B's surface outside A.
    ClassificationTree treeA;
    buildClassificationTree(treeA, *cloneA);
    clipIndexed(meshB, treeA, /*excludeCoplanar=*/false, /*keepOutside=*/true);
    PolygonMesh piecesB = meshB;

    // 3. Optional clean-up, once per piece mesh.
    if (optimize) {
        cleanUpPieces(piecesA);
        cleanUpPieces(piecesB);
    }

    // 4. Stitch B's pieces to A's vertices and drop the vertices of B no corner uses any more.
    weldPieces(piecesA, piecesB);
    compactVertices(piecesB);

    // 5. Join, renumber, triangulate.
    joinPieces(piecesA, piecesB);
    finishResult(workspace, piecesA);

    destroyClassificationTree(treeB);
    destroyClassificationTree(treeA);
}

}  // namespace solimbra
