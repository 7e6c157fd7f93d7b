// The clean-up modes and the simplification of "Optimizacija".
#include "cleanup/cleanup_sequences.h"

#include "cleanup/discontinuity_removal.h"
#include "cleanup/triangulation.h"
#include "cleanup/unneeded_vertex_removal.h"
#include "mesh/flat_solid.h"

namespace solimbra {

void runDiscontinuityMode(CsgWorkspace& workspace, AlgorithmPaths paths) {
    if (!workspace.meshA) return;
    PolygonMesh& mesh = *workspace.meshA;
    // An object A flattened to no volume is shown as it is: its faces lie pairwise on each other,
    // and the pass would only insert each one's corners into the other's edges.
    if (!enclosesNoVolume(mesh)) {
        removeDiscontinuitiesToFixedPoint(mesh, paths);
        triangulatePolygons(mesh);
    }
    compactVertices(mesh);
    workspace.result = workspace.meshA;
}

void runMergingMode(CsgWorkspace& workspace) {
    if (!workspace.meshA) return;
    PolygonMesh& mesh = *workspace.meshA;
    if (enclosesNoVolume(mesh)) {
        compactVertices(mesh);
    } else {
        simplifySurface(mesh);
    }
    workspace.result = workspace.meshA;
}

void simplifySurface(PolygonMesh& mesh) {
    compactVertices(mesh);
    triangulatePolygons(mesh);
    // Inner vertices and straight corners together: a removal of either kind can let a vertex of
    // the other go that could not before (its joined polygon could not be triangulated).
    removeUnneededVertices(mesh, UnneededVertices::Both);
    compactVertices(mesh);
}

}  // namespace solimbra
