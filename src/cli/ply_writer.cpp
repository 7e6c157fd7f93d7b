// Binary little-endian PLY.
#include "cli/binary_output.h"
#include "cli/mesh_writers.h"

namespace solimbra::cli {

std::string encodePly(const OutputMesh& mesh) {
    // Texture coordinates per vertex (x, y, z, s, t), or per face corner as a "texcoord" list of
    // six floats beside the vertex indices when the mesh gives them per corner.
    const bool perCorner =
        !mesh.triangleTexCoords.empty() && mesh.triangleTexCoords.size() == mesh.triangles.size();
    std::string bytes = "ply\nformat binary_little_endian 1.0\ncomment Solimbra result\n";
    if (!mesh.source.empty()) bytes += "comment computed mesh: " + mesh.source + "\n";
    bytes += "element vertex " + std::to_string(mesh.positions.size()) +
             "\n"
             "property float x\n"
             "property float y\n"
             "property float z\n";
    if (!perCorner) bytes += "property float s\nproperty float t\n";
    bytes += "element face " + std::to_string(mesh.triangles.size()) +
             "\n"
             "property list uchar int vertex_indices\n";
    if (perCorner) bytes += "property list uchar float texcoord\n";
    bytes += "end_header\n";
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        appendFloat(bytes, mesh.positions[i].x);
        appendFloat(bytes, mesh.positions[i].y);
        appendFloat(bytes, mesh.positions[i].z);
        if (!perCorner) {
            appendFloat(bytes, mesh.texCoords[i][0]);
            appendFloat(bytes, mesh.texCoords[i][1]);
        }
    }
    for (std::size_t f = 0; f < mesh.triangles.size(); ++f) {
        bytes.push_back(3);
        for (const uint32_t corner : mesh.triangles[f]) appendUint32(bytes, corner);
        if (!perCorner) continue;
        bytes.push_back(6);
        for (const uint32_t uv : mesh.triangleTexCoords[f]) {
            appendFloat(bytes, mesh.texCoords[uv][0]);
            appendFloat(bytes, mesh.texCoords[uv][1]);
        }
    }
    return bytes;
}

}  // namespace solimbra::cli
