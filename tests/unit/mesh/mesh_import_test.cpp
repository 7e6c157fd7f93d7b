/*
 * Checks how renderable vertex and index tables become a PolygonMesh. importMesh returns the mesh
 * directly, while importObjectA and importObjectB leave it in the workspace as meshA and meshB,
 * after beginComputation. The cases cover transformed positions, both index widths, invalid
 * indices, a null view, and the reversal of faces under a mirroring matrix. Signed volume serves
 * as the measure of winding: it is positive when the faces point outward.
 */
#include "mesh/mesh_import.h"

#include <gtest/gtest.h>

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
    importObjectA(workspace, &view, identityMatrix());
    const PolygonMesh& mesh = *workspace.meshA;
    ASSERT_EQ(mesh.vertices.size(), 24u);
    ASSERT_EQ(mesh.polygons.size(), 12u);
    for (std::size_t i = 0; i < 24; ++i) {
        const MeshVertex& v = *mesh.vertices[i];
        EXPECT_EQ(v.index, static_cast<int32_t>(i));
        // Corners 4k and 4k+2 of each side are shared by its two triangles.
        EXPECT_EQ(v.refCount, i % 2 == 0 ? 2 : 1);
        // The box tables do hold normals, but the import leaves the mesh normals at zero.
        EXPECT_EQ(v.normal.x, 0.0);
        EXPECT_EQ(v.normal.y, 0.0);
        EXPECT_EQ(v.normal.z, 0.0);
        EXPECT_EQ(v.u, box.vertices[i].u);
        EXPECT_EQ(v.v, box.vertices[i].v);
    }
    // Face 1 closes the first side of the box with the indices 2, 3, 0.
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
    const PolygonMesh* moved = importMesh(view, translationMatrix(20, 20, 20));
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(moved->vertices[i]->position.x, box.vertices[i].position[0] + 20.0);
        EXPECT_EQ(moved->vertices[i]->position.y, box.vertices[i].position[1] + 20.0);
        EXPECT_EQ(moved->vertices[i]->position.z, box.vertices[i].position[2] + 20.0);
    }
}

TEST_F(MeshImport, IndicesAreReadUnsignedInBothWidths) {
    // Both 39999 and 32768 lie above 32767, the largest signed 16-bit value. Read as signed they
    // would turn into -25537 and -32768.
    RenderMesh wide = triangleWithManyVertices(40000, 39999, 32768, 0);
    const std::vector<uint16_t> narrow = {39999, 32768, 0};
    RenderMeshView view16{wide.vertices.data(), 40000, narrow.data(), false, 1};
    RenderMeshView view32 = wide.view();
    for (const RenderMeshView* view : {&view16, &view32}) {
        const PolygonMesh* mesh = importMesh(*view, identityMatrix());
        ASSERT_EQ(mesh->polygons.size(), 1u);
        EXPECT_EQ(mesh->polygons[0]->vertices[0]->position.x, 39999.0);
        EXPECT_EQ(mesh->polygons[0]->vertices[1]->position.x, 32768.0);
        EXPECT_EQ(mesh->vertices[1]->refCount, 0);  // a vertex no face uses stays, uncounted
    }
}

TEST_F(MeshImport, FacesWithIndicesBeyondTheVerticesAreSkipped) {
    RenderMesh mesh = triangleWithManyVertices(3, 0, 1, 2);
    // This adds the faces (0, 3, 1) and (2, 1, 0). With three vertices the highest valid index is
    // 2, so the first of them is dropped as a whole.
    mesh.indices.insert(mesh.indices.end(), {0, 3, 1, 2, 1, 0});
    const PolygonMesh* imported = importMesh(mesh.view(), identityMatrix());
    ASSERT_EQ(imported->polygons.size(), 2u);
    EXPECT_EQ(imported->polygons[1]->vertices[0], imported->vertices[2]);
    // The count is 2 and not 3, because a skipped face adds no references, not even for its valid
    // corners.
    EXPECT_EQ(imported->vertices[0]->refCount, 2);
}

TEST_F(MeshImport, AnOperandWithoutMeshImportsEmpty) {
    CsgWorkspace workspace;
    beginComputation(workspace);
    importObjectA(workspace, nullptr, translationMatrix(1, 2, 3));
    importObjectB(workspace, nullptr, identityMatrix());
    EXPECT_TRUE(workspace.meshA->polygons.empty());
    EXPECT_TRUE(workspace.meshA->vertices.empty());
    EXPECT_TRUE(workspace.meshB->polygons.empty());
    // The matrix is recorded even when there is no mesh. Row 3 holds the translation, so m[3][2]
    // is the z offset.
    EXPECT_EQ(workspace.operandAWorld.m[3][2], 3.0f);
}

TEST_F(MeshImport, AMirroredPlacementStaysOutwardFacing) {
    const RenderMesh box = boxTables(100, 100, 100);
    Placement mirrored;
    // One negative factor out of three mirrors the box. Two would amount to a rotation and leave
    // the winding alone.
    mirrored.scale = {-100, 50, 100};
    mirrored.rotation = {10, 20, 30};
    const PolygonMesh* mesh = importMesh(box.view(), operandWorldMatrix(mirrored, 15, -5, 0));
    // Half the height gives 1e6 * 0.5, and the rotation keeps the volume. The tolerance takes up
    // rounding in the single-precision matrix.
    EXPECT_NEAR(test::signedVolume(*mesh), 0.5e6, 1.0);
    // Same corners as the renderable face, in reverse order.
    EXPECT_EQ(mesh->polygons[0]->vertices[0], mesh->vertices[2]);
    EXPECT_EQ(mesh->polygons[0]->vertices[2], mesh->vertices[0]);
}

TEST_F(MeshImport, ImportingTwiceGivesIndependentMeshes) {
    const RenderMesh box = boxTables(10, 10, 10);
    const RenderMeshView view = box.view();
    CsgWorkspace workspace;
    beginComputation(workspace);
    importObjectA(workspace, &view, identityMatrix());
    // The first mesh stays readable after the second import, since its records live in the arena
    // until releaseGeometry.
    PolygonMesh* first = workspace.meshA;
    importObjectA(workspace, &view, identityMatrix());
    EXPECT_NE(workspace.meshA, first);
    EXPECT_NE(workspace.meshA->vertices[0], first->vertices[0]);
}

}  // namespace
}  // namespace solimbra
