#pragma once
// Mesh files: the bytes of a result in Wavefront OBJ, binary STL or binary PLY. Vertices keep the
// mesh's order and triangles its order; numbers are written exactly (shortest decimal text that
// reads back as the same float in OBJ, the float's own bytes, little-endian, in STL and PLY).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli/output_mesh.h"

namespace solimbra::cli {

enum class MeshFormat { Obj, Stl, Ply };

// The format named by a file's extension (.obj, .stl, .ply, any letter case), or nothing.
std::optional<MeshFormat> formatOfPath(const std::filesystem::path& path);
// The format with the given name ("obj", "stl", "ply"), or nothing.
std::optional<MeshFormat> formatNamed(std::string_view name);
// The extension of the format's files, with its dot.
const char* extensionOf(MeshFormat format);

// The file's bytes in the format.
std::string encodeMesh(const OutputMesh& mesh, MeshFormat format);

// OBJ: "v x y z" per position, "vt u v" per texture coordinate pair, "f a/a b/b c/c" per triangle
// (numbers from 1). No normals: readers derive them from the faces.
std::string encodeObj(const OutputMesh& mesh);
// Binary STL: an 80-byte header, the triangle count, and per triangle its unit normal computed
// from its corners (zero for a degenerate triangle), its three corners and a zero attribute.
std::string encodeStl(const OutputMesh& mesh);
// Binary little-endian PLY: vertices with float x, y, z, s, t; faces as lists of three indices.
std::string encodePly(const OutputMesh& mesh);

}  // namespace solimbra::cli
