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

// The world positions of the exported vertices, in export's numbering. Export writes the result's
// vertices with refCount > 0 in list order, each rounded from double to float and then transformed
// into A's model space; the k-th of them here is that rounded point, exactly where the vertex was
// computed. Transforming the exported position back by A's world matrix instead would round twice,
// and for a singular matrix (a scale of 0) export had no inverse to apply.
std::vector<Vec3f> exportedWorldPositions(const PolygonMesh& result, std::size_t count) {
    std::vector<Vec3f> positions;
    positions.reserve(count);
    for (const MeshVertex* vertex : result.vertices) {
        if (vertex->refCount <= 0) continue;
        positions.push_back(Vec3f{static_cast<float>(vertex->position.x),
                                  static_cast<float>(vertex->position.y),
                                  static_cast<float>(vertex->position.z)});
    }
    if (positions.size() != count) {
        throw CliError("internal error: the exported vertices do not match the result's vertices",
                       kExitInternal);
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

void runScene(const Scene& scene, AlgorithmPaths paths,
              const std::function<void(const StepOutcome&)>& onStep) {
    const Primitives primitives;
    const Matrix4f worldA =
        operandWorldMatrix(scene.a.placement, scene.sceneYaw, scene.scenePitch, 0.0f);
    const bool mirrored = linearDeterminant(worldA) < 0.0;

    // Object A's mesh: the primitive at first, then each step's result (none after an empty one).
    std::optional<RenderMesh> resultAsA;
    const RenderMesh* meshA = &primitives.of(scene.a.kind);
    std::optional<ComputedPositions> computedA;  // where resultAsA was computed

    CsgWorkspace workspace;
    for (std::size_t i = 0; i < scene.steps.size(); ++i) {
        const SceneStep& step = scene.steps[i];
        const std::string place = "steps[" + std::to_string(i) + "]";
        const Matrix4f worldB =
            operandWorldMatrix(step.b.placement, scene.sceneYaw, scene.scenePitch, 0.0f);
        const RenderMesh& meshB = primitives.of(step.b.kind);
        requireFiniteWorld(meshA, worldA,
                           i == 0 ? std::string("a") : "a (object A of " + place + ")");
        requireFiniteWorld(&meshB, worldB, place + ".b");

        const RenderMeshView viewA = meshA ? meshA->view() : RenderMeshView{};
        const RenderMeshView viewB = meshB.view();
        StepOutcome outcome;
        outcome.index = i;
        outcome.mirrored = mirrored;
        const auto start = std::chrono::steady_clock::now();
        outcome.exported = compute(
            workspace,
            OperandInput{meshA ? &viewA : nullptr, worldA, computedA ? &*computedA : nullptr},
            OperandInput{&viewB, worldB}, step.operation, step.optimize, paths);
        const auto stop = std::chrono::steady_clock::now();
        outcome.milliseconds = std::chrono::duration<double, std::milli>(stop - start).count();
        if (outcome.exported) {
            outcome.worldPositions =
                exportedWorldPositions(*workspace.result, outcome.exported->vertices.size());
        }
        requireFiniteResult(outcome, place);

        onStep(outcome);

        // "Postavi kao A": the result is object A from now on, with A's placement and the
        // positions it was computed at.
        if (outcome.exported) {
            computedA = computedPositionsOf(*workspace.result, worldA);
        } else {
            computedA.reset();
        }
        resultAsA = std::move(outcome.exported);
        meshA = resultAsA ? &*resultAsA : nullptr;
    }
    releaseGeometry();
}

}  // namespace solimbra::cli
