/*
 * Draws one scene object through device state that outlasts the call, taking the world matrix
 * built beforehand in the object, and loads the texture that filled objects show.
 */
#include "render/draw_scene_object.h"

#include <d3dx9.h>

namespace solimbra {

namespace {

constexpr char kTextureFile[] = "textura.png";
// Shininess of the filled material; specular lighting stays off, so it shows nothing.
constexpr float kFilledPower = 240.0f;

void setRgb(D3DCOLORVALUE& colour, float value) {
    colour.r = value;
    colour.g = value;
    colour.b = value;
}

// White diffuse, ambient and specular, no emission; the alpha parts stay as they are.
void whitenMaterial(D3DMATERIAL9& material) {
    setRgb(material.Diffuse, 1.0f);
    setRgb(material.Ambient, 1.0f);
    setRgb(material.Specular, 1.0f);
    setRgb(material.Emissive, 0.0f);
    material.Power = kFilledPower;
}

}  // namespace

void drawSceneObject(IDirect3DDevice9* device, SceneObject& object) {
    ID3DXMesh* mesh = meshOf(object);
    if (mesh == nullptr) return;
    device->SetMaterial(&object.material);
    device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    if (object.wireframe) {
        device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
        device->SetTexture(0, nullptr);
    } else {
        // The fill mode stays set on the device between draws, so both branches set it; otherwise
        // a solid drawn after a wireframe would inherit its lines.
        device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
        whitenMaterial(object.material);
        // SetMaterial copies the structure, so the whitened values reach the device only through
        // this second call. They also stay in the object for a later wireframe draw.
        device->SetMaterial(&object.material);
        if (object.texture != nullptr) device->SetTexture(0, object.texture);
    }
    const D3DMATRIX world = toD3DMatrix(object.world.world);
    device->SetTransform(D3DTS_WORLD, &world);
    mesh->DrawSubset(0);
}

void loadOperandTexture(IDirect3DDevice9* device, SceneObject& object) {
    // A null texture makes drawSceneObject skip its SetTexture call.
    if (FAILED(D3DXCreateTextureFromFileA(device, kTextureFile, &object.texture)))
        object.texture = nullptr;
}

}  // namespace solimbra
