/*
 * Builds the mesh that the encoders write. framedMesh copies a step's exported mesh, choosing its
 * positions and corner order by frame, with one texture pair per position. conformingMesh passes
 * such a mesh through conformMesh and rebuilds the texture pairs per triangle corner, since one
 * position may then need several pairs.
 */
#include "cli/output_mesh.h"

#include <bit>
#include <cstddef>
#include <map>
#include <utility>

#include "mesh/conforming_mesh.h"

namespace solimbra::cli {

OutputMesh framedMesh(const StepOutcome& outcome, Frame frame) {
    OutputMesh mesh;
    if (!outcome.exported) return mesh;
    const RenderMesh& exported = *outcome.exported;

    mesh.positions.reserve(exported.vertices.size());
    mesh.texCoords.reserve(exported.vertices.size());
    for (std::size_t i = 0; i < exported.vertices.size(); ++i) {
        const RenderVertex& vertex = exported.vertices[i];
        // worldPositions is read by the exported vertex's number, so it must hold an entry for
        // each exported vertex, in the same order.
        mesh.positions.push_back(
            frame == Frame::World
                ? outcome.worldPositions[i]
                : Vec3f{vertex.position[0], vertex.position[1], vertex.position[2]});
        mesh.texCoords.push_back({vertex.u, vertex.v});
    }

    // Swapping the outer corners turns the triangle round: (0, 1, 2) becomes (2, 1, 0). Model
    // space keeps the exported order.
    const bool reverse = frame == Frame::World && outcome.mirrored;
    mesh.triangles.reserve(exported.faceCount());
    // Written as f + 2 < size because subtracting from an unsigned size would wrap for an empty
    // list. One or two leftover indices form no triangle and are dropped.
    for (std::size_t f = 0; f + 2 < exported.indices.size(); f += 3) {
        const uint32_t a = exported.indices[f];
        const uint32_t b = exported.indices[f + 1];
        const uint32_t c = exported.indices[f + 2];
        mesh.triangles.push_back(reverse ? std::array<uint32_t, 3>{c, b, a}
                                         : std::array<uint32_t, 3>{a, b, c});
    }
    return mesh;
}

OutputMesh conformingMesh(const OutputMesh& mesh) {
    const ConformingMesh conforming = conformMesh(mesh.positions, mesh.triangles);
    OutputMesh out;
    out.positions = conforming.positions;
    out.source = mesh.source;

    // The texture coordinates of a corner: its input vertex's, or interpolated along the input
    // edge it lies on. Equal pairs are written once, in order of first use.
    auto texCoordOf = [&](const ConformingCorner& corner) -> std::array<float, 2> {
        // A corner whose input vertex has no texture pair gets zeros instead of a read past the
        // end.
        if (corner.from >= mesh.texCoords.size() || corner.to >= mesh.texCoords.size()) {
            return {0.0f, 0.0f};
        }
        const auto& a = mesh.texCoords[corner.from];
        const auto& b = mesh.texCoords[corner.to];
        // An input vertex keeps its pair bit for bit, with no arithmetic on it.
        if (corner.from == corner.to) return a;
        // Computed in double and rounded once at the end: from 0.5 to 1.0 at t = 0.5 gives 0.75.
        return {static_cast<float>(a[0] + corner.t * (double{b[0]} - a[0])),
                static_cast<float>(a[1] + corner.t * (double{b[1]} - a[1]))};
    };
    // Maps a pair's bit patterns to its index in out.texCoords. Comparing bits keeps -0 and +0
    // apart and gives the map a strict order even for NaN.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> numbers;
    out.triangles.reserve(conforming.triangles.size());
    out.triangleTexCoords.reserve(conforming.triangles.size());
    for (const auto& triangle : conforming.triangles) {
        std::array<uint32_t, 3> corners{};
        std::array<uint32_t, 3> texCoords{};
        for (int k = 0; k < 3; ++k) {
            corners[k] = triangle[k].position;
            const std::array<float, 2> uv = texCoordOf(triangle[k]);
            const std::pair<uint32_t, uint32_t> key{std::bit_cast<uint32_t>(uv[0]),
                                                    std::bit_cast<uint32_t>(uv[1])};
            // The number offered is the current size, which is the index the pair gets if it is
            // new; the push must therefore follow before the next lookup.
            const auto [it, added] =
                numbers.emplace(key, static_cast<uint32_t>(out.texCoords.size()));
            if (added) out.texCoords.push_back(uv);
            texCoords[k] = it->second;
        }
        out.triangles.push_back(corners);
        out.triangleTexCoords.push_back(texCoords);
    }
    return out;
}

}  // namespace solimbra::cli
