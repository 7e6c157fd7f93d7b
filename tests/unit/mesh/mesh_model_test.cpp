/*
 * Checks the basic operations on a PolygonMesh: comparing points, computing normals, copying,
 * compacting and releasing. MeshBuilder supplies small meshes whose polygons name their corners by
 * vertex number. Polygons hold pointers to vertices, so much depends on who shares a record:
 * copyPolygon and assignMesh keep the source's pointers, while cloneMesh makes new records. All of
 * them live in the geometry arena, so no test deletes anything itself, and the pointers hold until
 * releaseGeometry.
 */
#include "mesh/mesh_model.h"

#include <gtest/gtest.h>

#include "mesh/geometry_arena.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;
using test::MeshBuilder;

using PolygonMeshModel = GeometryTest;

TEST_F(PolygonMeshModel, NearlyEqualIsStrictOnEveryAxis) {
    EXPECT_TRUE(nearlyEqual({0, 0, 0}, {0.00999, -0.00999, 0}, 0.01));
    EXPECT_FALSE(nearlyEqual({0, 0, 0}, {0.01, 0, 0}, 0.01));
    // One axis is enough to fail: x and y agree, but z differs by 0.02.
    EXPECT_FALSE(nearlyEqual({1, 1, 1}, {1, 1, 0.98}, 0.01));
}

TEST_F(PolygonMeshModel, NewellNormalIsUnitOrZero) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(1, 0, 0);
    b.vertex(0, 1, 0);
    b.vertex(2, 0, 0);
    b.vertex(0, 0, 7);
    const Vec3d n = newellNormal(*b.polygon({0, 1, 2}));
    EXPECT_EQ(n.x, 0.0);
    EXPECT_EQ(n.y, 0.0);
    EXPECT_EQ(n.z, 1.0);
    // The corners at x = 0, 1 and 2 lie on one line and enclose no area. The result must be a zero
    // vector, as dividing by the zero length would give NaN.
    const Vec3d collinear = newellNormal(*b.polygon({0, 1, 3}));
    EXPECT_EQ(collinear.x, 0.0);
    EXPECT_EQ(collinear.y, 0.0);
    EXPECT_EQ(collinear.z, 0.0);
    // With no corner, one or two there is no area either. The edge from vertex 0 to vertex 4 and
    // the way back cancel out.
    for (auto corners : {std::vector<int>{}, std::vector<int>{0}, std::vector<int>{0, 4}}) {
        const Vec3d degenerate = newellNormal(*b.polygon(corners));
        EXPECT_EQ(degenerate.x, 0.0);
        EXPECT_EQ(degenerate.y, 0.0);
        EXPECT_EQ(degenerate.z, 0.0);
    }
}

TEST_F(PolygonMeshModel, NewellNormalAveragesANonPlanarQuad) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(2, 0, 0);
    // This corner is lifted by 0.5, so no plane holds all four. The summed normal is (-1, -1, 8)
    // with length sqrt(66), about 8.12, which makes z about 0.985.
    b.vertex(2, 2, 0.5);
    b.vertex(0, 2, 0);
    const Vec3d n = newellNormal(*b.polygon({0, 1, 2, 3}));
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0, 1e-15);
    EXPECT_GT(n.z, 0.9);
}

TEST_F(PolygonMeshModel, FaceNormalUsesTheFirstThreeCornersUnnormalised) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(3, 0, 0);
    b.vertex(0, 2, 0);
    b.vertex(-5, -5, 9);
    // The edges (3, 0, 0) and (0, 2, 0) have the cross product (0, 0, 6), twice the triangle's
    // area. The fourth corner lies far off the plane and would change the result if it took part.
    const Vec3d n = faceNormal(*b.polygon({0, 1, 2, 3}));
    EXPECT_EQ(n.x, 0.0);
    EXPECT_EQ(n.y, 0.0);
    EXPECT_EQ(n.z, 6.0);
}

TEST_F(PolygonMeshModel, SetFaceNormalLeavesTheLastWriterOnSharedVertices) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(1, 0, 0);
    b.vertex(0, 1, 0);
    b.vertex(0, 0, 1);
    MeshPolygon* first = b.polygon({0, 1, 2});
    MeshPolygon* second = b.polygon({0, 3, 1});
    // The order matters here. Both polygons use vertices 0 and 1, and the second call overwrites
    // the normals the first one left there.
    setFaceNormal(*first);
    setFaceNormal(*second);
    EXPECT_EQ(first->normal.z, 1.0);
    EXPECT_EQ(second->normal.y, 1.0);
    EXPECT_EQ(b.mesh().vertices[0]->normal.y, 1.0);  // shared: the second polygon's normal
    EXPECT_EQ(b.mesh().vertices[2]->normal.z, 1.0);  // only in the first
}

TEST_F(PolygonMeshModel, CopyPolygonSharesCornersWithAZeroNormal) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(1, 0, 0);
    b.vertex(0, 1, 0);
    MeshPolygon* source = b.polygon({0, 1, 2});
    // The source gets a normal first, so that the zero in the copy shows that the normal is not
    // taken over.
    setFaceNormal(*source);
    MeshPolygon* copy = copyPolygon(*source);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->vertices, source->vertices);
    EXPECT_EQ(copy->normal.z, 0.0);
}

TEST_F(PolygonMeshModel, CompactVerticesRecountsDropsAndRenumbersInOrder) {
    MeshBuilder b;
    for (int i = 0; i < 6; ++i) b.vertex(i, 0, 0);
    b.polygon({1, 3, 5});
    b.polygon({3, 5, 1});
    b.polygon({5, 3, 5});                 // a vertex twice in one polygon counts twice
    b.mesh().vertices[1]->refCount = 99;  // stale counts are recomputed
    compactVertices(b.mesh());
    const auto& v = b.mesh().vertices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0]->position.x, 1.0);
    EXPECT_EQ(v[1]->position.x, 3.0);
    EXPECT_EQ(v[2]->position.x, 5.0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v[static_cast<std::size_t>(i)]->index, i);
    // Vertex 1 appears once in two polygons, vertex 3 once in all three, and vertex 5 once in the
    // first two and twice in the last: 2, 3 and 4.
    EXPECT_EQ(v[0]->refCount, 2);
    EXPECT_EQ(v[1]->refCount, 3);
    EXPECT_EQ(v[2]->refCount, 4);
}

TEST_F(PolygonMeshModel, CompactVerticesOfAMeshWithoutPolygonsEmptiesIt) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(1, 0, 0);
    // With no polygon to refer to them, both vertices have a count of zero and are dropped.
    compactVertices(b.mesh());
    EXPECT_TRUE(b.mesh().vertices.empty());
}

TEST_F(PolygonMeshModel, CloneMeshCopiesEverythingAndSharesNothing) {
    MeshBuilder b;
    b.vertex(0, 0, 0, 0.25, 0.5);
    b.vertex(1, 0, 0, 1, 0);
    b.vertex(0, 1, 0, 0, 1);
    b.vertex(0, 0, 1, 1, 1);
    b.polygon({0, 1, 2});
    b.polygon({0, 3, 1, 2});
    PolygonMesh* clone = cloneMesh(b.mesh());
    ASSERT_EQ(clone->vertices.size(), 4u);
    ASSERT_EQ(clone->polygons.size(), 2u);
    for (std::size_t i = 0; i < 4; ++i) {
        const MeshVertex* original = b.mesh().vertices[i];
        const MeshVertex* copy = clone->vertices[i];
        EXPECT_NE(copy, original);
        EXPECT_EQ(copy->position.x, original->position.x);
        EXPECT_EQ(copy->u, original->u);
        EXPECT_EQ(copy->v, original->v);
        EXPECT_EQ(copy->index, original->index);
        EXPECT_EQ(copy->refCount, original->refCount);
    }
    for (std::size_t p = 0; p < 2; ++p) {
        const MeshPolygon* original = b.mesh().polygons[p];
        const MeshPolygon* copy = clone->polygons[p];
        EXPECT_NE(copy, original);
        ASSERT_EQ(copy->vertices.size(), original->vertices.size());
        for (std::size_t c = 0; c < copy->vertices.size(); ++c) {
            // A corner of the copy must point at the clone's own vertex. The original's index
            // finds it, because MeshBuilder numbers vertices by their place in the list.
            EXPECT_EQ(copy->vertices[c],
                      clone->vertices[static_cast<std::size_t>(original->vertices[c]->index)]);
        }
    }
}

TEST_F(PolygonMeshModel, AssignMeshReplacesBothListsWithTheSourceEntries) {
    MeshBuilder source, target;
    source.vertex(0, 0, 0);
    source.vertex(1, 0, 0);
    source.vertex(0, 1, 0);
    source.polygon({0, 1, 2});
    // The target starts out larger than the source, with five vertices against three and two
    // polygons against one, so entries left behind would show.
    for (int i = 0; i < 5; ++i) target.vertex(i, i, i);
    target.polygon({0, 1, 2});
    target.polygon({2, 3, 4});
    assignMesh(target.mesh(), source.mesh());
    // These lists hold pointers, so equality means the same records and not just equal values.
    EXPECT_EQ(target.mesh().vertices, source.mesh().vertices);
    EXPECT_EQ(target.mesh().polygons, source.mesh().polygons);
}

TEST_F(PolygonMeshModel, ReleasingTheArenaFreesEveryRecord) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.polygon({0, 0, 0});
    // Without this check the zeros below could also come from an arena that never counted
    // anything.
    EXPECT_GT(geometryArenaUsage().vertices, 0u);
    // From here on the builder's mesh pointer is dangling, so b must not be used again. Its
    // destructor does not touch the mesh.
    releaseGeometry();
    const ArenaUsage usage = geometryArenaUsage();
    EXPECT_EQ(usage.vertices, 0u);
    EXPECT_EQ(usage.polygons, 0u);
    EXPECT_EQ(usage.meshes, 0u);
}

}  // namespace
}  // namespace solimbra
