/*
 * Maps format names and path extensions to a MeshFormat, and a MeshFormat to its extension and
 * encoder. A new format needs a case in formatNamed, extensionOf and encodeMesh; formatOfPath
 * follows formatNamed.
 */
#include <algorithm>
#include <cctype>

#include "cli/mesh_writers.h"

namespace solimbra::cli {

std::optional<MeshFormat> formatNamed(std::string_view name) {
    std::string lower(name);
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "obj") return MeshFormat::Obj;
    if (lower == "stl") return MeshFormat::Stl;
    if (lower == "ply") return MeshFormat::Ply;
    return std::nullopt;
}

std::optional<MeshFormat> formatOfPath(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    // The extension includes its dot, so "mesh." yields just "." and names no format, while
    // "mesh.OBJ" passes "OBJ" on.
    if (extension.size() < 2) return std::nullopt;
    return formatNamed(std::string_view(extension).substr(1));
}

const char* extensionOf(MeshFormat format) {
    switch (format) {
        case MeshFormat::Obj: return ".obj";
        case MeshFormat::Stl: return ".stl";
        case MeshFormat::Ply: return ".ply";
    }
    return "";
}

std::string encodeMesh(const OutputMesh& mesh, MeshFormat format) {
    switch (format) {
        case MeshFormat::Obj: return encodeObj(mesh);
        case MeshFormat::Stl: return encodeStl(mesh);
        case MeshFormat::Ply: return encodePly(mesh);
    }
    // Reached only for a value outside the enumeration.
    return {};
}

}  // namespace solimbra::cli
