#include "commands.h"

#include <optional>
#include <utility>

#include "app_globals.h"
#include "compute/computation.h"
#include "croatian_texts.h"
#include "fatal_error.h"
#include "render/device.h"
#include "render/draw_scene_object.h"
#include "render/mesh_lock.h"
#include "render/primitive_meshes.h"
#include "wait_cursor.h"
#include "win32_controls.h"

namespace solimbra {

namespace {

// The operands as imported and the result of the last computation; its geometry records are
// released when the next computation begins.
CsgWorkspace workspace;

// True from the frame that starts a computation until a frame sees "Izračunaj" released.
bool computeLatch = false;

// The operation of the selected radio button, tested in the panel's order.
std::optional<Operation> selectedOperation() {
    if (isChecked(panel.differenceRadio)) return Operation::Difference;
    if (isChecked(panel.unionRadio)) return Operation::Union;
    if (isChecked(panel.intersectionRadio)) return Operation::Intersection;
    if (isChecked(panel.discontinuityRadio)) return Operation::Discontinuity;
    if (isChecked(panel.mergeRadio)) return Operation::Merging;
    return std::nullopt;
}

// Runs the computation on object A's and object B's meshes and world matrices as they stand;
// nothing when the result is empty.
std::optional<RenderMesh> runComputation(Operation operation, bool optimize) {
    WaitCursor busy;
    const LockedMeshView meshA(objectA->mesh);
    // Both operands may hold the same shared primitive: it is locked once.
    const bool sameMesh = objectB->mesh == objectA->mesh;
    const LockedMeshView meshB(sameMesh ? nullptr : objectB->mesh);
    const OperandInput a{meshA.view(), objectA->world,
                         objectA->computed ? &*objectA->computed : nullptr};
    const OperandInput b{sameMesh ? meshA.view() : meshB.view(), objectB->world};
    return compute(workspace, a, b, operation, optimize);
}

// A result object in object A's frame, with object A's texture (shared) and scale.
std::unique_ptr<SceneObject> makeResultObject(const std::optional<RenderMesh>& mesh) {
    auto result = std::make_unique<SceneObject>();
    initSceneObject(*result);
    if (mesh) {
        result->mesh = createRenderableMesh(device, *mesh);
        if (result->mesh == nullptr) reportError(texts::kNoResultMesh);
        result->computed = computedPositionsOf(*workspace.result, objectA->world);
    }
    result->texture = objectA->texture;
    result->placement.scale = objectA->placement.scale;
    return result;
}

// The former result is no longer shown: its mesh is released with it.
void replaceResult(std::unique_ptr<SceneObject> next) {
    if (resultObject) abandonMesh(resultObject->mesh);
    resultObject = std::move(next);
}

}  // namespace

void setResultAsA() {
    if (!isPushed(panel.setAsAButton) || !resultObject) return;
    // The former object A goes, and with it its own mesh (never a shared primitive).
    abandonMesh(objectA->mesh);
    objectA = std::move(resultObject);
}

void computeResult() {
    if (!isPushed(panel.computeButton)) {
        computeLatch = false;
        return;
    }
    if (computeLatch) return;
    computeLatch = true;
    const std::optional<Operation> operation = selectedOperation();
    std::optional<RenderMesh> mesh;
    if (operation) mesh = runComputation(*operation, isChecked(panel.optimizeCheck));
    replaceResult(makeResultObject(mesh));
}

void drawResult() {
    if (!resultObject || isChecked(panel.hideResultCheck)) return;
    resultObject->placement.position = {0.0f, 0.0f, 0.0f};
    resultObject->placement.rotation = {static_cast<float>(sceneYaw),
                                        static_cast<float>(scenePitch), 0.0f};
    buildResultWorld(*resultObject);
    drawSceneObject(device, *resultObject);
}

}  // namespace solimbra
