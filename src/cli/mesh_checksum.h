#pragma once
// A fingerprint of an exported mesh: FNV-1a (64-bit) over its exact bytes, so that any change to
// any coordinate, normal, texture coordinate or index of a result shows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mesh/render_buffers.h"

namespace solimbra::cli {

// FNV-1a, 64-bit, of the bytes; `hash` continues an earlier call.
inline constexpr uint64_t kFnv64OffsetBasis = 0xcbf29ce484222325ull;
uint64_t fnv1a64(std::string_view bytes, uint64_t hash = kFnv64OffsetBasis);

// "fnv1a64:" and 16 lower-case hex digits of the hash of the mesh as a byte stream, all integers
// and float bit patterns little-endian: the vertex count, each vertex's eight floats (position,
// normal, u, v), the index count, each index as 32 bits. An empty result hashes as zero counts.
std::string meshChecksum(const std::optional<RenderMesh>& mesh);

}  // namespace solimbra::cli
