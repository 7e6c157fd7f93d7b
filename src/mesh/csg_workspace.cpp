/*
 * Resets a workspace for the next computation, releasing the arena first because the new result
 * mesh lives there.
 */
#include "mesh/csg_workspace.h"

#include "mesh/geometry_arena.h"

namespace solimbra {

void beginComputation(CsgWorkspace& workspace) {
    releaseGeometry();
    workspace.meshA = nullptr;
    workspace.meshB = nullptr;
    workspace.result = newMesh();
    workspace.operandAWorld = identityMatrix();
}

}  // namespace solimbra
