// Binary little-endian PLY.
#include "cli/binary_output.h"
#include "cli/mesh_writers.h"

namespace solimbra::cli {

std::string encodePly(const OutputMesh& mesh) {
    std::string bytes =
        "ply\n"
        "format binary_little_endian 1.0\n"
        "comment Solimbra result\n"
        "element vertex " +
        std::to_string(mesh.positions.size()) +
        "\n"
        "property float x\n"
        "property float y\n"
        "property float z\n"
        "property float s\n"
        "property float t\n"
        "element face " +
        std::to_string(mesh.triangles.size()) +
        "\n"
        "property list uchar int vertex_indices\n"
        "end_header\n";
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        appendFloat(bytes, mesh.positions[i].x);
        appendFloat(bytes, mesh.positions[i].y);
        appendFloat(bytes, mesh.positions[i].z);
        appendFloat(bytes, mesh.texCoords[i][0]);
        appendFloat(bytes, mesh.texCoords[i][1]);
    }
    for (const auto& triangle : mesh.triangles) {
        bytes.push_back(3);
        for (const uint32_t corner : triangle) appendUint32(bytes, corner);
    }
    return bytes;
}

}  // namespace solimbra::cli
