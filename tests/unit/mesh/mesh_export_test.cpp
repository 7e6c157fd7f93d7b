/*
 * Checks how a polygon mesh becomes a renderable vertex and index list, and that the way back
 * through the import agrees with it. Some tests build a small mesh by hand and pass it to
 * exportMesh with a matrix. Others import a box as object A into a workspace, make that mesh the
 * result and call exportResult, so a placement has to be applied on the way in and undone on the
 * way out.
 */
#include "mesh/mesh_export.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mesh/mesh_import.h"
#include "render/placement.h"
#include "render/primitive_tables.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::MeshBuilder;
using MeshExport = test::GeometryTest;

// Vertices 1, 3 and 4 are the used ones and become 0, 1 and 2, so the second polygon {4, 3, 1} is
// written as 2, 1, 0.
TEST_F(MeshExport, WritesOnlyUsedVerticesRenumberedInListOrder) {
    MeshBuilder b;
    b.vertex(0, 0, 0, 0.5, 0.25);  // unused
    b.vertex(1, 0, 0);
    b.vertex(2, 0, 0);  // unused
    b.vertex(0, 1, 0);
    b.vertex(0, 0, 1);
    b.polygon({1, 3, 4});
    b.polygon({4, 3, 1});
    // These values are exact in single precision, so the comparisons below can be exact, and the
    // length is about 2.29, so normalising would show.
    b.mesh().vertices[4]->normal = {0.5, -1.0, 2.0};
    const auto exported = exportMesh(b.mesh(), identityMatrix());
    ASSERT_TRUE(exported);
    ASSERT_EQ(exported->vertices.size(), 3u);
    EXPECT_EQ(exported->indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 0}));
    EXPECT_FALSE(exported->needs32BitIndices);
    // Each exported vertex now carries its number in the renderable mesh.
    EXPECT_EQ(b.mesh().vertices[1]->index, 0);
    EXPECT_EQ(b.mesh().vertices[3]->index, 1);
    EXPECT_EQ(b.mesh().vertices[4]->index, 2);
    // Normals are handed on as held: not transformed, not normalised.
    EXPECT_EQ(exported->vertices[2].normal[0], 0.5f);
    EXPECT_EQ(exported->vertices[2].normal[1], -1.0f);
    EXPECT_EQ(exported->vertices[2].normal[2], 2.0f);
}

TEST_F(MeshExport, PositionsGoIntoObjectAModelSpace) {
    const RenderMesh box = boxTables(100, 100, 100);
    Placement a;
    a.position = {20, 0, 0};
    CsgWorkspace workspace;
    beginComputation(workspace);
    const RenderMeshView view = box.view();
    importObjectA(workspace, &view, operandWorld(a, 0, 0, 0));
    // No Boolean operation runs: the result is the imported mesh itself, so a difference can come
    // only from the import or the export.
    workspace.result = workspace.meshA;
    // The position 20 less the half width 50. This proves the import moved the box; otherwise the
    // comparison below would also hold if neither direction transformed anything.
    EXPECT_EQ(workspace.meshA->vertices[0]->position.x, -30.0);
    const auto exported = exportResult(workspace);
    ASSERT_TRUE(exported);
    for (std::size_t i = 0; i < 24; ++i) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(exported->vertices[i].position[k], box.vertices[i].position[k]);
        }
    }
    EXPECT_EQ(exported->indices, box.indices);
}

TEST_F(MeshExport, OnlyTheFirstThreeCornersOfAPolygonAreWritten) {
    MeshBuilder b;
    // The points (0, 0), (1, 1), (2, 4), (3, 9) lie on a parabola, so no three are collinear.
    for (int i = 0; i < 4; ++i) b.vertex(i, i * i, 0);
    b.polygon({0, 1, 2, 3});
    const auto exported = exportMesh(b.mesh(), identityMatrix());
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->indices, (std::vector<uint32_t>{0, 1, 2}));
}

TEST_F(MeshExport, AnEmptyResultGivesNoMesh) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    EXPECT_FALSE(exportMesh(b.mesh(), identityMatrix()));
    b.polygon({0, 0});  // nothing that can be written as a face
    EXPECT_FALSE(exportMesh(b.mesh(), identityMatrix()));
}

TEST_F(MeshExport, ASingularObjectAStillExportsFinitePositions) {
    MeshBuilder b;
    b.vertex(1, 2, 3);
    b.vertex(4, 5, 6);
    b.vertex(7, 8, 10);
    b.polygon({0, 1, 2});
    Placement flat;
    // The zero y scale leaves the matrix without an inverse, and dividing by its zero determinant
    // would give infinities or NaNs.
    flat.scale = {100, 0, 100};
    const auto exported = exportMesh(b.mesh(), operandWorldMatrix(flat, 30, 10, 0));
    ASSERT_TRUE(exported);
    for (const RenderVertex& v : exported->vertices) {
        for (float c : v.position) EXPECT_TRUE(std::isfinite(c));
    }
    EXPECT_EQ(exported->vertices[2].position[2], 10.0f);  // world positions, unchanged
}

TEST_F(MeshExport, AMirroredRoundTripKeepsTheRenderableWinding) {
    const RenderMesh box = boxTables(100, 100, 100);
    Placement mirrored;
    // One negative factor makes the determinant negative, which turns a surface inside out. The
    // positive volume shows the import reversed the winding, so equal indices at the end require
    // the export to reverse it back.
    mirrored.scale = {100, -100, 100};
    const OperandWorld world = operandWorld(mirrored, 0, 0, 0);
    CsgWorkspace workspace;
    beginComputation(workspace);
    const RenderMeshView view = box.view();
    importObjectA(workspace, &view, world);
    EXPECT_GT(test::signedVolume(*workspace.meshA), 0.0);
    workspace.result = workspace.meshA;
    const auto exported = exportResult(workspace);
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->indices, box.indices);
}

TEST_F(MeshExport, MoreVerticesThan16BitsAddressAreAllKept) {
    // A strip of 70 000 distinct vertices used by triangles (i, i+1, i+2).
    MeshBuilder b;
    const int count = 70000;
    // The alternating y, 0 then 1, gives each triangle of the strip an area.
    for (int i = 0; i < count; ++i) b.vertex(i, (i % 2) * 1.0, 0);
    for (int i = 0; i + 2 < count; ++i) b.polygon({i, i + 1, i + 2});
    const auto exported = exportMesh(b.mesh(), identityMatrix());
    ASSERT_TRUE(exported);
    EXPECT_TRUE(exported->needs32BitIndices);
    ASSERT_EQ(exported->vertices.size(), static_cast<std::size_t>(count));
    // The last triangle starts at 69997 and its third corner is 69999. Cut to 16 bits that index
    // would read 4463.
    EXPECT_EQ(exported->indices[3 * 69997 + 2], 69999u);
    EXPECT_EQ(exported->vertices[69999].position[0], 69999.0f);
    // Imported again, the 32-bit mesh is the same surface.
    const PolygonMesh* again = importMesh(exported->view(), worldOfMatrix(identityMatrix()));
    EXPECT_EQ(again->polygons.size(), static_cast<std::size_t>(count - 2));
    EXPECT_EQ(again->polygons.back()->vertices[2]->position.x, 69999.0);
}

}  // namespace
}  // namespace solimbra
