// Wavefront OBJ text.
#include <charconv>

#include "cli/mesh_writers.h"

namespace solimbra::cli {
namespace {

// The shortest decimal text that reads back as exactly this float.
void appendNumber(std::string& text, float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

void appendIndex(std::string& text, uint32_t zeroBased) {
    text += std::to_string(static_cast<unsigned long long>(zeroBased) + 1);
}

}  // namespace

std::string encodeObj(const OutputMesh& mesh) {
    std::string text = "# Solimbra result: " + std::to_string(mesh.positions.size()) +
                       " vertices, " + std::to_string(mesh.triangles.size()) + " triangles\n";
    for (const Vec3f& p : mesh.positions) {
        text += "v ";
        appendNumber(text, p.x);
        text += ' ';
        appendNumber(text, p.y);
        text += ' ';
        appendNumber(text, p.z);
        text += '\n';
    }
    for (const auto& uv : mesh.texCoords) {
        text += "vt ";
        appendNumber(text, uv[0]);
        text += ' ';
        appendNumber(text, uv[1]);
        text += '\n';
    }
    for (const auto& triangle : mesh.triangles) {
        text += 'f';
        for (const uint32_t corner : triangle) {
            text += ' ';
            appendIndex(text, corner);
            text += '/';
            appendIndex(text, corner);
        }
        text += '\n';
    }
    return text;
}

}  // namespace solimbra::cli
