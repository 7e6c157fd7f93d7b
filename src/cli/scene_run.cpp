#include "cli/scene_run.h"

#include <chrono>
#include <string>

#include "cli/cli_error.h"
#include "mesh/csg_workspace.h"
#include "mesh/geometry_arena.h"
#include "render/primitive_tables.h"

namespace solimbra::cli {
namespace {

// The program's shared primitive meshes.
struct Primitives {
    RenderMesh box = primitiveTables(PrimitiveKind::Box);
    RenderMesh cylinder = primitiveTables(PrimitiveKind::Cylinder);

    const RenderMesh& of(PrimitiveKind kind) const {
        return kind == PrimitiveKind::Box ? box : cylinder;
    }
};

bool isFinite(const RenderVertex& vertex) {
    return isFinite(Vec3f{vertex.position[0], vertex.position[1], vertex.position[2]});
}

// The world positions that import will compute must be finite: a placement that overflows single
// precision (a scale of 1e38 percent, a position near the float limit) gives no solid to work on.
void requireFiniteWorld(const RenderMesh* mesh, const Matrix4f& world, const std::string& place) {
    if (!mesh) return;
    for (const RenderVertex& vertex : mesh->vertices) {
        const Vec3f p = transformPoint(
            world, Vec3f{vertex.position[0], vertex.position[1], vertex.position[2]});
        if (!isFinite(p)) {
            throw SceneError(place +
                             ": the placement takes the solid beyond the range of single "
                             "precision");
        }
    }
}

// The world positions of the exported vertices, in export's numbering, rounded to float. Export
// writes the result's vertices with refCount > 0 in list order, the order the computed positions
// keep; the k-th of them here is that point rounded once, exactly where the vertex was computed.
// Transforming the exported position back by A's world matrix instead would round twice, and for a
// singular matrix (a scale of 0) export had no inverse to apply.
std::vector<Vec3f> exportedWorldPositions(const ComputedPositions& computed, std::size_t count) {
    if (computed.world.size() != count) {
        throw CliError("internal error: the exported vertices do not match the result's vertices",
                       kExitInternal);
    }
    std::vector<Vec3f> positions;
    positions.reserve(count);
    for (const Vec3d& p : computed.world) {
        positions.push_back(
            Vec3f{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    }
    return positions;
}

// A result can be represented only with finite coordinates in both frames. Model space overflows
// when object A's scale is so close to 0 that the inverse of its world matrix is huge.
void requireFiniteResult(const StepOutcome& outcome, const std::string& place) {
    if (!outcome.exported) return;
    for (const Vec3f& p : outcome.worldPositions) {
        if (!isFinite(p))
            throw SceneError(place + ": the result leaves the range of single precision");
    }
    for (const RenderVertex& vertex : outcome.exported->vertices) {
        if (!isFinite(vertex)) {
            throw SceneError(place +
                             ": the result does not fit single precision in object A's model "
                             "space (object A's scale is too close to 0 to invert)");
        }
    }
}

}  // namespace

StepOutcome computeStep(CsgWorkspace& workspace, const OperandInput& a, const OperandInput& b,
                        Operation operation, bool optimize, AlgorithmPaths paths) {
    StepOutcome outcome;
    outcome.mirrored = linearDeterminant(a.world.world) < 0.0;
    const auto start = std::chrono::steady_clock::now();
    outcome.exported = compute(workspace, a, b, operation, optimize, paths);
    const auto stop = std::chrono::steady_clock::now();
    outcome.milliseconds = std::chrono::duration<double, std::milli>(stop - start).count();
    if (outcome.exported) {
        outcome.computed = computedPositionsOf(*workspace.result, a.world);
        outcome.worldPositions =
            exportedWorldPositions(*outcome.computed, outcome.exported->vertices.size());
    }
    return outcome;
}

void runScene(const Scene& scene, AlgorithmPaths paths,
              const std::function<void(const StepOutcome&)>& onStep) {
    const Primitives primitives;

    // Object A's mesh: the primitive at first, then each step's result (none after an empty one).
    std::optional<RenderMesh> resultAsA;
    const RenderMesh* meshA = &primitives.of(scene.a.kind);
    std::optional<ComputedPositions> computedA;  // where resultAsA was computed

    CsgWorkspace workspace;
    for (std::size_t i = 0; i < scene.steps.size(); ++i) {
        const SceneStep& step = scene.steps[i];
        const std::string place = "steps[" + std::to_string(i) + "]";
        const OperandWorld worldA = operandWorld(step.a, step.angles.yaw, step.angles.pitch, 0.0f);
        const OperandWorld worldB =
            operandWorld(step.b.placement, step.bAngles.yaw, step.bAngles.pitch, 0.0f);
        const RenderMesh& meshB = primitives.of(step.b.kind);
        requireFiniteWorld(meshA, worldA.world,
                           i == 0 ? std::string("a") : "a (object A of " + place + ")");
        requireFiniteWorld(&meshB, worldB.world, place + ".b");

        const RenderMeshView viewA = meshA ? meshA->view() : RenderMeshView{};
        const RenderMeshView viewB = meshB.view();
        StepOutcome outcome = computeStep(
            workspace,
            OperandInput{meshA ? &viewA : nullptr, worldA, computedA ? &*computedA : nullptr},
            OperandInput{&viewB, worldB}, step.operation, step.optimize, paths);
        outcome.index = i;
        requireFiniteResult(outcome, place);

        onStep(outcome);

        // "Postavi kao A": the result is object A from now on, with the positions it was
        // computed at; the next step places it (placedPositions moves them in double when
        // that step places object A elsewhere).
        computedA = std::move(outcome.computed);
        resultAsA = std::move(outcome.exported);
        meshA = resultAsA ? &*resultAsA : nullptr;
    }
    releaseGeometry();
}

}  // namespace solimbra::cli
