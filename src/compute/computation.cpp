#include "compute/computation.h"

#include "cleanup/cleanup_sequences.h"
#include "csg/boolean_operations.h"
#include "mesh/mesh_export.h"
#include "mesh/mesh_import.h"

namespace solimbra {

void runOperation(CsgWorkspace& workspace, Operation operation, bool optimize) {
    switch (operation) {
        case Operation::Difference: computeDifference(workspace, optimize); break;
        case Operation::Union: computeUnion(workspace, optimize); break;
        case Operation::Intersection: computeIntersection(workspace, optimize); break;
        case Operation::Discontinuity: runDiscontinuityMode(workspace); break;
        case Operation::Merging: runMergingMode(workspace); break;
    }
}

std::optional<RenderMesh> compute(CsgWorkspace& workspace, const OperandInput& a,
                                  const OperandInput& b, Operation operation, bool optimize) {
    beginComputation(workspace);
    importObjectA(workspace, a.mesh, a.world, a.computed);
    importObjectB(workspace, b.mesh, b.world);
    runOperation(workspace, operation, optimize);
    return exportResult(workspace);
}

}  // namespace solimbra
