/*
 * Drives one computation over a single workspace, through which import, operation and export hand
 * each other their meshes; the placement precision is settled once, ahead of both imports, and
 * also sets the tolerance of the Boolean operations.
 */
#include "compute/computation.h"

#include "cleanup/cleanup_sequences.h"
#include "csg/boolean_operations.h"
#include "mesh/mesh_export.h"
#include "mesh/mesh_import.h"

namespace solimbra {

void runOperation(CsgWorkspace& workspace, Operation operation, bool optimize,
                  const CsgContext& context) {
    switch (operation) {
        case Operation::Difference: computeDifference(workspace, optimize, context); break;
        case Operation::Union: computeUnion(workspace, optimize, context); break;
        case Operation::Intersection: computeIntersection(workspace, optimize, context); break;
        // The two modes on object A alone take less than the Booleans: this one gets just the
        // paths from the context, merging nothing but the workspace.
        case Operation::Discontinuity: runDiscontinuityMode(workspace, context.paths); break;
        case Operation::Merging: runMergingMode(workspace); break;
    }
}

std::optional<RenderMesh> compute(CsgWorkspace& workspace, const OperandInput& a,
                                  const OperandInput& b, Operation operation, bool optimize,
                                  AlgorithmPaths paths) {
    beginComputation(workspace);
    // Both operands in double, or, where either reaches too far for that, both in float.
    const PlacementPrecision precision =
        reachesBeyondDoublePlacement(a.mesh, a.world, a.computed) ||
                reachesBeyondDoublePlacement(b.mesh, b.world, nullptr)
            ? PlacementPrecision::Float
            : PlacementPrecision::ByReach;
    importObjectA(workspace, a.mesh, a.world, a.computed, precision);
    importObjectB(workspace, b.mesh, b.world, precision);
    // The scratch storage belongs to the workspace, so the context must not outlive it. If A alone
    // reaches too far, beyondReach still holds for both operands, and both classification trees
    // are built with farTreeTolerance instead of treeTolerance.
    const CsgContext context{.paths = paths,
                             .scratch = &keptScratch(workspace),
                             .beyondReach = precision == PlacementPrecision::Float};
    runOperation(workspace, operation, optimize, context);
    return exportResult(workspace);
}

}  // namespace solimbra
