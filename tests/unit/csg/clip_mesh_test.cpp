#include "csg/clip_mesh.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "mesh/mesh_import.h"
#include "render/primitive_tables.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;
using test::MeshBuilder;

// Clipping against the tree of a box 100 on a side at the origin (faces at +-50).
class MeshClipping : public GeometryTest {
protected:
    void SetUp() override {
        GeometryTest::SetUp();
        const RenderMesh box = boxTables(100, 100, 100);
        const RenderMeshView view = box.view();
        buildClassificationTree(boxTree, *importMesh(view, identityMatrix()));
    }
    ClassificationTree boxTree;
};

Vec3d centroid(const MeshPolygon& polygon) {
    Vec3d sum;
    for (const MeshVertex* v : polygon.vertices) sum = add(sum, v->position);
    return scaled(sum, 1.0 / static_cast<double>(polygon.vertices.size()));
}

TEST_F(MeshClipping, PolygonsWhollyOnOneSideAreKeptOrDroppedWhole) {
    struct Case {
        const char* name;
        Vec3d shift;
        bool keepOutside;
        bool kept;
    };
    const Case cases[] = {
        // Ends at a missing front child.
        {"outside, keeping the outside", {100, 0, 0}, true, true},
        {"outside, keeping the inside", {100, 0, 0}, false, false},
        // Ends at the missing back child of the last face node.
        {"inside, keeping the inside", {0, 0, 0}, false, true},
        {"inside, keeping the outside", {0, 0, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        b.vertex(c.shift.x - 10, -10, 0);
        b.vertex(c.shift.x + 10, -10, 0);
        b.vertex(c.shift.x, 10, 0);
        MeshPolygon* triangle = b.polygon({0, 1, 2});
        clipMesh(b.mesh(), boxTree, false, c.keepOutside);
        EXPECT_EQ(b.mesh().polygons, c.kept ? std::vector<MeshPolygon*>{triangle}
                                            : std::vector<MeshPolygon*>{});
        EXPECT_EQ(b.mesh().vertices.size(), 3u);
    }
}

TEST_F(MeshClipping, PolygonWhoseFragmentsAreAllKeptReturnsAsItsOwnRecord) {
    // Above the box and across the plane x = 50 of its +x face: cut, but outside everywhere.
    MeshBuilder b;
    b.vertex(30, 70, -10);
    b.vertex(80, 70, -10);
    b.vertex(30, 70, 10);
    MeshPolygon* triangle = b.polygon({0, 1, 2});
    clipMesh(b.mesh(), boxTree, true, true);
    EXPECT_EQ(b.mesh().polygons, std::vector<MeshPolygon*>{triangle});
    EXPECT_EQ(triangle->vertices.size(), 3u);
    EXPECT_GT(b.mesh().vertices.size(), 3u) << "the crossing vertices stay for the neighbours";
    for (std::size_t i = 0; i < b.mesh().vertices.size(); ++i) {
        EXPECT_EQ(b.mesh().vertices[i]->index, static_cast<int32_t>(i));
    }
}

TEST_F(MeshClipping, PolygonCrossingOneFaceKeepsTheFragmentOnTheWantedSide) {
    for (const bool keepOutside : {true, false}) {
        SCOPED_TRACE(keepOutside ? "keeping the outside" : "keeping the inside");
        MeshBuilder b;
        b.vertex(30, -10, 0);
        b.vertex(80, -10, 0);
        b.vertex(30, 10, 0);
        MeshPolygon* triangle = b.polygon({0, 1, 2});
        clipMesh(b.mesh(), boxTree, true, keepOutside);
        ASSERT_EQ(b.mesh().polygons.size(), 1u);
        const MeshPolygon* kept = b.mesh().polygons[0];
        EXPECT_NE(kept, triangle);
        for (const MeshVertex* v : kept->vertices) {
            if (keepOutside) {
                EXPECT_GE(v->position.x, 50.0);
            } else {
                EXPECT_LE(v->position.x, 50.0);
            }
        }
    }
}

TEST_F(MeshClipping, PolygonsInAFacePlaneAreRoutedByTheirFacingAndTheCoplanarFlag) {
    struct Case {
        const char* name;
        bool facesOut;  // the same way as the box's top face
        bool excludeCoplanar;
        bool keepOutside;
        bool kept;
    };
    const Case cases[] = {
        // Same facing, coplanar parts admitted: front side, kept whole whatever keepOutside says.
        {"same facing, admitted, keeping outside", true, false, true, true},
        {"same facing, admitted, keeping inside", true, false, false, true},
        // Excluded: sent to the back side, then sorted by the other planes to the inside.
        {"same facing, excluded, keeping inside", true, true, false, true},
        {"same facing, excluded, keeping outside", true, true, true, false},
        // Facing the other way: always the back side.
        {"other facing, admitted, keeping inside", false, false, false, true},
        {"other facing, admitted, keeping outside", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        b.vertex(-10, 50, -10);
        b.vertex(-10, 50, 10);
        b.vertex(10, 50, 0);
        MeshPolygon* triangle = c.facesOut ? b.polygon({0, 1, 2}) : b.polygon({0, 2, 1});
        clipMesh(b.mesh(), boxTree, c.excludeCoplanar, c.keepOutside);
        EXPECT_EQ(b.mesh().polygons, c.kept ? std::vector<MeshPolygon*>{triangle}
                                            : std::vector<MeshPolygon*>{});
    }
}

TEST_F(MeshClipping, FragmentsAreKeptDepthFirstFrontBeforeBack) {
    // Root: the plane x = 0; both children: the plane y = 0 (fronts towards +x and +y).
    ClassificationTree tree;
    auto node = [](const Vec3d& a, const Vec3d& b, const Vec3d& c) {
        auto n = std::make_unique<TreeNode>();
        n->triangle = makeTreeTriangle(a, b, c);
        n->triangle.planePoint = a;
        n->triangle.rawNormal = cross(subtract(b, a), subtract(c, a));
        return n;
    };
    tree.root = node({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    tree.root->front = node({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    tree.root->back = node({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    MeshBuilder b;
    b.vertex(-1, -1, 0);
    b.vertex(1, -1, 0);
    b.vertex(1, 1, 0);
    b.vertex(-1, 1, 0);
    b.polygon({0, 1, 2, 3});
    b.polygon({0, 1, 2, 3});
    clipMesh(b.mesh(), tree, false, true);
    // Per polygon, the kept quarters are those with y > 0: first x > 0, then x < 0.
    ASSERT_EQ(b.mesh().polygons.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Vec3d c = centroid(*b.mesh().polygons[i]);
        EXPECT_GT(c.y, 0.0);
        EXPECT_EQ(c.x > 0.0, i % 2 == 0) << "fragment " << i;
    }
}

TEST_F(MeshClipping, EmptyMeshAndEmptyTree) {
    MeshBuilder empty;
    empty.vertex(1, 2, 3);
    clipMesh(empty.mesh(), boxTree, true, true);
    EXPECT_TRUE(empty.mesh().polygons.empty());
    EXPECT_EQ(empty.mesh().vertices.size(), 1u);

    // A tree without nodes is an empty solid: everything is outside it.
    const ClassificationTree nothing;
    for (const bool keepOutside : {true, false}) {
        MeshBuilder b;
        b.vertex(0, 0, 0);
        b.vertex(1, 0, 0);
        b.vertex(0, 1, 0);
        MeshPolygon* triangle = b.polygon({0, 1, 2});
        clipMesh(b.mesh(), nothing, true, keepOutside);
        EXPECT_EQ(b.mesh().polygons, keepOutside ? std::vector<MeshPolygon*>{triangle}
                                                 : std::vector<MeshPolygon*>{});
    }
}

TEST_F(MeshClipping, PolygonsWithNonFiniteCornersAreDropped) {
    MeshBuilder b;
    b.vertex(60, 0, 0);
    b.vertex(70, 0, 0);
    b.vertex(60, 10, 0);
    b.vertex(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    b.vertex(std::numeric_limits<double>::infinity(), 0, 0);
    b.polygon({0, 3, 2});
    MeshPolygon* finite = b.polygon({0, 1, 2});
    b.polygon({4, 1, 2});
    clipMesh(b.mesh(), boxTree, false, true);
    EXPECT_EQ(b.mesh().polygons, std::vector<MeshPolygon*>{finite});
}

using DeepClipping = GeometryTest;

TEST_F(DeepClipping, FragmentsDescendTreesDeeperThanTheStackCouldRecurse) {
    // A chain of planes x = 1 ... n through front links; one long strip crosses them all, and
    // every cut sends the front piece one level deeper.
    constexpr int n = 10000;
    ClassificationTree tree;
    std::unique_ptr<TreeNode>* slot = &tree.root;
    for (int k = 1; k <= n; ++k) {
        *slot = std::make_unique<TreeNode>();
        const Vec3d a{static_cast<double>(k), 0, 0};
        const Vec3d bb{static_cast<double>(k), 1, 0};
        const Vec3d c{static_cast<double>(k), 0, 1};
        (*slot)->triangle = makeTreeTriangle(a, bb, c);
        (*slot)->triangle.planePoint = a;
        (*slot)->triangle.rawNormal = cross(subtract(bb, a), subtract(c, a));
        slot = &(*slot)->front;
    }
    MeshBuilder b;
    b.vertex(0.5, 0, 0);
    b.vertex(n + 0.5, 0, 0);
    b.vertex(n + 0.5, 0, 1);
    b.vertex(0.5, 0, 1);
    b.polygon({0, 1, 2, 3});
    clipMesh(b.mesh(), tree, true, true);
    ASSERT_EQ(b.mesh().polygons.size(), 1u);
    EXPECT_GT(centroid(*b.mesh().polygons[0]).x, n);
    EXPECT_EQ(b.mesh().vertices.size(), 4u + 2u * n);
}

}  // namespace
}  // namespace solimbra
