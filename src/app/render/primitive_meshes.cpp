/*
 * Builds D3DX meshes from vertex and index tables. The box and cylinder functions only make the
 * tables; createRenderableMesh chooses the index width, creates the mesh and has fillMesh copy
 * vertices, indices and attributes into it. The caller owns the mesh that is returned.
 */
#include "render/primitive_meshes.h"

#include <cstdint>
#include <cstring>

#include "render/primitive_tables.h"

namespace solimbra {

SharedPrimitives sharedPrimitives;

namespace {

// Must match the layout of RenderVertex, as fillMesh copies the vertices as raw bytes: 12 for the
// position, 12 for the normal and 8 for the texture coordinates make 32.
constexpr DWORD kVertexFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// Most vertices of a mesh with 16-bit indices that every D3DX accepts: index 0xFFFF is left
// unused, as some implementations refuse a 16-bit mesh of 65 536 vertices.
constexpr std::size_t kMax16BitMeshVertices = 65535;

// With 65535 vertices the highest index is 65534 and 16 bits do; one vertex more would need index
// 0xFFFF, so the mesh gets 32-bit indices. Creation and filling both ask this function, which
// keeps the buffer's width and the written type the same.
bool needsWideIndices(const RenderMesh& tables) {
    return tables.needs32BitIndices || tables.vertices.size() > kMax16BitMeshVertices;
}

// Index must have the width the mesh was created with, or the entries would land at the wrong
// offsets.
template <typename Index>
void writeIndices(ID3DXMesh* mesh, const RenderMesh& tables) {
    void* data = nullptr;
    if (FAILED(mesh->LockIndexBuffer(0, &data))) return;
    auto* indices = static_cast<Index*>(data);
    for (std::size_t i = 0; i < tables.indices.size(); ++i)
        indices[i] = static_cast<Index>(tables.indices[i]);
    mesh->UnlockIndexBuffer();
}

bool fillMesh(ID3DXMesh* mesh, const RenderMesh& tables) {
    void* vertices = nullptr;
    if (FAILED(mesh->LockVertexBuffer(0, &vertices))) return false;
    std::memcpy(vertices, tables.vertices.data(), tables.vertices.size() * sizeof(RenderVertex));
    mesh->UnlockVertexBuffer();
    if (needsWideIndices(tables))
        writeIndices<uint32_t>(mesh, tables);
    else
        writeIndices<uint16_t>(mesh, tables);
    // Every face belongs to subset 0, which DrawSubset(0) draws; a new mesh's attribute buffer
    // is not guaranteed to be zero.
    DWORD* attributes = nullptr;
    if (FAILED(mesh->LockAttributeBuffer(0, &attributes))) return false;
    // The attribute buffer holds one DWORD per face, not per vertex or index.
    std::memset(attributes, 0, tables.faceCount() * sizeof(DWORD));
    mesh->UnlockAttributeBuffer();
    return true;
}

}  // namespace

ID3DXMesh* createRenderableMesh(IDirect3DDevice9* device, const RenderMesh& tables) {
    // Empty tables are turned away here, before D3DX is asked for a mesh without faces or
    // vertices.
    if (device == nullptr || tables.faceCount() == 0 || tables.vertices.empty()) return nullptr;
    const DWORD options = D3DXMESH_MANAGED | (needsWideIndices(tables) ? D3DXMESH_32BIT : 0);
    ID3DXMesh* mesh = nullptr;
    if (FAILED(D3DXCreateMeshFVF(tables.faceCount(), static_cast<DWORD>(tables.vertices.size()),
                                 options, kVertexFormat, device, &mesh)))
        return nullptr;
    if (!fillMesh(mesh, tables)) {
        // The mesh already exists when filling fails, so it is released here; the caller gets null
        // and could not do it.
        mesh->Release();
        return nullptr;
    }
    return mesh;
}

ID3DXMesh* createBoxMesh(IDirect3DDevice9* device, float width, float height, float depth) {
    return createRenderableMesh(device, boxTables(width, height, depth));
}

ID3DXMesh* createCylinderMesh(IDirect3DDevice9* device, float radius, float height) {
    return createRenderableMesh(device, cylinderTables(radius, height));
}

}  // namespace solimbra
