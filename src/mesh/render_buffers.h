#pragma once
// The renderable mesh format, as plain buffers: 32-byte vertices (position, normal, one pair of
// texture coordinates) and a triangle list of 16-bit indices, or 32-bit indices for a mesh with
// more vertices than 16 bits address. The program hands import and export the locked buffers of
// its Direct3D meshes; the command-line tool hands them its own arrays.

#include <cstdint>
#include <vector>

namespace solimbra {

struct RenderVertex {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float normal[3] = {0.0f, 0.0f, 0.0f};
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(RenderVertex) == 32, "renderable vertices are 32 bytes");

// Read-only view of a renderable mesh's buffers. `indices` holds 3 * faceCount entries, 16-bit or
// 32-bit wide.
struct RenderMeshView {
    const RenderVertex* vertices = nullptr;
    uint32_t vertexCount = 0;
    const void* indices = nullptr;
    bool indices32 = false;
    uint32_t faceCount = 0;
};

// A renderable mesh in memory, for the tools and the tests. Indices are held 32 bits wide;
// `needs32BitIndices` says whether they fit 16 bits.
struct RenderMesh {
    std::vector<RenderVertex> vertices;
    std::vector<uint32_t> indices;
    bool needs32BitIndices = false;

    uint32_t faceCount() const { return static_cast<uint32_t>(indices.size() / 3); }
    RenderMeshView view() const {
        return {vertices.data(), static_cast<uint32_t>(vertices.size()), indices.data(), true,
                faceCount()};
    }
};

// Most vertices that 16-bit indices address.
inline constexpr uint32_t kMax16BitVertices = 65536;

}  // namespace solimbra
