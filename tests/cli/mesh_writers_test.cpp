/*
 * Checks the OBJ, STL and PLY encoders byte by byte on tiny meshes. The text format is compared as
 * a whole string; the binary ones are read at computed offsets through floatAt and uint32At. Two
 * meshes serve all three formats: twoTriangles has one texture coordinate per vertex, perCorner
 * has separate indices for them and names the computed mesh it came from. The last test covers the
 * choice of format by file name.
 */
#include "cli/mesh_writers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace solimbra::cli {
namespace {

// One triangle in the x-y plane and one without area.
OutputMesh twoTriangles() {
    OutputMesh mesh;
    // 0.1 has no exact binary form, and the last vertex has a very small and a very large value,
    // so the OBJ text must show short decimals and exponents.
    mesh.positions = {
        {0.0f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, {0.0f, 2.5f, 0.0f}, {1e-7f, -3e20f, 0.0f}};
    mesh.texCoords = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.25f}};
    // The second triangle repeats corner 3, which leaves it without area.
    mesh.triangles = {{0, 1, 2}, {0, 3, 3}};
    return mesh;
}

float floatAt(const std::string& bytes, std::size_t offset) {
    uint32_t bits = 0;
    // Builds the value from the highest byte down, so the test reads little-endian data on any
    // machine. The bytes CD CC CC 3D give 0x3DCCCCCD, which is 0.1f. The unsigned cast keeps bytes
    // above 7F from being sign-extended over the others.
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return std::bit_cast<float>(bits);
}

uint32_t uint32At(const std::string& bytes, std::size_t offset) {
    return std::bit_cast<uint32_t>(floatAt(bytes, offset));
}

TEST(MeshWritersTest, ObjListsPositionsTextureCoordinatesAndFacesExactly) {
    // OBJ counts from one, so triangle {0, 1, 2} is written as 1/1 2/2 3/3.
    EXPECT_EQ(encodeObj(twoTriangles()),
              "# Solimbra result: 4 vertices, 2 triangles\n"
              "v 0 0 0\nv 0.1 0 0\nv 0 2.5 0\nv 1e-07 -3e+20 0\n"
              "vt 0 0\nvt 1 0\nvt 0 1\nvt 0.5 0.25\n"
              "f 1/1 2/2 3/3\nf 1/1 4/4 4/4\n");
}

TEST(MeshWritersTest, ObjNumbersReadBackAsTheSameFloats) {
    OutputMesh mesh;
    // Among these are the largest finite float, the smallest positive one and negative zero.
    for (float f : {0.1f, 1.0f / 3.0f, -123456.789f, 3.4028235e38f, 1.4e-45f, -0.0f}) {
        mesh.positions.push_back({f, f, f});
    }
    const std::string text = encodeObj(mesh);
    // Skips the comment line at the top to reach the first vertex.
    const char* cursor = std::strchr(text.c_str(), '\n') + 1;
    for (const Vec3f& p : mesh.positions) {
        ASSERT_EQ(std::strncmp(cursor, "v ", 2), 0);
        char* end = nullptr;
        const float x = std::strtof(cursor + 2, &end);
        // Compares bits because -0.0f == 0.0f would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(p.x)) << p.x;
        cursor = std::strchr(end, '\n') + 1;
    }
}

TEST(MeshWritersTest, StlHasHeaderCountAndNormalsFromTheTriangles) {
    const std::string bytes = encodeStl(twoTriangles());
    // An 80-byte header, a 4-byte count, then 50 bytes per triangle.
    ASSERT_EQ(bytes.size(), 84u + 2 * 50u);
    EXPECT_NE(bytes.rfind("solid", 0), 0u);  // not mistaken for a text STL
    EXPECT_EQ(uint32At(bytes, 80), 2u);
    // Right-hand normal of the first triangle's corner order: +z, unit length.
    EXPECT_EQ(floatAt(bytes, 84), 0.0f);
    EXPECT_EQ(floatAt(bytes, 88), 0.0f);
    EXPECT_EQ(floatAt(bytes, 92), 1.0f);
    // The normal takes bytes 84 to 95, so the corners start at 96 and the second one 12 bytes
    // later.
    EXPECT_EQ(floatAt(bytes, 96 + 12), 0.1f);  // second corner's x
    // The triangle without area gets a zero normal, not a division by zero.
    for (std::size_t offset = 134; offset < 146; offset += 4)
        EXPECT_EQ(floatAt(bytes, offset), 0.0f);
}

TEST(MeshWritersTest, PlyHeaderDeclaresTheBinaryBodyThatFollows) {
    const std::string bytes = encodePly(twoTriangles());
    const std::string end = "end_header\n";
    const std::size_t body = bytes.find(end) + end.size();
    EXPECT_EQ(bytes.rfind("ply\nformat binary_little_endian 1.0\n", 0), 0u);
    EXPECT_NE(bytes.find("element vertex 4\n"), std::string::npos);
    EXPECT_NE(bytes.find("element face 2\n"), std::string::npos);
    // A vertex is five floats, 20 bytes; a face is one count byte and three 4-byte indices, 13
    // bytes.
    ASSERT_EQ(bytes.size(), body + 4 * 20 + 2 * 13);
    EXPECT_EQ(floatAt(bytes, body + 20 + 0), 0.1f);     // vertex 1: x
    // Vertex 3 starts at 3 * 20 = 60, and t is its fifth float, at 16.
    EXPECT_EQ(floatAt(bytes, body + 60 + 16), 0.25f);   // vertex 3: t
    EXPECT_EQ(bytes[body + 80], 3);                     // face 0: three corners
    EXPECT_EQ(uint32At(bytes, body + 80 + 1 + 8), 2u);  // face 0: third corner
}

// The conforming mesh's layout: texture coordinates per triangle corner, the checksum of the
// computed mesh in the header.
OutputMesh perCorner() {
    OutputMesh mesh;
    mesh.positions = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    // Four pairs for three positions, so a vertex number cannot also serve as a texture coordinate
    // number.
    mesh.texCoords = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.25f, 1.0f}, {1.0f, 1.0f}};
    mesh.triangles = {{0, 1, 2}, {2, 1, 0}};
    // Vertex 2 uses pair 2 in the first triangle and pair 3 in the second.
    mesh.triangleTexCoords = {{0, 1, 2}, {3, 1, 0}};
    mesh.source = "fnv1a64:0123456789abcdef";
    return mesh;
}

TEST(MeshWritersTest, ObjGivesEachCornerItsTextureCoordinatesAndNamesTheComputedMesh) {
    EXPECT_EQ(encodeObj(perCorner()),
              "# Solimbra result: 3 vertices, 2 triangles\n"
              "# computed mesh: fnv1a64:0123456789abcdef\n"
              "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
              "vt 0 0\nvt 0.5 0\nvt 0.25 1\nvt 1 1\n"
              "f 1/1 2/2 3/3\nf 3/4 2/2 1/1\n");
}

TEST(MeshWritersTest, PlyGivesEachFaceItsTextureCoordinates) {
    const std::string bytes = encodePly(perCorner());
    const std::string end = "end_header\n";
    const std::size_t body = bytes.find(end) + end.size();
    EXPECT_NE(bytes.find("comment computed mesh: fnv1a64:0123456789abcdef\n"), std::string::npos);
    // Texture coordinates must not also be declared per vertex, as the vertices here hold
    // positions only.
    EXPECT_EQ(bytes.find("property float s\n"), std::string::npos);
    EXPECT_NE(bytes.find("property list uchar int vertex_indices\n"
                         "property list uchar float texcoord\nend_header\n"),
              std::string::npos);
    // Three vertices of three floats, then per face: 3, three indices, 6, six floats.
    ASSERT_EQ(bytes.size(), body + 3 * 12 + 2 * (1 + 12 + 1 + 24));
    // 36 bytes of vertices, then the first face's 1 + 12 + 1 + 24 = 38 bytes.
    const std::size_t secondFace = body + 36 + 38;
    EXPECT_EQ(uint32At(bytes, secondFace + 1), 2u);
    // Follows the first count byte and 12 bytes of indices; six floats are three u, v pairs.
    EXPECT_EQ(bytes[secondFace + 13], 6);
    EXPECT_EQ(floatAt(bytes, secondFace + 14), 1.0f);      // u of corner 0: pair 3
    EXPECT_EQ(floatAt(bytes, secondFace + 14 + 8), 0.5f);  // u of corner 1: pair 1
}

TEST(MeshWritersTest, StlHeaderNamesTheComputedMesh) {
    const std::string bytes = encodeStl(perCorner());
    // 29 characters of fixed text, the 24 of the checksum and one space make 54.
    EXPECT_EQ(bytes.substr(0, 54), "Solimbra result, binary STL, fnv1a64:0123456789abcdef ");
}

TEST(MeshWritersTest, FormatFollowsTheExtension) {
    // The letter case of the extension does not matter.
    EXPECT_EQ(formatOfPath("out/result.OBJ"), MeshFormat::Obj);
    EXPECT_EQ(formatOfPath("result.stl"), MeshFormat::Stl);
    // Only the part after the last dot counts.
    EXPECT_EQ(formatOfPath("a.b.ply"), MeshFormat::Ply);
    EXPECT_EQ(formatOfPath("result"), std::nullopt);
    EXPECT_EQ(formatOfPath("result.off"), std::nullopt);
    EXPECT_EQ(formatOfPath(".obj"), std::nullopt);  // a hidden file named "obj", no extension
}

}  // namespace
}  // namespace solimbra::cli
