#include "mesh/mesh_import.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mesh/flat_solid.h"
#include "render/placement.h"
#include "render/primitive_tables.h"
#include "test_support.h"

namespace solimbra {
namespace {

using MeshImport = test::GeometryTest;

// Builds one face over many vertices. Vertex i sits at x = i, so the position of an imported
// corner tells which index was read.
RenderMesh triangleWithManyVertices(uint32_t vertexCount, uint32_t a, uint32_t b, uint32_t c) {
    RenderMesh mesh;
    mesh.vertices.resize(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        mesh.vertices[i].position[0] = static_cast<float>(i);
    }
    mesh.indices = {a, b, c};
    return mesh;
}

TEST_F(MeshImport, BoxBecomes24VerticesAnd12TrianglesWithExactCounts) {
    const RenderMesh box = boxTables(100, 100, 100);
    CsgWorkspace workspace;
    beginComputation(workspace);
    const RenderMeshView view = box.view();
    importObjectA(workspace, &view, worldOfMatrix(identityMatrix()));
    const PolygonMesh& mesh = *workspace.meshA;
    ASSERT_EQ(mesh.vertices.size(), 24u);
    ASSERT_EQ(mesh.polygons.size(), 12u);
    for (std::size_t i = 0; i < 24; ++i) {
        const MeshVertex& v = *mesh.vertices[i];
        EXPECT_EQ(v.index, static_cast<int32_t>(i));
        // Corners 4k and 4k+2 of each side are shared by its two triangles.
        EXPECT_EQ(v.refCount, i % 2 == 0 ? 2 : 1);
        EXPECT_EQ(v.normal.x, 0.0);
        EXPECT_EQ(v.normal.y, 0.0);
        EXPECT_EQ(v.normal.z, 0.0);
        EXPECT_EQ(v.u, box.vertices[i].u);
        EXPECT_EQ(v.v, box.vertices[i].v);
    }
    const MeshPolygon& face1 = *mesh.polygons[1];
    ASSERT_EQ(face1.vertices.size(), 3u);
    EXPECT_EQ(face1.vertices[0], mesh.vertices[2]);
    EXPECT_EQ(face1.vertices[1], mesh.vertices[3]);
    EXPECT_EQ(face1.vertices[2], mesh.vertices[0]);
    EXPECT_DOUBLE_EQ(test::signedVolume(mesh), 1e6);
}

TEST_F(MeshImport, PositionsAreTransformedAsPoints) {
    const RenderMesh box = boxTables(100, 100, 100);
    const RenderMeshView view = box.view();
    const PolygonMesh* moved = importMesh(view, worldOfMatrix(translationMatrix(20, 20, 20)));
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(moved->vertices[i]->position.x, box.vertices[i].position[0] + 20.0);
        EXPECT_EQ(moved->vertices[i]->position.y, box.vertices[i].position[1] + 20.0);
        EXPECT_EQ(moved->vertices[i]->position.z, box.vertices[i].position[2] + 20.0);
    }
}

TEST_F(MeshImport, IndicesAreReadUnsignedInBothWidths) {
    RenderMesh wide = triangleWithManyVertices(40000, 39999, 32768, 0);
    const std::vector<uint16_t> narrow = {39999, 32768, 0};
    RenderMeshView view16{wide.vertices.data(), 40000, narrow.data(), false, 1};
    RenderMeshView view32 = wide.view();
    for (const RenderMeshView* view : {&view16, &view32}) {
        const PolygonMesh* mesh = importMesh(*view, worldOfMatrix(identityMatrix()));
        ASSERT_EQ(mesh->polygons.size(), 1u);
        EXPECT_EQ(mesh->polygons[0]->vertices[0]->position.x, 39999.0);
        EXPECT_EQ(mesh->polygons[0]->vertices[1]->position.x, 32768.0);
        EXPECT_EQ(mesh->vertices[1]->refCount, 0);  // a vertex no face uses stays, uncounted
    }
}

TEST_F(MeshImport, FacesWithIndicesBeyondTheVerticesAreSkipped) {
    RenderMesh mesh = triangleWithManyVertices(3, 0, 1, 2);
    mesh.indices.insert(mesh.indices.end(), {0, 3, 1, 2, 1, 0});
    const PolygonMesh* imported = importMesh(mesh.view(), worldOfMatrix(identityMatrix()));
    ASSERT_EQ(imported->polygons.size(), 2u);
    EXPECT_EQ(imported->polygons[1]->vertices[0], imported->vertices[2]);
    EXPECT_EQ(imported->vertices[0]->refCount, 2);
}

TEST_F(MeshImport, AnOperandWithoutMeshImportsEmpty) {
    CsgWorkspace workspace;
    beginComputation(workspace);
    importObjectA(workspace, nullptr, worldOfMatrix(translationMatrix(1, 2, 3)));
    importObjectB(workspace, nullptr, worldOfMatrix(identityMatrix()));
    EXPECT_TRUE(workspace.meshA->polygons.empty());
    EXPECT_TRUE(workspace.meshA->vertices.empty());
    EXPECT_TRUE(workspace.meshB->polygons.empty());
    EXPECT_EQ(workspace.operandAWorld.m[3][2], 3.0f);
}

TEST_F(MeshImport, AMirroredPlacementStaysOutwardFacing) {
    const RenderMesh box = boxTables(100, 100, 100);
    Placement mirrored;
    mirrored.scale = {-100, 50, 100};
    mirrored.rotation = {10, 20, 30};
    const PolygonMesh* mesh = importMesh(box.view(), operandWorld(mirrored, 15, -5, 0));
    EXPECT_NEAR(test::signedVolume(*mesh), 0.5e6, 1e-6);
    // Same corners as the renderable face, in reverse order.
    EXPECT_EQ(mesh->polygons[0]->vertices[0], mesh->vertices[2]);
    EXPECT_EQ(mesh->polygons[0]->vertices[2], mesh->vertices[0]);
}

// The distance of `p` from the plane through a, b and c.
double distanceFromPlane(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c) {
    const Vec3d n = cross(subtract(b, a), subtract(c, a));
    const Vec3d d = subtract(p, a);
    return std::fabs(n.x * d.x + n.y * d.y + n.z * d.z) /
           std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
}

// A plate and a box of its height placed at its centre, turned alike in a turned scene (a frame
// cut flush): placed in double, each face's corners lie in one plane and the two top faces in one
// plane too, to the rounding of double at these coordinates (about 1e-14). Rounded to float, each
// corner would land up to a few 1e-6 off.
TEST_F(MeshImport, TurnedFacesStayFlatAndFlushFacesFlush) {
    const RenderMesh box = boxTables(100, 100, 100);
    Placement plate;
    plate.rotation = {12.5f, -33.3f, 71.1f};
    plate.scale = {45.5f, 5.0f, 134.5f};
    Placement inner = plate;
    inner.scale = {37.5f, 5.0f, 126.5f};
    const PolygonMesh& a = *importMesh(box.view(), operandWorld(plate, 91.98f, 152.46f, 0));
    const PolygonMesh& b = *importMesh(box.view(), operandWorld(inner, 91.98f, 152.46f, 0));
    constexpr double kFlat = 1e-12;
    // Each side of the box is vertices 4k ... 4k + 3.
    for (const PolygonMesh* mesh : {&a, &b}) {
        for (std::size_t side = 0; side < 6; ++side) {
            const auto corner = [&](std::size_t k) {
                return mesh->vertices[4 * side + k]->position;
            };
            EXPECT_LT(distanceFromPlane(corner(3), corner(0), corner(1), corner(2)), kFlat) << side;
        }
    }
    // The top and bottom of the two, which the same height makes flush; their other sides stand
    // 4 apart.
    int flush = 0;
    for (std::size_t side = 0; side < 6; ++side) {
        const auto corner = [&](const PolygonMesh& m, std::size_t k) {
            return m.vertices[4 * side + k]->position;
        };
        const double apart =
            distanceFromPlane(corner(b, 0), corner(a, 0), corner(a, 1), corner(a, 2));
        if (apart < 1.0) {
            EXPECT_LT(apart, kFlat) << side;
            ++flush;
        }
    }
    EXPECT_EQ(flush, 2);
}

TEST_F(MeshImport, APlacementBeyondSinglePrecisionKeepsNonFinitePositions) {
    const RenderMesh box = boxTables(100, 100, 100);
    // 50 x 1e36 beyond 3.4e38: finite in double, beyond the largest float.
    Placement huge;
    huge.position = {3.4e38f, 0.0f, 0.0f};
    huge.scale = {1e38f, 100.0f, 100.0f};
    const PolygonMesh& mesh = *importMesh(box.view(), operandWorld(huge, 0, 0, 0));
    bool nonFinite = false;
    for (const MeshVertex* v : mesh.vertices) nonFinite = nonFinite || !isFinite(v->position);
    EXPECT_TRUE(nonFinite);
}

// A cylinder 1e-43 thick and 3e16 long, turned: its corners reach far beyond where double can
// place them to the tree's tolerance, and placed in double its thickness would come out as their
// rounding, a noisy solid on which the tree's cuts never end (the fuzzer's input
// flat-cylinder-1e16-long-turned). Such an operand keeps the float product, which flattens it.
TEST_F(MeshImport, AnOperandBeyondDoublesReachKeepsTheFloatProduct) {
    const RenderMesh cylinder = cylinderTables(100, 100);
    Placement sheet;
    sheet.position = {75, 75, 75};
    sheet.rotation = {135, 315, 89.9998016f};
    sheet.scale = {150, 3.03441608e16f, 1.40129846e-45f};
    const OperandWorld world = operandWorld(sheet, -1e-7f, -225, 0);
    const PolygonMesh& mesh = *importMesh(cylinder.view(), world);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const float* q = cylinder.vertices[i].position;
        const Vec3f p = transformPoint(world.world, {q[0], q[1], q[2]});
        EXPECT_EQ(mesh.vertices[i]->position.x, p.x);
        EXPECT_EQ(mesh.vertices[i]->position.y, p.y);
        EXPECT_EQ(mesh.vertices[i]->position.z, p.z);
    }
    EXPECT_TRUE(enclosesNoVolume(mesh));
}

TEST_F(MeshImport, ImportingTwiceGivesIndependentMeshes) {
    const RenderMesh box = boxTables(10, 10, 10);
    const RenderMeshView view = box.view();
    CsgWorkspace workspace;
    beginComputation(workspace);
    importObjectA(workspace, &view, worldOfMatrix(identityMatrix()));
    PolygonMesh* first = workspace.meshA;
    importObjectA(workspace, &view, worldOfMatrix(identityMatrix()));
    EXPECT_NE(workspace.meshA, first);
    EXPECT_NE(workspace.meshA->vertices[0], first->vertices[0]);
}

}  // namespace
}  // namespace solimbra
