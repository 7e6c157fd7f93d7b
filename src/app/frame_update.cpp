#include "frame_update.h"

#include "app_globals.h"
#include "commands.h"
#include "render/camera.h"
#include "render/device.h"
#include "render/device_recovery.h"
#include "render/draw_scene_object.h"
#include "render/overlay_text.h"
#include "render/primitive_meshes.h"
#include "win32_controls.h"

namespace solimbra {

namespace {

constexpr D3DCOLOR kBackground = D3DCOLOR_ARGB(255, 255, 255, 255);  // the empty view is white
constexpr D3DCOLOR kAmbient = D3DCOLOR_ARGB(255, 150, 150, 150);
// Material shininess the operands get when blackened; specular lighting stays off.
constexpr float kOperandPower = 240.0f;

// Gives the operand the shared mesh of the chosen primitive when the choice differs from what it
// was last given; the mesh it held before goes.
void choosePrimitive(SceneObject& object, PrimitiveKind& given, HWND boxRadio,
                     HWND cylinderRadio) {
    if (isChecked(boxRadio) && given != PrimitiveKind::Box) {
        given = PrimitiveKind::Box;
        abandonMesh(object.mesh);
        object.mesh = sharedPrimitives.box;
    }
    if (isChecked(cylinderRadio) && given != PrimitiveKind::Cylinder) {
        given = PrimitiveKind::Cylinder;
        abandonMesh(object.mesh);
        object.mesh = sharedPrimitives.cylinder;
    }
}

Vec3f fieldValues(NumericField* const (&fields)[3]) {
    return {fields[0]->value, fields[1]->value, fields[2]->value};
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
void updateAndDrawOperand(SceneObject& object, HWND hideCheck, const PlacementFields& fields) {
    if (isChecked(hideCheck)) return;
    object.placement.rotation = fieldValues(fields.rotation);
    object.placement.position = fieldValues(fields.position);
    object.placement.scale = fieldValues(fields.scale);
    buildOperandWorld(object, static_cast<float>(sceneYaw), static_cast<float>(scenePitch), 0.0f);
    blackenMaterial(object.material);
    drawSceneObject(device, object);
}

void applyDrawingMode() {
    const bool wireframe = isChecked(panel.wireframeRadio);
    for (SceneObject* object : {objectA.get(), objectB.get(), resultObject.get()})
        if (object != nullptr) object->wireframe = wireframe;
}

// Culling and the directional light, which the next frame's draws use.
void applyNextFrameState() {
    device->SetRenderState(D3DRS_CULLMODE,
                           isChecked(panel.cullingCheck) ? D3DCULL_CCW : D3DCULL_NONE);
    D3DLIGHT9 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.5f};
    light.Direction = {-1.0f, -0.3f, -1.0f};
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
}

// The device operations the lost-device recovery needs.
class FrameDeviceOps final : public DeviceRecoveryOps {
public:
    CooperativeLevel testCooperativeLevel() override { return deviceCooperativeLevel(); }
    void releaseDeviceResources() override { releaseOverlayFontResources(); }
    bool resetDevice() override { return solimbra::resetDevice(); }
    void restoreDeviceResources() override {
        restoreOverlayFontResources();
        applyNextFrameState();
    }
};

DeviceRecovery deviceRecovery;

}  // namespace

void frameUpdate() {
    FrameDeviceOps ops;
    if (!deviceRecovery.beginFrame(ops)) return;  // lost: nothing can be drawn now

    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    device->BeginScene();
    drawOverlayText(scenePitch);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, kAmbient);

    // Operands: primitive choice, placement from the panel, drawing.
    choosePrimitive(*objectA, primitiveOfA, panel.boxARadio, panel.cylinderARadio);
    choosePrimitive(*objectB, primitiveOfB, panel.boxBRadio, panel.cylinderBRadio);
    updateAndDrawOperand(*objectA, panel.hideACheck, fieldsA);
    updateAndDrawOperand(*objectB, panel.hideBCheck, fieldsB);
    updateCamera(camera, device);

    // Commands and the result.
    setResultAsA();
    computeResult();
    drawResult();

    // State for the next frame.
    applyDrawingMode();
    applyNextFrameState();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace solimbra
