// The clean-up modes and the piece clean-up sequences.
#include "cleanup/cleanup_sequences.h"

#include "cleanup/discontinuity_removal.h"
#include "cleanup/polygon_merging.h"
#include "cleanup/triangulation.h"
#include "cleanup/vertex_cleanup.h"
#include "mesh/flat_solid.h"

namespace solimbra {
namespace {

// Each pass as the sequences run it, counted.
void discontinuityFixedPoint(PolygonMesh& mesh, CleanupPassCounts& counts) {
    // Always one pass; more while the last one inserted anything (this ends: see
    // removeDiscontinuities).
    counts.discontinuityPasses += removeDiscontinuitiesToFixedPoint(mesh);
}

void triangulate(PolygonMesh& mesh, CleanupPassCounts& counts) {
    ++counts.triangulations;
    triangulatePolygons(mesh);
}

void merge(PolygonMesh& mesh, CleanupPassCounts& counts) {
    ++counts.merges;
    mergePolygons(mesh);
}

void compact(PolygonMesh& mesh, CleanupPassCounts& counts) {
    ++counts.compactions;
    compactVertices(mesh);
}

void removeCollinear(PolygonMesh& mesh, CleanupPassCounts& counts) {
    ++counts.collinearRemovals;
    removeCollinearVertices(mesh);
}

// An object A flattened to no volume is shown as it is: its faces lie pairwise on each other, and
// the passes would only insert each one's corners into the other's edges (mesh/flat_solid.h).
bool leftAsItIs(PolygonMesh& mesh, CleanupPassCounts& counts) {
    if (!enclosesNoVolume(mesh)) return false;
    compact(mesh, counts);
    return true;
}

}  // namespace

void runDiscontinuityMode(CsgWorkspace& workspace, CleanupPassCounts& counts) {
    if (!workspace.meshA) return;
    PolygonMesh& mesh = *workspace.meshA;
    if (!leftAsItIs(mesh, counts)) {
        discontinuityFixedPoint(mesh, counts);
        triangulate(mesh, counts);
        compact(mesh, counts);
    }
    workspace.result = workspace.meshA;
}

void runMergingMode(CsgWorkspace& workspace, CleanupPassCounts& counts) {
    if (!workspace.meshA) return;
    PolygonMesh& mesh = *workspace.meshA;
    const int rounds = leftAsItIs(mesh, counts) ? 0 : mergingRounds;
    for (int round = 0; round < rounds; ++round) {
        discontinuityFixedPoint(mesh, counts);
        triangulate(mesh, counts);
        merge(mesh, counts);
        compact(mesh, counts);
        removeCollinear(mesh, counts);
        compact(mesh, counts);
        triangulate(mesh, counts);
    }
    workspace.result = workspace.meshA;
}

void simplifyPieces(PolygonMesh& mesh, CleanupPassCounts& counts) {
    discontinuityFixedPoint(mesh, counts);
    for (int round = 0; round < simplifyRounds; ++round) {
        merge(mesh, counts);
        compact(mesh, counts);
        removeCollinear(mesh, counts);
        triangulate(mesh, counts);
    }
}

void cleanUpPieces(PolygonMesh& mesh, CleanupPassCounts& counts) {
    compact(mesh, counts);
    triangulate(mesh, counts);
    simplifyPieces(mesh, counts);
}

void runDiscontinuityMode(CsgWorkspace& workspace) {
    CleanupPassCounts ignored;
    runDiscontinuityMode(workspace, ignored);
}

void runMergingMode(CsgWorkspace& workspace) {
    CleanupPassCounts ignored;
    runMergingMode(workspace, ignored);
}

void simplifyPieces(PolygonMesh& mesh) {
    CleanupPassCounts ignored;
    simplifyPieces(mesh, ignored);
}

void cleanUpPieces(PolygonMesh& mesh) {
    CleanupPassCounts ignored;
    cleanUpPieces(mesh, ignored);
}

}  // namespace solimbra
