#include "commands.h"

#include <optional>
#include <utility>

#include "app_globals.h"
#include "cli/scene_run.h"
#include "croatian_texts.h"
#include "edit_history.h"
#include "fatal_error.h"
#include "render/device.h"
#include "render/draw_scene_object.h"
#include "render/mesh_lock.h"
#include "wait_cursor.h"

namespace solimbra {

namespace {

// The operands as imported and the result of the last computation; its geometry records are
// released when the next computation begins.
CsgWorkspace workspace;

// True from the frame that starts a computation until a frame sees "Izračunaj" released.
bool computeLatch = false;

// Runs the computation on object A's and object B's meshes and world matrices as they stand.
cli::StepOutcome runComputation(Operation operation, bool optimize) {
    WaitCursor busy;
    const LockedMeshView meshA(meshOf(*objectA));
    // Both operands may hold the same shared primitive: it is locked once.
    const bool sameMesh = meshOf(*objectB) == meshOf(*objectA);
    const LockedMeshView meshB(sameMesh ? nullptr : meshOf(*objectB));
    // An earlier result imports the positions it was computed at, as the tool's chains do.
    const ComputedPositions* computedA = computedPositions(objectA->solid);
    const OperandInput a{meshA.view(), objectA->world, computedA};
    const OperandInput b{sameMesh ? meshA.view() : meshB.view(), objectB->world};
    return cli::computeStep(workspace, a, b, operation, optimize, builtInAlgorithmPaths());
}

// The step of the chain this computation is: object B as it was placed, the operation, and where
// object A stood and how each operand was turned with the scene.
cli::SceneStep stepOf(Operation operation, bool optimize) {
    cli::SceneStep step;
    step.b.kind = objectB->solid ? objectB->solid->chain.first : PrimitiveKind::Box;
    step.b.placement = objectB->placedWith.placement;
    step.bAngles = objectB->placedWith.angles;
    step.operation = operation;
    step.optimize = optimize;
    step.a = objectA->placedWith.placement;
    step.angles = objectA->placedWith.angles;
    return step;
}

// A result object in object A's frame, with object A's texture (shared) and scale.
std::unique_ptr<SceneObject> makeResultObject(SolidPtr solid) {
    auto result = std::make_unique<SceneObject>();
    initSceneObject(*result);
    result->solid = std::move(solid);
    result->texture = objectA->texture;
    result->placement.scale = objectA->placement.scale;
    return result;
}

}  // namespace

void setResultAsA(const PanelSnapshot& now) {
    if (!now.setAsAPushed || !resultObject) return;
    recordBeforeCommand(now);
    // The former object A goes; its solid stays while Undo may bring it back.
    objectA = std::move(resultObject);
}

void computeResult(const PanelSnapshot& now) {
    if (!now.computePushed) {
        computeLatch = false;
        return;
    }
    if (computeLatch) return;
    computeLatch = true;
    // One of the five radio buttons is always selected: the group starts with "Razlika" and a
    // user cannot clear an automatic radio button.
    if (!now.operation) return;
    recordBeforeCommand(now);
    const Chain chainOfA = objectA->solid ? objectA->solid->chain : Chain{};
    const cli::SceneStep step = stepOf(*now.operation, now.optimize);
    SolidPtr solid = computedSolid(device, runComputation(step.operation, step.optimize),
                                   extended(chainOfA, step));
    if (!solid) reportError(texts::kNoResultMesh);
    resultObject = makeResultObject(std::move(solid));
}

void drawResult(const PanelSnapshot& now) {
    if (!resultObject || now.hideResult) return;
    resultObject->placement.position = {0.0f, 0.0f, 0.0f};
    resultObject->placement.rotation = {static_cast<float>(sceneYaw),
                                        static_cast<float>(scenePitch), 0.0f};
    buildResultWorld(*resultObject);
    drawSceneObject(device, *resultObject);
}

}  // namespace solimbra
