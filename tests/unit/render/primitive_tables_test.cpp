/*
 * Checks the vertex and index tables of the box and the cylinder, both centred on the origin.
 * Single entries are compared for small known sizes, then geometric rules are applied to whole
 * meshes. For the winding, triangle() looks up a face's corners through the index list and
 * outwardness() turns them into a signed number. Nothing here uses the geometry arena, so plain
 * tests do without the fixture.
 */
#include "render/primitive_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace solimbra {
namespace {

// Points into the vertex list of a RenderMesh, so the mesh must outlive it and its vertex list
// must not be resized meanwhile.
struct Triangle {
    const RenderVertex* a;
    const RenderVertex* b;
    const RenderVertex* c;
};

Triangle triangle(const RenderMesh& mesh, std::size_t face) {
    return {&mesh.vertices[mesh.indices[3 * face]], &mesh.vertices[mesh.indices[3 * face + 1]],
            &mesh.vertices[mesh.indices[3 * face + 2]]};
}

// Right-hand normal of a face dotted with the direction from the solid's centre (the origin) to the
// face: positive when the face winds outward.
double outwardness(const Triangle& t) {
    const double ab[3] = {t.b->position[0] - t.a->position[0], t.b->position[1] - t.a->position[1],
                          t.b->position[2] - t.a->position[2]};
    const double ac[3] = {t.c->position[0] - t.a->position[0], t.c->position[1] - t.a->position[1],
                          t.c->position[2] - t.a->position[2]};
    const double n[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                         ab[0] * ac[1] - ab[1] * ac[0]};
    double centroid[3];
    for (int k = 0; k < 3; ++k) {
        centroid[k] = (t.a->position[k] + t.b->position[k] + t.c->position[k]) / 3.0;
    }
    // The normal is not scaled to unit length, so the size of the result grows with the face, and
    // the callers look at the sign alone. That sign is a valid test here because both solids are
    // convex and contain the origin.
    return n[0] * centroid[0] + n[1] * centroid[1] + n[2] * centroid[2];
}

TEST(PrimitiveTables, BoxHasItsCornersNormalsAndTextureCoordinates) {
    // Three different sizes give the half extents 1, 2 and 4, so swapped axes would show.
    const RenderMesh box = boxTables(2, 4, 8);
    ASSERT_EQ(box.vertices.size(), 24u);
    ASSERT_EQ(box.indices.size(), 36u);
    const RenderVertex& v0 = box.vertices[0];
    EXPECT_EQ(v0.position[0], -1.0f);
    EXPECT_EQ(v0.position[1], 2.0f);
    EXPECT_EQ(v0.position[2], -4.0f);
    EXPECT_EQ(v0.normal[2], -1.0f);
    EXPECT_EQ(v0.u, 0.0f);
    EXPECT_EQ(v0.v, 0.0f);
    EXPECT_EQ(box.indices[0], 0u);
    EXPECT_EQ(box.indices[1], 1u);
    EXPECT_EQ(box.indices[2], 2u);
    // Face 2k+1 of side k closes the quad: (4k+2, 4k+3, 4k).
    EXPECT_EQ(box.indices[3 * 11], 22u);
    EXPECT_EQ(box.indices[3 * 11 + 1], 23u);
    EXPECT_EQ(box.indices[3 * 11 + 2], 20u);
    // Every vertex lies on the side its normal names, at the half extent.
    const float half[3] = {1, 2, 4};
    for (const RenderVertex& v : box.vertices) {
        float along = 0;
        // Axes on which the normal is zero add nothing. Vertex 0 gets its 1 from z: -4 * -1 / 4.
        for (int k = 0; k < 3; ++k) along += v.position[k] * v.normal[k] / half[k];
        EXPECT_EQ(along, 1.0f);
    }
}

TEST(PrimitiveTables, CylinderHasItsRingsCentresAndFaces) {
    const RenderMesh cylinder = cylinderTables(3, 10);
    // Ten columns of two ring vertices make 20, and the centres of the two ends are numbers 20 and
    // 21.
    ASSERT_EQ(cylinder.vertices.size(), 22u);
    // 108 indices are 36 triangles: two for each of the nine wall panels and nine for each end.
    ASSERT_EQ(cylinder.indices.size(), 108u);
    const RenderVertex& v2 = cylinder.vertices[2];
    // Vertex 2 is in column 1, at 40 degrees: x = 3 * sin(40) = 1.92836 and z = 3 * cos(40) =
    // 2.29813.
    EXPECT_NEAR(v2.position[0], 1.92836, 1e-5);
    EXPECT_EQ(v2.position[1], -5.0f);
    EXPECT_NEAR(v2.position[2], 2.29813, 1e-5);
    EXPECT_NEAR(v2.normal[0], 0.642788, 1e-6);
    EXPECT_EQ(v2.normal[1], 0.0f);
    EXPECT_NEAR(v2.normal[2], 0.766044, 1e-6);
    EXPECT_EQ(v2.u, 1.0f / 9.0f);
    EXPECT_EQ(v2.v, 1.0f);
    const RenderVertex& top = cylinder.vertices[20];
    EXPECT_EQ(top.position[0], 0.0f);
    EXPECT_EQ(top.position[1], 5.0f);
    EXPECT_EQ(top.position[2], 0.0f);
    EXPECT_EQ(cylinder.vertices[21].normal[1], -1.0f);
    // Column 9 repeats column 0 up to the rounding of sin(2*pi) and carries u = 1.
    EXPECT_NEAR(cylinder.vertices[18].position[0], 0.0f, 1e-5f);
    EXPECT_EQ(cylinder.vertices[18].u, 1.0f);

    // Face 32 joins column 8 (vertex 17) to column 0 (vertices 0 and 1), not to the repeated
    // column 9.
    const std::uint32_t face0[3] = {2, 3, 1}, face32[3] = {0, 1, 17};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(cylinder.indices[static_cast<std::size_t>(k)], face0[k]);
        EXPECT_EQ(cylinder.indices[static_cast<std::size_t>(3 * 32 + k)], face32[k]);
    }
    std::set<std::uint32_t> used(cylinder.indices.begin(), cylinder.indices.end());
    EXPECT_EQ(used.count(18), 0u);
    EXPECT_EQ(used.count(19), 0u);
    EXPECT_LT(*used.rbegin(), 22u);
    // The 18 ring vertices of columns 0 to 8 and the two centres are in use.
    EXPECT_EQ(used.size(), 20u);
}

TEST(PrimitiveTables, EveryTriangleOfBothPrimitivesWindsOutward) {
    for (const RenderMesh& mesh : {boxTables(100, 100, 100), cylinderTables(100, 100)}) {
        for (std::size_t f = 0; f < mesh.faceCount(); ++f) {
            SCOPED_TRACE(f);
            EXPECT_GT(outwardness(triangle(mesh, f)), 0.0);
        }
    }
}

TEST(PrimitiveTables, CylinderColumnsAre40DegreesApart) {
    const RenderMesh cylinder = cylinderTables(100, 100);
    for (int j = 0; j < 9; ++j) {
        const RenderVertex& v = cylinder.vertices[static_cast<std::size_t>(2 * j)];
        // The angle runs from +z towards +x, so x takes the place where atan2 usually has y.
        const double angle = std::atan2(v.position[0], v.position[2]) * 180.0 / 3.141592653589793;
        SCOPED_TRACE(j);
        // atan2 returns -180 to 180, so column 5 comes out as -160. Adding 360 and taking the
        // remainder gives 200.
        EXPECT_NEAR(std::fmod(angle + 360.0, 360.0), 40.0 * j, 1e-4);
        EXPECT_NEAR(std::hypot(v.position[0], v.position[2]), 100.0, 1e-4);
    }
}

}  // namespace
}  // namespace solimbra
