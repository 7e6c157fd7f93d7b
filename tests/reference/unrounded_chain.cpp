/*
 * Runs a scene's steps one after another, carrying object A from step to step as a mesh plus a
 * separate list of double positions. Each step moves those positions if its placement of A
 * changed, imports both operands into one shared workspace, runs the operation and passes the
 * measures to the callback. The step's export and computed positions then become the next step's
 * object A, so the steps must run in order.
 */
#include "unrounded_chain.h"

#include <optional>
#include <vector>

#include "compute/computation.h"
#include "csg/csg_context.h"
#include "mesh/computed_positions.h"
#include "mesh/csg_workspace.h"
#include "mesh/geometry_arena.h"
#include "mesh/mesh_export.h"
#include "mesh/mesh_import.h"
#include "render/primitive_tables.h"
#include "unrounded_operands.h"

namespace solimbra::reference {

void runOurChainUnrounded(const cli::Scene& scene, AlgorithmPaths paths,
                          const std::function<void(const ComputedMeasures&)>& onStep) {
    // Object A: its mesh (the primitive, then each result; none after an empty one) and where its
    // vertices stand, unrounded, with the placement that put them there.
    std::optional<RenderMesh> meshA = primitiveTables(scene.a.kind);
    UnroundedMatrix placedA =
        unroundedWorldMatrix(scene.a.placement, scene.sceneYaw, scene.scenePitch);
    Matrix4f placedAWorld =
        operandWorldMatrix(scene.a.placement, scene.sceneYaw, scene.scenePitch, 0.0f);
    std::vector<Vec3d> positionsA = unroundedPositions(*meshA, placedA);

    CsgWorkspace workspace;
    for (std::size_t i = 0; i < scene.steps.size(); ++i) {
        const cli::SceneStep& step = scene.steps[i];
        const Matrix4f worldA =
            operandWorldMatrix(step.a, step.angles.yaw, step.angles.pitch, 0.0f);
        const UnroundedMatrix exactA =
            unroundedWorldMatrix(step.a, step.angles.yaw, step.angles.pitch);
        // The float matrices decide whether A moved. While they stay equal, the positions pass
        // through untouched and pick up no rounding from a needless transform.
        if (!sameMatrix(worldA, placedAWorld)) {
            positionsA = movedPositions(positionsA, placedA, exactA);
        }
        const ComputedPositions computedA{positionsA, worldA};

        const RenderMesh meshB = primitiveTables(step.b.kind);
        const Matrix4f worldB =
            operandWorldMatrix(step.b.placement, step.bAngles.yaw, step.bAngles.pitch, 0.0f);
        const ComputedPositions computedB{
            unroundedPositions(meshB, unroundedWorldMatrix(step.b.placement, step.bAngles.yaw,
                                                           step.bAngles.pitch)),
            worldB};

        // The computation of compute(), with object B's corners at their unrounded positions.
        beginComputation(workspace);
        const RenderMeshView viewA = meshA ? meshA->view() : RenderMeshView{};
        // After an empty result there is no mesh, so import gets a null view and an empty position
        // list.
        importObjectA(workspace, meshA ? &viewA : nullptr, worldA, &computedA);
        workspace.meshB = importMesh(meshB.view(), worldB, &computedB);
        const CsgContext context{.paths = paths, .scratch = &keptScratch(workspace)};
        runOperation(workspace, step.operation, step.optimize, context);
        cli::StepOutcome outcome;
        outcome.index = i;
        outcome.exported = exportResult(workspace);
        // A negative determinant means worldA mirrors: a scale of [-100, 100, 100] gives one,
        // while two negative factors cancel out.
        outcome.mirrored = linearDeterminant(worldA) < 0.0;
        if (outcome.exported) outcome.computed = computedPositionsOf(*workspace.result, worldA);
        onStep(computedMeasures(outcome));

        // This must follow the callback's measuring, since the moves empty the outcome.
        meshA = std::move(outcome.exported);
        positionsA = outcome.computed ? std::move(outcome.computed->world) : std::vector<Vec3d>{};
        // The new positions were computed under worldA, so both matrices must advance together
        // with them; the next step's comparison and move start from this pair.
        placedA = exactA;
        placedAWorld = worldA;
    }
    releaseGeometry();
}

}  // namespace solimbra::reference
