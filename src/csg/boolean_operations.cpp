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
// The three differ only in the settings of one combine step, so each is a row of a plan table
// (OperationPlan): what each clip keeps, which operand is clipped first, and whether B's pieces
// are reversed or welded. "Optimizacija" is the same for all three: the joined result is
// simplified (cleanup_sequences.h). The order of work in the step is fixed; it decides the vertex
// lists, and so the results bit for bit.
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
#include "csg/face_planes.h"
#include "mesh/flat_solid.h"
#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

// What is done to B's pieces before they are joined to A's.
enum class TreatmentOfB {
    AsTheyAre,
    Reversed,  // turned to face out of the result
    Welded,    // corners stitched to A's vertices, then B's unused vertices dropped
};

// One operation's settings of the combine step.
struct OperationPlan {
    ClipSelection keepOfA;  // A's surface, by where it lies relative to B
    ClipSelection keepOfB;  // B's surface, by where it lies relative to A
    bool clipsBFirst;       // B is clipped before A
    TreatmentOfB treatmentOfB;
};

// The table above, row by row.
constexpr OperationPlan differencePlan{
    .keepOfA = {.outside = true, .oppositeFacing = true},
    .keepOfB = {.inside = true},
    .clipsBFirst = true,
    .treatmentOfB = TreatmentOfB::Reversed,
};
constexpr OperationPlan intersectionPlan{
    .keepOfA = {.inside = true, .sameFacing = true},
    .keepOfB = {.inside = true},
    .clipsBFirst = false,
    .treatmentOfB = TreatmentOfB::AsTheyAre,
};
constexpr OperationPlan unionPlan{
    .keepOfA = {.outside = true, .sameFacing = true},
    .keepOfB = {.outside = true},
    .clipsBFirst = false,
    .treatmentOfB = TreatmentOfB::Welded,
};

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

void treatPiecesOfB(const PolygonMesh& piecesA, PolygonMesh& piecesB, TreatmentOfB treatment,
                    const CsgContext& context) {
    switch (treatment) {
        case TreatmentOfB::AsTheyAre: break;
        case TreatmentOfB::Reversed:
            for (MeshPolygon* polygon : piecesB.polygons) reversePolygon(*polygon);
            break;
        case TreatmentOfB::Welded:
            weldPieces(piecesA, piecesB, context);
            compactVertices(piecesB);
            break;
    }
}

// The combine step of every operation, by its plan.
void combine(CsgWorkspace& workspace, bool optimize, const OperationPlan& plan,
             const CsgContext& context) {
    PolygonMesh& meshA = operandMesh(workspace.meshA);
    PolygonMesh& meshB = operandMesh(workspace.meshB);

    // 1. Both trees, from the operands as imported (built as the clips descend them), with one
    //    plane for the faces the two share a plane with.
    FaceRecords facesA = faceRecords(meshA);
    FaceRecords facesB = faceRecords(meshB);
    shareFacePlanes(facesA, facesB);
    ClassificationTree treeA;
    buildClassificationTreeOnDemand(treeA, facesA.records, context);
    ClassificationTree treeB;
    buildClassificationTreeOnDemand(treeB, facesB.records, context);

    // 2. Each operand's surface clipped against the other's tree, in the plan's order; the
    //    pieces are the clipped meshes' lists.
    PolygonMesh piecesA;
    PolygonMesh piecesB;
    auto clipA = [&] {
        clipMesh(meshA, treeB, plan.keepOfA, context);
        piecesA = meshA;
    };
    auto clipB = [&] {
        clipMesh(meshB, treeA, plan.keepOfB, context);
        piecesB = meshB;
    };
    if (plan.clipsBFirst) {
        clipB();
        clipA();
    } else {
        clipA();
        clipB();
    }

    // 3. B's pieces reversed or welded, as the operation needs.
    treatPiecesOfB(piecesA, piecesB, plan.treatmentOfB, context);

    // 4. Join, renumber, triangulate; with "Optimizacija", simplify.
    joinPieces(piecesA, piecesB);
    finishResult(workspace, piecesA, optimize);
}

}  // namespace

void reversePolygon(MeshPolygon& polygon) {
    std::reverse(polygon.vertices.begin(), polygon.vertices.end());
    setFaceNormal(polygon);
}

void computeDifference(CsgWorkspace& workspace, bool optimize, const CsgContext& context) {
    combine(workspace, optimize, differencePlan, context);
}

void computeIntersection(CsgWorkspace& workspace, bool optimize, const CsgContext& context) {
    combine(workspace, optimize, intersectionPlan, context);
}

void computeUnion(CsgWorkspace& workspace, bool optimize, const CsgContext& context) {
    combine(workspace, optimize, unionPlan, context);
}

}  // namespace solimbra
