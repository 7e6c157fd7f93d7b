/*
 * Runs chains of mesh operations step by step and hands each Boolean step, with its operands,
 * result and workspace, to a caller's visitor. One loop does the computing: object A starts as a
 * primitive, and each step's result becomes A of the next. The other entry points only build
 * scenes, from a random seed, as a drilled slab or as a sheet of overlapping boxes, and feed them
 * to that loop. Nothing is kept between calls.
 */
#include "cleanup/boolean_chains.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "mesh/computed_positions.h"
#include "render/placement.h"
#include "render/primitive_tables.h"
#include "scene_draws.h"
#include "scene_generator.h"

namespace solimbra::test {
namespace {

// The grid of make_scaling_scenes.py: count points on a square grid centred on the origin, at most
// halfExtent from it, rounded to three decimals.
std::vector<std::pair<float, float>> grid(int count, double halfExtent) {
    // The smallest square that holds count points. For 50 the side is 8, and filling row by row
    // leaves the seventh row with two points and the eighth empty.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    // The max keeps a single point from dividing by zero; start is then zero, so the point lies at
    // the origin.
    const double spacing = 2.0 * halfExtent / std::max(side - 1, 1);
    const double start = -spacing * (side - 1) / 2.0;
    // With side 8 and halfExtent 85 the spacing is 24.2857..., so the second point lies at
    // -60.714.
    auto rounded = [](double v) { return static_cast<float>(std::round(v * 1000.0) / 1000.0); };
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            if (static_cast<int>(points.size()) < count)
                points.push_back({rounded(start + j * spacing), rounded(start + i * spacing)});
        }
    }
    return points;
}

}  // namespace

void forEachBooleanStep(const cli::Scene& scene, const std::string& name,
                        const StepVisitor& visit) {
    const RenderMesh box = primitiveTables(PrimitiveKind::Box);
    const RenderMesh cylinder = primitiveTables(PrimitiveKind::Cylinder);
    // Returns a reference because meshA and the views point into these two meshes, which live for
    // the whole call.
    auto primitive = [&](PrimitiveKind kind) -> const RenderMesh& {
        return kind == PrimitiveKind::Box ? box : cylinder;
    };
    // Stays fixed for the whole chain: every result is placed with this same transform when it
    // serves as the next A.
    const OperandWorld worldA =
        operandWorld(scene.a.placement, scene.sceneYaw, scene.scenePitch, 0.0f);

    // Object A: the primitive at first, then each step's result with the positions it was
    // computed at (none after an empty result).
    std::optional<RenderMesh> resultAsA;
    std::optional<ComputedPositions> computedA;
    const RenderMesh* meshA = &primitive(scene.a.kind);
    for (std::size_t i = 0; i < scene.steps.size(); ++i) {
        const cli::SceneStep& step = scene.steps[i];
        const RenderMeshView viewA = meshA ? meshA->view() : RenderMeshView{};
        const RenderMeshView viewB = primitive(step.b.kind).view();
        const OperandInput a{meshA ? &viewA : nullptr, worldA, computedA ? &*computedA : nullptr};
        const OperandInput b{
            &viewB, operandWorld(step.b.placement, scene.sceneYaw, scene.scenePitch, 0.0f)};
        CsgWorkspace workspace;
        std::optional<RenderMesh> result = compute(workspace, a, b, step.operation, step.optimize);
        // Taken before the visit, which may compute again and so release this result.
        std::optional<ComputedPositions> computed;
        if (result) computed = computedPositionsOf(*workspace.result, worldA);
        const RenderMeshView viewResult = result ? result->view() : RenderMeshView{};
        const OperandInput next{result ? &viewResult : nullptr, worldA,
                                computed ? &*computed : nullptr};
        // Other modes are still computed and passed on as the next A, but not visited, so the step
        // indices a visitor sees can have gaps.
        if (step.operation == Operation::Difference || step.operation == Operation::Union ||
            step.operation == Operation::Intersection) {
            visit(ChainStep{name, static_cast<int>(i), step.operation, step.optimize, a, b,
                            result ? &next : nullptr},
                  workspace);
        }
        // Only now may the old A be replaced: during the visit, operand a still points at its mesh
        // and positions.
        resultAsA = std::move(result);
        computedA = std::move(computed);
        // An empty result gives a null mesh, and the chain goes on with an empty A.
        meshA = resultAsA ? &*resultAsA : nullptr;
    }
}

void forEachRandomResult(uint64_t seed, int chains, const StepVisitor& visit) {
    const scenegen::Family random[] = {scenegen::Family::Random};
    for (const scenegen::GeneratedScene& generated :
         scenegen::generateScenes(seed, static_cast<std::size_t>(chains), random)) {
        forEachBooleanStep(generated.scene, generated.name, visit);
    }
}

void forEachDrillStep(int count, bool optimize, const StepVisitor& visit) {
    cli::Scene scene;
    scene.a = scenegen::box({0, 0, 0}, {200, 10, 200});
    // The outermost holes reach 85 + 5 = 90, inside the slab's edge at 100, and the height of 50
    // passes right through its thickness of 10.
    for (const auto& [x, z] : grid(count, 85.0)) {
        scene.steps.push_back(scenegen::booleanStep(
            Operation::Difference, scenegen::cylinder({x, 0, z}, 5, 50), optimize));
    }
    forEachBooleanStep(scene, "drill chain", visit);
}

// Boxes 10 wide at a pitch of 8 overlap their neighbours by 2, with all tops and bottoms on shared
// planes. The count must be at least 1, as the first cell becomes object A; count boxes make count
// - 1 steps.
void forEachUnionStep(int count, bool optimize, const StepVisitor& visit) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<Vec3f> cells;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            if (static_cast<int>(cells.size()) < count)
                cells.push_back({static_cast<float>(8.0 * (j - (side - 1) / 2.0)), 0.0f,
                                 static_cast<float>(8.0 * (i - (side - 1) / 2.0))});
        }
    }
    cli::Scene scene;
    scene.a = scenegen::box(cells[0], {10, 10, 10});
    for (std::size_t k = 1; k < cells.size(); ++k) {
        scene.steps.push_back(scenegen::booleanStep(
            Operation::Union, scenegen::box(cells[k], {10, 10, 10}), optimize));
    }
    forEachBooleanStep(scene, "union chain", visit);
}

}  // namespace solimbra::test
