#include "cleanup/cleanup_sequences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

#include "cleanup/cleanup_test_support.h"
#include "math/matrix4.h"
#include "mesh/mesh_export.h"
#include "mesh/mesh_import.h"
#include "render/primitive_tables.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::allTriangles;
using test::GeometryTest;
using test::MeshBuilder;
using test::signedVolume;
using test::SolidBuilder;
using test::unmatchedEdges;

using CleanupSequences = GeometryTest;

// True when every listed vertex's index is its position and every corner is a listed vertex.
bool numberedConsistently(const PolygonMesh& mesh) {
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        if (mesh.vertices[i]->index != static_cast<int32_t>(i)) return false;
    }
    for (const MeshPolygon* polygon : mesh.polygons) {
        for (const MeshVertex* corner : polygon->vertices) {
            const int32_t i = corner->index;
            if (i < 0 || static_cast<std::size_t>(i) >= mesh.vertices.size()) return false;
            if (mesh.vertices[static_cast<std::size_t>(i)] != corner) return false;
        }
    }
    return true;
}

// The cube [0, 3]^3 with its top cut into three strips across x: the corners of the strips lie
// on the top edges of the faces y = 0 and y = 3, two on each (T-junctions).
PolygonMesh& cubeWithSplitTop(SolidBuilder& s) {
    s.face({{0, 0, 0}, {0, 3, 0}, {3, 3, 0}, {3, 0, 0}});  // z = 0
    s.face({{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 3}});  // y = 0
    s.face({{0, 3, 0}, {0, 3, 3}, {3, 3, 3}, {3, 3, 0}});  // y = 3
    s.face({{0, 0, 0}, {0, 0, 3}, {0, 3, 3}, {0, 3, 0}});  // x = 0
    s.face({{3, 0, 0}, {3, 3, 0}, {3, 3, 3}, {3, 0, 3}});  // x = 3
    for (double x = 0; x < 3; ++x) s.face({{x, 0, 3}, {x + 1, 0, 3}, {x + 1, 3, 3}, {x, 3, 3}});
    return s.mesh();
}

CsgWorkspace workspaceWith(PolygonMesh& meshA) {
    CsgWorkspace workspace;
    workspace.meshA = &meshA;
    return workspace;
}

// The imported box of side 100, as the program imports object A.
PolygonMesh& importedBox() {
    static const RenderMesh box = boxTables(100, 100, 100);
    return *importMesh(box.view(), worldOfMatrix(identityMatrix()));
}

int trianglesFacing(const PolygonMesh& mesh, const Vec3d& direction) {
    int count = 0;
    for (const MeshPolygon* polygon : mesh.polygons) {
        const Vec3d n = newellNormal(*polygon);
        if (n.x * direction.x + n.y * direction.y + n.z * direction.z > 0.999) ++count;
    }
    return count;
}

// The imported box leaves the merging mode as it came: each side two triangles, closed, the same
// volume, the same vertices. Nothing in it can go.
TEST_F(CleanupSequences, MergingModeRestoresTheImportedBox) {
    PolygonMesh& box = importedBox();
    CsgWorkspace workspace = workspaceWith(box);
    runMergingMode(workspace);
    EXPECT_EQ(box.polygons.size(), 12u);
    EXPECT_TRUE(allTriangles(box));
    for (const Vec3d& side : {Vec3d{1, 0, 0}, Vec3d{-1, 0, 0}, Vec3d{0, 1, 0}, Vec3d{0, -1, 0},
                              Vec3d{0, 0, 1}, Vec3d{0, 0, -1}}) {
        EXPECT_EQ(trianglesFacing(box, side), 2);
    }
    EXPECT_EQ(unmatchedEdges(box), 0);
    EXPECT_EQ(signedVolume(box), 1e6);
    EXPECT_TRUE(numberedConsistently(box));
    EXPECT_EQ(box.vertices.size(), 24u);
}

// A cube whose top is split into strips, whose corners lie on the edges of the sides without
// being their corners (T-junctions): the merging mode joins the strips and drops the corners they
// leave on straight edges, back to two triangles a side.
TEST_F(CleanupSequences, MergingModeSimplifiesASplitFace) {
    SolidBuilder s;
    PolygonMesh& cube = cubeWithSplitTop(s);
    CsgWorkspace workspace = workspaceWith(cube);
    runMergingMode(workspace);
    EXPECT_EQ(cube.polygons.size(), 12u);
    EXPECT_TRUE(allTriangles(cube));
    EXPECT_EQ(cube.vertices.size(), 8u);
    EXPECT_EQ(unmatchedEdges(cube), 0);
    EXPECT_EQ(signedVolume(cube), 27.0);
}

// The cylinder's caps are fans round a centre vertex: merging joins each cap into one nonagon,
// the centre drops out, and the nonagon is triangulated again.
TEST_F(CleanupSequences, MergingModeKeepsTheImportedCylinderClosed) {
    const RenderMesh cylinder = cylinderTables(50, 100);
    PolygonMesh& mesh = *importMesh(cylinder.view(), worldOfMatrix(identityMatrix()));
    const double volume = signedVolume(mesh);
    CsgWorkspace workspace = workspaceWith(mesh);
    runMergingMode(workspace);
    EXPECT_TRUE(allTriangles(mesh));
    EXPECT_EQ(unmatchedEdges(mesh), 0);
    EXPECT_NEAR(signedVolume(mesh), volume, 1e-9 * volume);
    EXPECT_EQ(mesh.polygons.size(), 18u + 2u * 7u);  // nine side quads, two nonagon caps
    EXPECT_EQ(mesh.vertices.size(), 2u * 9u);  // the rings; the centres and the unused column go
    EXPECT_TRUE(numberedConsistently(mesh));
}

// After the discontinuity mode neighbours meet edge for edge; nothing is merged.
TEST_F(CleanupSequences, DiscontinuityModeClosesTJunctions) {
    SolidBuilder s;
    PolygonMesh& cube = cubeWithSplitTop(s);
    ASSERT_GT(unmatchedEdges(cube), 0);
    CsgWorkspace workspace = workspaceWith(cube);
    runDiscontinuityMode(workspace, builtInAlgorithmPaths());
    EXPECT_EQ(unmatchedEdges(cube), 0);
    EXPECT_TRUE(allTriangles(cube));
    EXPECT_EQ(signedVolume(cube), 27.0);
    EXPECT_EQ(workspace.result, &cube);
    // 5 sides as 2, 4, 4, 2, 2 triangles (the long sides carry two extra corners), 3 strips of 2.
    EXPECT_EQ(cube.polygons.size(), 14u + 6u);
}

// The discontinuity mode leaves exact reference counts: a vertex that no polygon used before
// (count 0) but that now is a corner is exported with every triangle that uses it.
TEST_F(CleanupSequences, DiscontinuityModeExportsEveryTriangle) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(2, 0, 0);
    b.vertex(0, 2, 0);
    b.vertex(0, 0, 2);
    b.vertex(1, 0, 0);  // unused, on edge 0-1 of two faces
    for (const auto& face : {std::vector<int>{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}})
        b.polygon(face);
    ASSERT_EQ(b.mesh().vertices[4]->refCount, 0);

    CsgWorkspace workspace = workspaceWith(b.mesh());
    runDiscontinuityMode(workspace, builtInAlgorithmPaths());
    const std::optional<RenderMesh> exported = exportResult(workspace);
    ASSERT_TRUE(exported.has_value());
    EXPECT_EQ(exported->faceCount(), 6u);
    EXPECT_EQ(exported->vertices.size(), 5u);
    EXPECT_EQ(b.mesh().vertices[4]->refCount, 4);
    EXPECT_TRUE(numberedConsistently(b.mesh()));
}

// Every sequence ends on degenerate input. What it leaves is triangles only, consistently
// numbered.
TEST_F(CleanupSequences, EndOnDegenerateInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Vec3d> points{{0, 0, 0},   {1, 0, 0},     {1, 1, 0},       {0, 1, 0},
                                    {1, 0, 0},   {0.5, 0, 0},   {0.5, 0.004, 0}, {nan, 0, 0},
                                    {inf, 1, 0}, {2, 0.001, 0}, {0.5, 0.5, 0}};
    const std::vector<std::vector<int>> polygons{
        {},                   // no corner
        {0},                  // one corner
        {0, 1},               // two corners
        {0, 1, 2, 3},         // a square, with vertices 4 to 6 on or near its edge 0-1
        {0, 4, 2, 3},         // the same square through 4, which doubles 1
        {0, 1, 1, 2},         // a repeated corner
        {0, 9, 2, 10, 2, 3},  // a sliver edge to 9 and a spike to 10
        {3, 2, 1, 0},         // the square facing the other way
        {7, 8, 2},            // not-a-number and infinite positions
        {0, 7, 1, 8},         // the same inside a quadrilateral
        {0, 9, 6, 3}};        // a sliver corner 9 and a vertex 6 near an edge
    struct Sequence {
        const char* name;
        void (*run)(CsgWorkspace&);
    };
    const Sequence sequences[] = {
        {"discontinuity mode",
         [](CsgWorkspace& w) { runDiscontinuityMode(w, builtInAlgorithmPaths()); }},
        {"merging mode", [](CsgWorkspace& w) { runMergingMode(w); }},
        {"simplifySurface", [](CsgWorkspace& w) { simplifySurface(*w.meshA); }},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        releaseGeometry();
        MeshBuilder b;
        for (const Vec3d& p : points) b.vertex(p.x, p.y, p.z);
        for (const auto& corners : polygons) b.polygon(corners);
        CsgWorkspace workspace = workspaceWith(b.mesh());
        sequence.run(workspace);
        EXPECT_TRUE(allTriangles(b.mesh()));
        EXPECT_TRUE(numberedConsistently(b.mesh()));
    }
}

TEST_F(CleanupSequences, ModesWithoutMeshChangeNothing) {
    CsgWorkspace workspace;
    PolygonMesh result;
    workspace.result = &result;
    runDiscontinuityMode(workspace, builtInAlgorithmPaths());
    runMergingMode(workspace);
    EXPECT_EQ(workspace.result, &result);
    EXPECT_EQ(workspace.meshA, nullptr);
}

}  // namespace
}  // namespace solimbra
