/*
 * Generates the vertices and triangle indices of a box and a cylinder, both centred on the origin.
 * Vertices are appended in a fixed order and the index lists are computed from that order, so the
 * two must change together. primitiveTables picks one of the builders and calls it with the shared
 * size.
 */
#include "render/primitive_tables.h"

#include "math/portable_math.h"

namespace solimbra {
namespace {

// 2*pi rounded to single precision, as a double: the column angles are fractions of it.
constexpr double kSingleTwoPi = 6.2831854820251465;
// One column more than segments, so that the texture can end at u = 1 where it began at u = 0.
constexpr int kCylinderColumns = 10;
constexpr int kCylinderSegments = 9;
// The centres follow the ring vertices, two for each of ten columns, hence 20 and 21. These
// numbers, and the 16 and 17 of the closing segment, depend on the column count.
constexpr uint32_t kTopCentre = 20;
constexpr uint32_t kBottomCentre = 21;

RenderVertex makeVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    RenderVertex r;
    r.position[0] = x;
    r.position[1] = y;
    r.position[2] = z;
    r.normal[0] = nx;
    r.normal[1] = ny;
    r.normal[2] = nz;
    r.u = u;
    r.v = v;
    return r;
}

}  // namespace

// Corners are not shared between sides, because each side needs its own normal and texture
// corners.
RenderMesh boxTables(float width, float height, float depth) {
    const float X = width / 2, Y = height / 2, Z = depth / 2;
    RenderMesh mesh;
    // clang-format off
    mesh.vertices = {
        // -z
        makeVertex(-X, +Y, -Z, 0, 0, -1, 0, 0), makeVertex(+X, +Y, -Z, 0, 0, -1, 1, 0),
        makeVertex(+X, -Y, -Z, 0, 0, -1, 1, 1), makeVertex(-X, -Y, -Z, 0, 0, -1, 0, 1),
        // +z
        makeVertex(-X, +Y, +Z, 0, 0, 1, 1, 0), makeVertex(-X, -Y, +Z, 0, 0, 1, 1, 1),
        makeVertex(+X, -Y, +Z, 0, 0, 1, 0, 1), makeVertex(+X, +Y, +Z, 0, 0, 1, 0, 0),
        // +y
        makeVertex(-X, +Y, +Z, 0, 1, 0, 0, 0), makeVertex(+X, +Y, +Z, 0, 1, 0, 1, 0),
        makeVertex(+X, +Y, -Z, 0, 1, 0, 1, 1), makeVertex(-X, +Y, -Z, 0, 1, 0, 0, 1),
        // -y
        makeVertex(-X, -Y, +Z, 0, -1, 0, 0, 1), makeVertex(-X, -Y, -Z, 0, -1, 0, 0, 0),
        makeVertex(+X, -Y, -Z, 0, -1, 0, 1, 0), makeVertex(+X, -Y, +Z, 0, -1, 0, 1, 1),
        // +x
        makeVertex(+X, +Y, -Z, 1, 0, 0, 0, 0), makeVertex(+X, +Y, +Z, 1, 0, 0, 1, 0),
        makeVertex(+X, -Y, +Z, 1, 0, 0, 1, 1), makeVertex(+X, -Y, -Z, 1, 0, 0, 0, 1),
        // -x
        makeVertex(-X, +Y, -Z, -1, 0, 0, 1, 0), makeVertex(-X, -Y, -Z, -1, 0, 0, 1, 1),
        makeVertex(-X, -Y, +Z, -1, 0, 0, 0, 1), makeVertex(-X, +Y, +Z, -1, 0, 0, 0, 0),
    };
    // clang-format on
    for (uint32_t k = 0; k < 6; ++k) {
        // Splits side k along the diagonal from its first to its third vertex: for k = 2 the
        // triangles are 8, 9, 10 and 10, 11, 8. This needs the four vertices of a side listed in
        // order round its edge.
        mesh.indices.insert(mesh.indices.end(),
                            {4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 2, 4 * k + 3, 4 * k});
    }
    return mesh;
}

RenderMesh cylinderTables(float radius, float height) {
    const float half = height / 2;
    RenderMesh mesh;
    for (int j = 0; j < kCylinderColumns; ++j) {
        // Column 3 lies at 3/9 of a turn, about 2.0944 radians.
        const float theta = static_cast<float>(static_cast<double>(static_cast<float>(j)) *
                                               kSingleTwoPi / kCylinderSegments);
        // Sine goes to x and cosine to z, so column 0 lies on the +z side. The same pair, without
        // the radius, is the outward unit normal.
        const float s = static_cast<float>(portableSin(theta));
        const float c = static_cast<float>(portableCos(theta));
        const float u = static_cast<float>(j) / kCylinderSegments;
        // Bottom before top: column j owns vertices 2j and 2j + 1, which the index formulas below
        // rely on.
        mesh.vertices.push_back(makeVertex(radius * s, -half, radius * c, s, 0, c, u, 1));
        mesh.vertices.push_back(makeVertex(radius * s, +half, radius * c, s, 0, c, u, 0));
    }
    // Top centre first, to match kTopCentre and kBottomCentre. The caps reuse the ring vertices
    // with their radial normals; only these two vertices have a normal along the axis.
    mesh.vertices.push_back(makeVertex(0, +half, 0, 0, 1, 0, 0, 1));
    mesh.vertices.push_back(makeVertex(0, -half, 0, 0, -1, 0, 0, 0));

    // Each pass joins column j to column j - 1 with four triangles; j = 1 gives 2, 3, 1, then 1,
    // 0, 2, then 20, 1, 3 and 21, 2, 0. Eight passes make 32 faces, and the closing segment adds
    // 4.
    for (uint32_t j = 1; j < kCylinderSegments; ++j) {
        mesh.indices.insert(mesh.indices.end(), {2 * j, 2 * j + 1, 2 * j - 1,        // side
                                                 2 * j - 1, 2 * j - 2, 2 * j,        // side
                                                 kTopCentre, 2 * j - 1, 2 * j + 1,   // top cap
                                                 kBottomCentre, 2 * j, 2 * j - 2});  // bottom cap
    }
    // The closing segment, between column 8 and column 0.
    mesh.indices.insert(mesh.indices.end(),
                        {0, 1, 17, 17, 16, 0, kTopCentre, 17, 1, kBottomCentre, 0, 16});
    return mesh;
}

RenderMesh primitiveTables(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Box: return boxTables(primitiveSize, primitiveSize, primitiveSize);
        case PrimitiveKind::Cylinder: return cylinderTables(primitiveSize, primitiveSize);
    }
    // Reached only by a value that is neither enumerator; the mesh is then empty.
    return {};
}

}  // namespace solimbra
