#include "frame_update.h"

#include "app_globals.h"
#include "commands.h"
#include "document.h"
#include "panel_snapshot.h"
#include "render/camera.h"
#include "render/device.h"
#include "render/device_recovery.h"
#include "render/draw_scene_object.h"
#include "render/overlay_text.h"
#include "render/primitive_meshes.h"

namespace solimbra {

namespace {

constexpr D3DCOLOR kBackground = D3DCOLOR_ARGB(255, 255, 255, 255);  // the empty view is white
constexpr D3DCOLOR kAmbient = D3DCOLOR_ARGB(255, 150, 150, 150);
// Material shininess the operands get when blackened; specular lighting stays off.
constexpr float kOperandPower = 240.0f;

// Gives the operand the shared solid of the chosen primitive when the choice differs from what it
// was last given; the solid it held before goes (and with it, for object A, its chain).
void choosePrimitive(SceneObject& object, PrimitiveKind& given, bool box, bool cylinder) {
    if (box && given != PrimitiveKind::Box) {
        given = PrimitiveKind::Box;
        object.solid = sharedPrimitives.box;
    }
    if (cylinder && given != PrimitiveKind::Cylinder) {
        given = PrimitiveKind::Cylinder;
        object.solid = sharedPrimitives.cylinder;
    }
}

// Black colours: in wireframe mode the operands are black lines. Filled drawing whitens them.
void blackenMaterial(D3DMATERIAL9& material) {
    for (D3DCOLORVALUE* colour :
         {&material.Diffuse, &material.Ambient, &material.Specular, &material.Emissive}) {
        colour->r = 0.0f;
        colour->g = 0.0f;
        colour->b = 0.0f;
    }
    material.Power = kOperandPower;
}

// A shown operand takes the panel's placement and is drawn; a hidden one keeps the world matrix
// of the last frame in which it was shown.
void updateAndDrawOperand(SceneObject& object, bool hidden, const Placement& placement) {
    if (hidden) return;
    object.placement = placement;
    buildOperandWorld(object, static_cast<float>(sceneYaw), static_cast<float>(scenePitch), 0.0f);
    blackenMaterial(object.material);
    drawSceneObject(device, object);
}

void applyDrawingMode(bool wireframe) {
    for (SceneObject* object : {objectA.get(), objectB.get(), resultObject.get()})
        if (object != nullptr) object->wireframe = wireframe;
}

// Culling and the directional light, which the next frame's draws use.
void applyNextFrameState(bool culling) {
    device->SetRenderState(D3DRS_CULLMODE, culling ? D3DCULL_CCW : D3DCULL_NONE);
    D3DLIGHT9 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.5f};
    light.Direction = {-1.0f, -0.3f, -1.0f};
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
}

// The device operations the lost-device recovery needs; `culling` is the frame's panel state.
class FrameDeviceOps final : public DeviceRecoveryOps {
public:
    explicit FrameDeviceOps(bool culling) : culling_(culling) {}
    CooperativeLevel testCooperativeLevel() override { return deviceCooperativeLevel(); }
    void releaseDeviceResources() override { releaseOverlayFontResources(); }
    bool resetDevice() override { return solimbra::resetDevice(); }
    void restoreDeviceResources() override {
        restoreOverlayFontResources();
        applyNextFrameState(culling_);
    }

private:
    bool culling_;
};

DeviceRecovery deviceRecovery;

}  // namespace

void frameUpdate() {
    const PanelSnapshot now = readPanel();
    FrameDeviceOps ops(now.culling);
    if (!deviceRecovery.beginFrame(ops)) return;  // lost: nothing can be drawn now

    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    device->BeginScene();
    drawOverlayText(scenePitch);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, kAmbient);

    // Operands: primitive choice, placement from the panel, drawing.
    choosePrimitive(*objectA, primitiveOfA, now.boxA, now.cylinderA);
    choosePrimitive(*objectB, primitiveOfB, now.boxB, now.cylinderB);
    updateAndDrawOperand(*objectA, now.hideA, now.placementA);
    updateAndDrawOperand(*objectB, now.hideB, now.placementB);
    updateCamera(camera, device);

    // Commands and the result.
    setResultAsA(now);
    computeResult(now);
    drawResult(now);

    // State for the next frame.
    applyDrawingMode(now.wireframe);
    applyNextFrameState(now.culling);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);

    // The title and the menu follow what the frame changed.
    refreshDocumentUi();
}

}  // namespace solimbra
