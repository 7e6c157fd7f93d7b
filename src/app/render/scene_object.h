#pragma once
// A drawable solid of the scene: object A, object B or the result.
//
// It pairs a solid (its D3DX mesh and what made it) with a material, an optional texture, a
// wireframe flag and a placement, and holds the world built from that placement (in the geometry
// core's own matrix types: the single-precision matrix it is drawn with, and the same placement in
// double, which the compute command hands to mesh import with it), with the operand placement and
// scene rotation that built it, which a step of the chain records.

#include <d3d9.h>
#include <d3dx9.h>

#include "math/matrix4.h"
#include "math/matrix4d.h"
#include "render/placement.h"
#include "render/solid.h"

namespace solimbra {

// The operand placement and the scene rotation (degrees) that give a world matrix: the result's
// matrix too is one, at the origin without a rotation of its own (placement.cpp's tests).
struct PlacedWith {
    Placement placement;
    cli::SceneAngles angles;
};

struct SceneObject {
    SolidPtr solid;  // null: nothing to draw
    D3DMATERIAL9 material = {};
    IDirect3DTexture9* texture = nullptr;  // stage 0 texture, shared, never released
    bool wireframe = false;
    OperandWorld world;     // used by the next draw (world.world) and by mesh import
    PlacedWith placedWith;  // what built `world`
    Placement placement;    // position, rotation (degrees), scale (percent)
};

// The object's D3DX mesh, or null.
inline ID3DXMesh* meshOf(const SceneObject& object) {
    return object.solid ? object.solid->mesh : nullptr;
}

// Defaults: no solid, no texture, filled, identity world, placement at the origin unrotated at
// 100 %, material with white diffuse and ambient colours (specular, emissive and power 0).
void initSceneObject(SceneObject& object);

// Operands: world = scale x own rotation x translation x scene rotation (degrees).
void buildOperandWorld(SceneObject& object, float yaw, float pitch, float roll);

// The result: world = scale x rotation x translation, where rotation takes its yaw from the first
// component and its pitch from the second.
void buildResultWorld(SceneObject& object);

// The world matrix as Direct3D takes it (the same 16 floats, row vectors).
D3DMATRIX toD3DMatrix(const Matrix4f& matrix);

}  // namespace solimbra
