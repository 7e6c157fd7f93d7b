#include "unrounded_chain.h"

#include <cmath>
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
namespace {

// Volume and area of the exported triangles at the given world positions, as the tool's
// statistics measure them (tetrahedra on the first corner of the first triangle), in double.
// Export reverses the corners of a mirroring object A's result; the world frame undoes that.
UnroundedStep measured(const RenderMesh& exported, const std::vector<Vec3d>& world, bool mirrored) {
    UnroundedStep step;
    const std::vector<uint32_t>& indices = exported.indices;
    if (indices.size() < 3 || world.size() != exported.vertices.size()) return step;
    const Vec3d origin = world[indices[0]];
    double sixVolumes = 0.0, twoAreas = 0.0;
    for (std::size_t f = 0; f + 2 < indices.size(); f += 3) {
        const Vec3d p0 = subtract(world[indices[f]], origin);
        const Vec3d p1 = subtract(world[indices[f + 1]], origin);
        const Vec3d p2 = subtract(world[indices[f + 2]], origin);
        const Vec3d n = cross(subtract(p1, p0), subtract(p2, p0));
        sixVolumes += p0.x * n.x + p0.y * n.y + p0.z * n.z;
        twoAreas += std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    }
    step.volume = (mirrored ? -sixVolumes : sixVolumes) / 6.0;
    step.surfaceArea = twoAreas / 2.0;
    return step;
}

}  // namespace

void runOurChainUnrounded(const cli::Scene& scene, AlgorithmPaths paths,
                          const std::function<void(const UnroundedStep&)>& onStep) {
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
        importObjectA(workspace, meshA ? &viewA : nullptr, worldA, &computedA);
        workspace.meshB = importMesh(meshB.view(), worldB, &computedB);
        const CsgContext context{.paths = paths, .scratch = &keptScratch(workspace)};
        runOperation(workspace, step.operation, step.optimize, context);
        meshA = exportResult(workspace);

        UnroundedStep outcome;
        if (meshA) {
            positionsA = computedPositionsOf(*workspace.result, worldA).world;
            outcome = measured(*meshA, positionsA, linearDeterminant(worldA) < 0.0);
        } else {
            positionsA.clear();
        }
        outcome.step = i;
        onStep(outcome);
        placedA = exactA;
        placedAWorld = worldA;
    }
    releaseGeometry();
}

}  // namespace solimbra::reference
