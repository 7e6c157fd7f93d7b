#pragma once
// Read access to a D3DX mesh's buffers as the geometry core takes them.

#include <d3dx9.h>

#include "mesh/render_buffers.h"

namespace solimbra {

// Locks the vertex and index buffers of a mesh for reading for as long as it lives. `view()` is
// null for a null mesh or when a buffer cannot be locked.
class LockedMeshView {
public:
    explicit LockedMeshView(ID3DXMesh* mesh);
    ~LockedMeshView();
    LockedMeshView(const LockedMeshView&) = delete;
    LockedMeshView& operator=(const LockedMeshView&) = delete;

    const RenderMeshView* view() const { return locked_ ? &view_ : nullptr; }

private:
    ID3DXMesh* mesh_ = nullptr;
    bool vertexLocked_ = false;
    bool indexLocked_ = false;
    bool locked_ = false;
    RenderMeshView view_;
};

}  // namespace solimbra
