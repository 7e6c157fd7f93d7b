#pragma once
// A drawable solid of the scene: object A, object B or the result.
//
// It pairs a D3DX mesh with a material, an optional texture, a wireframe flag and a placement, and
// holds the world matrix built from that placement (in the geometry core's own single-precision
// matrix type, which the compute command hands to mesh import as it is).

#include <d3d9.h>
#include <d3dx9.h>

#include <optional>

#include "math/matrix4.h"
#include "mesh/computed_positions.h"
#include "render/placement.h"

namespace solimbra {

struct SceneObject {
    ID3DXMesh* mesh = nullptr;              // not owned here: see primitive_meshes.h
    D3DMATERIAL9 material = {};
    IDirect3DTexture9* texture = nullptr;   // stage 0 texture, shared, never released
    bool wireframe = false;
    Matrix4f world = identityMatrix();      // used by the next draw and by mesh import
    Placement placement;                    // position, rotation (degrees), scale (percent)
    // A result's vertices where they were computed, in double (none for a primitive): the next
    // computation imports these rather than the mesh's rounded floats.
    std::optional<ComputedPositions> computed;
};

// Defaults: no mesh, no texture, filled, identity world, placement at the origin unrotated at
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
