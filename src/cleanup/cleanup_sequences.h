#pragma once
// The fixed sequences in which the clean-up passes run: the two clean-up modes on object A, and the
// piece clean-up that the Boolean operations run with "Optimizacija".

#include "mesh/csg_workspace.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// Discontinuity removal to its fixed point, then triangulation, on workspace.meshA;
// workspace.result becomes workspace.meshA.
void runDiscontinuityMode(CsgWorkspace& workspace);
// The polygon-merging rounds on workspace.meshA; workspace.result becomes workspace.meshA.
void runMergingMode(CsgWorkspace& workspace);
// Discontinuity fixed point, then the merge rounds.
void simplifyPieces(PolygonMesh& mesh);
// compactVertices, triangulatePolygons, then simplifyPieces.
void cleanUpPieces(PolygonMesh& mesh);

}  // namespace solimbra
