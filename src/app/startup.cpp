/*
 * Brings the program up in one pass, with each step leaving its product in globals that later
 * steps read. The device comes first because the font, the meshes and the operand textures are all
 * made on it, and the Options window must exist before its controls can be placed in it. A step
 * whose failure is checked tells the user itself and returns false, which ends the sequence there.
 */
#include "startup.h"

#include "app_globals.h"
#include "control_panel.h"
#include "croatian_texts.h"
#include "fatal_error.h"
#include "render/camera.h"
#include "render/device.h"
#include "render/draw_scene_object.h"
#include "render/overlay_text.h"
#include "render/primitive_meshes.h"

namespace solimbra {

namespace {

bool startDevice() {
    switch (createDevice(mainWindow)) {
        case DeviceCreation::Created: return true;
        case DeviceCreation::NoDirect3D: reportError(texts::kNoDirect3D); return false;
        case DeviceCreation::NoDevice: reportError(texts::kNoDevice); return false;
    }
    // Reached only for a value that none of the cases names.
    return false;
}

// The Options window at the screen's top-left corner, the main window right beside it.
void openOptionsWindow() {
    optionsWindow = createOptionsWindow(appInstance, mainWindow);
    RECT options = {};
    GetWindowRect(optionsWindow, &options);
    // MoveWindow takes a width and a height while the RECT holds edges: left 50 and right 350 give
    // a width of 300, and the main window then starts at x = 300.
    MoveWindow(optionsWindow, 0, 0, options.right - options.left, options.bottom - options.top,
               TRUE);
    RECT main = {};
    GetWindowRect(mainWindow, &main);
    MoveWindow(mainWindow, options.right - options.left, 0, main.right - main.left,
               main.bottom - main.top, TRUE);
}

ID3DXMesh* newBox() { return createBoxMesh(device, primitiveSize, primitiveSize, primitiveSize); }

// An operand with its own box and its own texture.
std::unique_ptr<SceneObject> createOperand(ID3DXMesh* box) {
    auto object = std::make_unique<SceneObject>();
    initSceneObject(*object);
    object->mesh = box;
    loadOperandTexture(device, *object);
    return object;
}

bool createScene() {
    sharedPrimitives.box = newBox();
    sharedPrimitives.cylinder = createCylinderMesh(device, primitiveSize, primitiveSize);
    ID3DXMesh* boxOfA = newBox();
    ID3DXMesh* boxOfB = newBox();
    // All four meshes are checked before either operand is made, so no operand starts with a null
    // mesh.
    if (sharedPrimitives.box == nullptr || sharedPrimitives.cylinder == nullptr ||
        boxOfA == nullptr || boxOfB == nullptr) {
        reportError(texts::kNoPrimitiveMesh);
        return false;
    }
    objectA = createOperand(boxOfA);
    // Object A starts as a flat slab, ten times as long in x and z as in y.
    objectA->placement.scale = {100.0f, 10.0f, 100.0f};
    objectB = createOperand(boxOfB);
    objectB->placement.position = {20.0f, 20.0f, 20.0f};
    return true;
}

}  // namespace

bool initApplication() {
    if (!startDevice()) return false;
    openOptionsWindow();
    createPanelControls(optionsWindow);
    if (!createOverlayFont(device)) {
        reportError(texts::kNoFont);
        return false;
    }
    if (!createScene()) return false;
    initCamera(camera);
    placeCameraAtStart(camera);
    return true;
}

}  // namespace solimbra
