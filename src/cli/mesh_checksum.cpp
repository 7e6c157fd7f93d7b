/*
 * Serialises a mesh into one byte string, hashes that string and prints the hash as text. The
 * layout is part of the result: changing the order or width of a field changes the checksums of
 * meshes that are themselves unchanged.
 */
#include "cli/mesh_checksum.h"

#include "cli/binary_output.h"

namespace solimbra::cli {
namespace {

constexpr uint64_t kFnv64Prime = 0x100000001b3ull;

}  // namespace

uint64_t fnv1a64(std::string_view bytes, uint64_t hash) {
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0x80 would otherwise widen to a negative value and
        // flip the upper 56 bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnv64Prime;
    }
    return hash;
}

std::string meshChecksum(const std::optional<RenderMesh>& mesh) {
    std::string bytes;
    if (mesh) {
        // Two 4-byte counts, eight floats per vertex and 4 bytes per index: one triangle with
        // three vertices takes 8 + 96 + 12 = 116 bytes.
        bytes.reserve(8 + mesh->vertices.size() * 32 + mesh->indices.size() * 4);
        appendUint32(bytes, static_cast<uint32_t>(mesh->vertices.size()));
        for (const RenderVertex& vertex : mesh->vertices) {
            for (const float f : vertex.position) appendFloat(bytes, f);
            for (const float f : vertex.normal) appendFloat(bytes, f);
            appendFloat(bytes, vertex.u);
            appendFloat(bytes, vertex.v);
        }
        appendUint32(bytes, static_cast<uint32_t>(mesh->indices.size()));
        for (const uint32_t index : mesh->indices) appendUint32(bytes, index);
    } else {
        appendUint32(bytes, 0);
        appendUint32(bytes, 0);
    }
    const uint64_t hash = fnv1a64(bytes);
    std::string text = "fnv1a64:";
    // Runs from the top four bits to the lowest, so leading zeros are kept and the text has a
    // fixed length.
    for (int shift = 60; shift >= 0; shift -= 4) {
        text.push_back("0123456789abcdef"[(hash >> shift) & 0xfu]);
    }
    return text;
}

}  // namespace solimbra::cli
