#pragma once
// Drawing a scene object, and the texture the operands carry.

#include <d3d9.h>

#include "render/scene_object.h"

namespace solimbra {

// Draws `object` on `device` (between BeginScene and EndScene): wireframe objects with the
// material they hold and no texture; filled objects with a white material (written into the
// object) and their texture, if they have one. An object without a mesh draws nothing.
void drawSceneObject(IDirect3DDevice9* device, SceneObject& object);

// Loads "textura.png" from the working directory into the object's texture; a missing or
// unreadable file leaves the object untextured.
void loadOperandTexture(IDirect3DDevice9* device, SceneObject& object);

}  // namespace solimbra
