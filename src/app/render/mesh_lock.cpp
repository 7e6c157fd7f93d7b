/*
 * Locks both buffers of a mesh on construction, describes them in one view and unlocks them on
 * destruction, so the view's pointers must not be used after the object is gone.
 */
#include "render/mesh_lock.h"

namespace solimbra {

LockedMeshView::LockedMeshView(ID3DXMesh* mesh) : mesh_(mesh) {
    if (mesh_ == nullptr) return;
    void* vertices = nullptr;
    void* indices = nullptr;
    // Each lock is recorded separately: if only one succeeds, or the vertex size does not match,
    // the destructor still undoes exactly the locks that were taken.
    vertexLocked_ = SUCCEEDED(mesh_->LockVertexBuffer(D3DLOCK_READONLY, &vertices));
    indexLocked_ = SUCCEEDED(mesh_->LockIndexBuffer(D3DLOCK_READONLY, &indices));
    // Only meshes in the renderable format (32-byte vertices) can be read as such.
    if (!vertexLocked_ || !indexLocked_ || mesh_->GetNumBytesPerVertex() != sizeof(RenderVertex))
        return;
    view_.vertices = static_cast<const RenderVertex*>(vertices);
    view_.vertexCount = mesh_->GetNumVertices();
    view_.indices = indices;
    view_.indices32 = (mesh_->GetOptions() & D3DXMESH_32BIT) != 0;
    view_.faceCount = mesh_->GetNumFaces();
    locked_ = true;
}

LockedMeshView::~LockedMeshView() {
    if (vertexLocked_) mesh_->UnlockVertexBuffer();
    if (indexLocked_) mesh_->UnlockIndexBuffer();
}

}  // namespace solimbra
