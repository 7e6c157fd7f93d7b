#pragma once
// The program's D3DX meshes in the renderable format: 32-byte vertices (position, normal, one
// texture-coordinate pair), a triangle list in one subset, in the managed pool so that they
// survive a reset of the device.
//
// Ownership: the shared box and cylinder and the operands' private boxes are made at start-up;
// results are made by the compute command. Each mesh belongs to a Solid (solid.h), which releases
// it when nothing holds the solid any more; the shared primitives are never released.

#include <d3d9.h>
#include <d3dx9.h>

#include "mesh/render_buffers.h"
#include "render/solid.h"

namespace solimbra {

// The D3DX mesh of `tables`: 16-bit indices, or 32-bit ones when the tables say they need them
// (all vertices are kept). Null when Direct3D cannot make it.
ID3DXMesh* createRenderableMesh(IDirect3DDevice9* device, const RenderMesh& tables);

// A box of the given size centred on the origin (24 vertices, 12 faces). Null on failure.
ID3DXMesh* createBoxMesh(IDirect3DDevice9* device, float width, float height, float depth);
// A nine-sided cylinder about the y axis centred on the origin (22 vertices, 36 faces).
ID3DXMesh* createCylinderMesh(IDirect3DDevice9* device, float radius, float height);

// The box and cylinder that the panel's "Kvadar" and "Valjak" give an operand.
struct SharedPrimitives {
    SolidPtr box;
    SolidPtr cylinder;
};
extern SharedPrimitives sharedPrimitives;

}  // namespace solimbra
