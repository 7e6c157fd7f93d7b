#include "render/solid.h"

#include <utility>

#include "render/primitive_meshes.h"

namespace solimbra {

namespace {

// Bytes a mesh keeps alive: its vertices and indices in the managed pool (a system-memory copy
// and the device's), and the computation's copy with the world positions in float and in double.
std::size_t meshBytes(const RenderMesh& mesh) {
    constexpr std::size_t kPerVertex =
        2 * sizeof(RenderVertex) + sizeof(RenderVertex) + sizeof(Vec3f) + sizeof(Vec3d);
    constexpr std::size_t kPerIndex = 2 * 4 + 4;
    return mesh.vertices.size() * kPerVertex + mesh.indices.size() * kPerIndex;
}

}  // namespace

Solid::~Solid() {
    if (mesh != nullptr && !sharedPrimitive) mesh->Release();
}

SolidPtr primitiveSolid(ID3DXMesh* mesh, PrimitiveKind kind, bool shared) {
    auto solid = std::make_shared<Solid>();
    solid->mesh = mesh;
    solid->sharedPrimitive = shared;
    solid->chain.first = kind;
    return solid;
}

const ComputedPositions* computedPositions(const SolidPtr& solid) {
    if (!solid || !solid->outcome || !solid->outcome->computed) return nullptr;
    return &*solid->outcome->computed;
}

SolidPtr computedSolid(IDirect3DDevice9* device, cli::StepOutcome outcome, Chain chain) {
    auto solid = std::make_shared<Solid>();
    if (outcome.exported) {
        solid->mesh = createRenderableMesh(device, *outcome.exported);
        if (solid->mesh == nullptr) return nullptr;
        solid->bytes = meshBytes(*outcome.exported);
    }
    solid->chain = std::move(chain);
    solid->outcome = std::move(outcome);
    return solid;
}

}  // namespace solimbra
