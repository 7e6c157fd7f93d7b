#include "cli/output_mesh.h"

#include <cstddef>

namespace solimbra::cli {

OutputMesh framedMesh(const StepOutcome& outcome, Frame frame) {
    OutputMesh mesh;
    if (!outcome.exported) return mesh;
    const RenderMesh& exported = *outcome.exported;

    mesh.positions.reserve(exported.vertices.size());
    mesh.texCoords.reserve(exported.vertices.size());
    for (std::size_t i = 0; i < exported.vertices.size(); ++i) {
        const RenderVertex& vertex = exported.vertices[i];
        mesh.positions.push_back(
            frame == Frame::World
                ? outcome.worldPositions[i]
                : Vec3f{vertex.position[0], vertex.position[1], vertex.position[2]});
        mesh.texCoords.push_back({vertex.u, vertex.v});
    }

    const bool reverse = frame == Frame::World && outcome.mirrored;
    mesh.triangles.reserve(exported.faceCount());
    for (std::size_t f = 0; f + 2 < exported.indices.size(); f += 3) {
        const uint32_t a = exported.indices[f];
        const uint32_t b = exported.indices[f + 1];
        const uint32_t c = exported.indices[f + 2];
        mesh.triangles.push_back(reverse ? std::array<uint32_t, 3>{c, b, a}
                                         : std::array<uint32_t, 3>{a, b, c});
    }
    return mesh;
}

}  // namespace solimbra::cli
