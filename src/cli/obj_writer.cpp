// Wavefront OBJ text.
#include <charconv>

#include "cli/mesh_writers.h"

namespace solimbra::cli {
namespace {

// The shortest decimal text that reads back as exactly this float.
void appendNumber(std::string& text, float value) {
    char buffer[32];
    // Without a format or precision, to_chars picks the shortest text that round-trips, and it
    // ignores the locale, so the decimal point stays a point. It writes no terminating zero, hence
    // the append up to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

void appendIndex(std::string& text, uint32_t zeroBased) {
    // Widened before adding, so that index 4294967295 becomes 4294967296 instead of wrapping to 0.
    text += std::to_string(static_cast<unsigned long long>(zeroBased) + 1);
}

}  // namespace

std::string encodeObj(const OutputMesh& mesh) {
    std::string text = "# Solimbra result: " + std::to_string(mesh.positions.size()) +
                       " vertices, " + std::to_string(mesh.triangles.size()) + " triangles\n";
    if (!mesh.source.empty()) text += "# computed mesh: " + mesh.source + "\n";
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
    // The per-corner table counts only when it has one entry per triangle. Otherwise a corner's
    // position number serves for its texture pair as well, so triangle (0, 1, 2) becomes "f 1/1
    // 2/2 3/3".
    const bool perCorner =
        !mesh.triangleTexCoords.empty() && mesh.triangleTexCoords.size() == mesh.triangles.size();
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
        text += 'f';
        for (int k = 0; k < 3; ++k) {
            text += ' ';
            appendIndex(text, mesh.triangles[i][k]);
            text += '/';
            // Both numbers count from the start of their own list, so the "v" and "vt" lines must
            // keep the order of their arrays.
            appendIndex(text, perCorner ? mesh.triangleTexCoords[i][k] : mesh.triangles[i][k]);
        }
        text += '\n';
    }
    return text;
}

}  // namespace solimbra::cli
