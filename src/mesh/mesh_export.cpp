/*
 * Flattens a polygon mesh into vertex and index arrays. The vertex pass stores each used vertex's
 * number in its index field and the face pass reads the numbers back from there, so the numbering
 * must be finished before faces are written. Both passes depend on the same world matrix: its
 * inverse places the positions, and the sign of its determinant picks the corner order.
 */
#include "mesh/mesh_export.h"

#include <cstddef>

namespace solimbra {

std::optional<RenderMesh> exportMesh(PolygonMesh& result, const Matrix4f& operandWorld) {
    if (result.polygons.empty()) return std::nullopt;

    // Collect the used vertices and number them in list order.
    std::vector<MeshVertex*> used;
    used.reserve(result.vertices.size());
    for (MeshVertex* vertex : result.vertices) {
        if (vertex->refCount <= 0) continue;
        // Overwrites the position in the mesh's own list: with reference counts 1, 0, 2 the first
        // and third vertices get 0 and 1, so the numbering invariant no longer holds for this mesh
        // once a vertex is skipped.
        vertex->index = static_cast<int32_t>(used.size());
        used.push_back(vertex);
    }

    Matrix4f inverse = identityMatrix();
    invertMatrix(operandWorld, inverse);  // leaves the identity for a singular matrix
    const bool mirrored = linearDeterminant(operandWorld) < 0.0;

    RenderMesh mesh;
    mesh.needs32BitIndices = used.size() > kMax16BitVertices;
    mesh.vertices.resize(used.size());
    for (std::size_t i = 0; i < used.size(); ++i) {
        const MeshVertex& vertex = *used[i];
        const Vec3f world{static_cast<float>(vertex.position.x),
                          static_cast<float>(vertex.position.y),
                          static_cast<float>(vertex.position.z)};
        const Vec3f p = transformPoint(inverse, world);
        RenderVertex& out = mesh.vertices[i];
        out.position[0] = p.x;
        out.position[1] = p.y;
        out.position[2] = p.z;
        out.normal[0] = static_cast<float>(vertex.normal.x);
        out.normal[1] = static_cast<float>(vertex.normal.y);
        out.normal[2] = static_cast<float>(vertex.normal.z);
        out.u = static_cast<float>(vertex.u);
        out.v = static_cast<float>(vertex.v);
    }

    // A skipped vertex keeps its old index, which may still fall in range, so the slot must also
    // hold this very record.
    auto exported = [&used](const MeshVertex* corner) {
        const int32_t i = corner->index;
        return i >= 0 && static_cast<std::size_t>(i) < used.size() &&
               used[static_cast<std::size_t>(i)] == corner;
    };
    mesh.indices.reserve(result.polygons.size() * 3);
    for (const MeshPolygon* polygon : result.polygons) {
        const auto& corners = polygon->vertices;
        if (corners.size() < 3) continue;
        if (!exported(corners[0]) || !exported(corners[1]) || !exported(corners[2])) continue;
        const uint32_t a = static_cast<uint32_t>(corners[0]->index);
        const uint32_t b = static_cast<uint32_t>(corners[1]->index);
        const uint32_t c = static_cast<uint32_t>(corners[2]->index);
        if (mirrored) {
            mesh.indices.insert(mesh.indices.end(), {c, b, a});
        } else {
            mesh.indices.insert(mesh.indices.end(), {a, b, c});
        }
    }
    // Every polygon may have been skipped, so this second test ensures that a returned mesh holds
    // at least one triangle.
    if (mesh.indices.empty()) return std::nullopt;
    return mesh;
}

std::optional<RenderMesh> exportResult(CsgWorkspace& workspace) {
    if (!workspace.result) return std::nullopt;
    return exportMesh(*workspace.result, workspace.operandAWorld);
}

}  // namespace solimbra
