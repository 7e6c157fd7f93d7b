#include "csg/clip_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "csg/boolean_operations.h"
#include "csg_scene.h"
#include "mesh/csg_workspace.h"
#include "mesh/mesh_import.h"
#include "render/primitive_tables.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;
using test::MeshBuilder;
using test::signedVolume;

// The build's paths; no storage kept between clips.
const CsgContext kContext{.paths = builtInAlgorithmPaths()};

// The selection of a clip that keeps one side of the solid and nothing of its surface.
ClipSelection keepingOutside(bool outside) { return {.outside = outside, .inside = !outside}; }

// Clipping against the tree of a box 100 on a side at the origin (faces at +-50).
class MeshClipping : public GeometryTest {
protected:
    void SetUp() override {
        GeometryTest::SetUp();
        const RenderMesh box = boxTables(100, 100, 100);
        const RenderMeshView view = box.view();
        buildClassificationTree(boxTree, *importMesh(view, worldOfMatrix(identityMatrix())),
                                kContext);
    }
    ClassificationTree boxTree;
};

// A node splitting space by the plane of the triangle (a, b, c), its front towards
// (b - a) x (c - a), readied for cutting as the build readies it.
std::unique_ptr<TreeNode> makeNode(const Vec3d& a, const Vec3d& b, const Vec3d& c) {
    auto node = std::make_unique<TreeNode>();
    node->triangle = makeTreeTriangle(a, b, c);
    node->triangle.planePoint = a;
    node->triangle.rawNormal = cross(subtract(b, a), subtract(c, a));
    return node;
}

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
        clipMesh(b.mesh(), boxTree, keepingOutside(c.keepOutside), kContext);
        EXPECT_EQ(b.mesh().polygons,
                  c.kept ? std::vector<MeshPolygon*>{triangle} : std::vector<MeshPolygon*>{});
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
    clipMesh(b.mesh(), boxTree, keepingOutside(true), kContext);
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
        clipMesh(b.mesh(), boxTree, keepingOutside(keepOutside), kContext);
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

// The four places a clip can keep, each alone.
struct SinglePlace {
    const char* name;
    ClipSelection keep;
};
constexpr SinglePlace kSinglePlaces[] = {
    {"outside", {.outside = true}},
    {"inside", {.inside = true}},
    {"on the surface, same facing", {.sameFacing = true}},
    {"on the surface, opposite facing", {.oppositeFacing = true}},
};

TEST_F(MeshClipping, PolygonsInAFacePlaneArePlacedByWhatLiesJustBesideThem) {
    struct Case {
        const char* name;
        double x;       // centre of the triangle in the plane y = 50 of the box's top face
        bool facesOut;  // the same way as the top face
        int place;      // index into kSinglePlaces
    };
    const Case cases[] = {
        // On the top face: above it is outside, below it inside; the facing tells which way.
        {"on the face, facing up", 0, true, 2},
        {"on the face, facing down", 0, false, 3},
        // In the top face's plane but beside the box: above and below are both outside.
        {"beside the face, facing up", 200, true, 0},
        {"beside the face, facing down", 200, false, 0},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(std::string(c.name) + ", keeping " + kSinglePlaces[k].name);
            MeshBuilder b;
            b.vertex(c.x - 10, 50, -10);
            b.vertex(c.x - 10, 50, 10);
            b.vertex(c.x + 10, 50, 0);
            MeshPolygon* triangle = c.facesOut ? b.polygon({0, 1, 2}) : b.polygon({0, 2, 1});
            clipMesh(b.mesh(), boxTree, kSinglePlaces[k].keep, kContext);
            EXPECT_EQ(b.mesh().polygons, k == c.place ? std::vector<MeshPolygon*>{triangle}
                                                      : std::vector<MeshPolygon*>{});
        }
    }
}

TEST_F(MeshClipping, PolygonInAFacePlaneOverhangingTheFaceIsCutWhereTheFaceEnds) {
    // A square of 160 on a side in the plane of the top face (100 on a side), centred on it: the
    // face's part of it lies on the surface, the frame around it outside. However the tree is
    // shaped, some of the cuts along the face's edges are made by the second walk.
    struct Case {
        const char* name;
        bool facesOut;
        ClipSelection keep;
        double area;  // of the kept fragments; 0: nothing kept
        bool onFace;  // every kept corner lies on the face
        bool whole;   // the square returns as its own record
    };
    const Case cases[] = {
        {"facing up, the face's part", true, {.sameFacing = true}, 10000, true, false},
        {"facing up, the frame", true, {.outside = true}, 15600, false, false},
        {"facing up, both", true, {.outside = true, .sameFacing = true}, 25600, false, true},
        {"facing up, inside or against",
         true,
         {.inside = true, .oppositeFacing = true},
         0,
         false,
         false},
        {"facing down, the face's part", false, {.oppositeFacing = true}, 10000, true, false},
        {"facing down, the frame", false, {.outside = true}, 15600, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        b.vertex(-80, 50, -80);
        b.vertex(-80, 50, 80);
        b.vertex(80, 50, 80);
        b.vertex(80, 50, -80);
        MeshPolygon* square = c.facesOut ? b.polygon({0, 1, 2, 3}) : b.polygon({3, 2, 1, 0});
        clipMesh(b.mesh(), boxTree, c.keep, kContext);
        EXPECT_NEAR(test::surfaceArea(b.mesh()), c.area, 1e-9);
        EXPECT_EQ(b.mesh().polygons == std::vector<MeshPolygon*>{square}, c.whole);
        if (c.whole) continue;
        // Fragments are convex and on one side of each cut along the face's edges.
        for (const MeshPolygon* fragment : b.mesh().polygons) {
            const Vec3d centre = centroid(*fragment);
            EXPECT_EQ(std::fabs(centre.x) < 50 && std::fabs(centre.z) < 50, c.onFace);
            for (const MeshVertex* v : fragment->vertices) {
                if (c.onFace) {
                    EXPECT_LE(std::fabs(v->position.x), 50.0);
                    EXPECT_LE(std::fabs(v->position.z), 50.0);
                }
            }
        }
    }
}

TEST_F(MeshClipping, PolygonInANodesPlaneWalksAgainBelowItAgainstItsNormal) {
    // Root: the plane y = 0, in which the square lies facing +y. In front of it (the square moved
    // up) the plane x = 0 decides, behind it (moved down) the plane z = 0; missing children are
    // outside in front and inside behind. So the quarter x > 0, z > 0 is outside both ways,
    // x > 0, z < 0 on the surface facing its way, x < 0, z > 0 facing against it, and x < 0,
    // z < 0 inside.
    ClassificationTree tree;
    tree.root = makeNode({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    tree.root->front = makeNode({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    tree.root->back = makeNode({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    struct Case {
        const char* name;
        ClipSelection keep;
        std::vector<std::pair<int, int>> fragments;  // signs of x and z; 0: not cut there
    };
    const Case cases[] = {
        {"outside", {.outside = true}, {{1, 1}}},
        {"inside", {.inside = true}, {{-1, -1}}},
        {"same facing", {.sameFacing = true}, {{1, -1}}},
        {"opposite facing", {.oppositeFacing = true}, {{-1, 1}}},
        // The first walk decides: in front of x = 0 both outside and same facing are kept, behind
        // it neither inside nor opposite facing; the second walk cuts nothing.
        {"outside or same facing", {.outside = true, .sameFacing = true}, {{1, 0}}},
        // The second walk's fragments come right after their first walk's fragment.
        {"outside or opposite facing",
         {.outside = true, .oppositeFacing = true},
         {{1, 1}, {-1, 1}}},
        {"outside or inside", {.outside = true, .inside = true}, {{1, 1}, {-1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        b.vertex(-1, 0, -1);
        b.vertex(-1, 0, 1);
        b.vertex(1, 0, 1);
        b.vertex(1, 0, -1);
        b.polygon({0, 1, 2, 3});
        clipMesh(b.mesh(), tree, c.keep, kContext);
        ASSERT_EQ(b.mesh().polygons.size(), c.fragments.size());
        for (std::size_t i = 0; i < c.fragments.size(); ++i) {
            const Vec3d centre = centroid(*b.mesh().polygons[i]);
            EXPECT_EQ(centre.x > 0 ? 1 : -1, c.fragments[i].first) << "fragment " << i;
            const int zSign = std::fabs(centre.z) < 1e-12 ? 0 : centre.z > 0 ? 1 : -1;
            EXPECT_EQ(zSign, c.fragments[i].second) << "fragment " << i;
        }
    }
    // Every place kept: every part of the square is kept, so it returns whole.
    MeshBuilder b;
    b.vertex(-1, 0, -1);
    b.vertex(-1, 0, 1);
    b.vertex(1, 0, 1);
    b.vertex(1, 0, -1);
    MeshPolygon* square = b.polygon({0, 1, 2, 3});
    clipMesh(b.mesh(), tree,
             {.outside = true, .inside = true, .sameFacing = true, .oppositeFacing = true},
             kContext);
    EXPECT_EQ(b.mesh().polygons, std::vector<MeshPolygon*>{square});
}

TEST_F(MeshClipping, PointsCloseToTheNodesCornerAreSortedByDistance) {
    // One node, the plane y = 0 with its corner `a` at the origin: above it outside, below inside.
    // Next to `a` the direction from a point to `a` is rounding alone, and the angular in-plane
    // test of splitPolygon would put a point 1e-12 below `a` behind the plane and one 1e-9 above
    // it in front.
    ClassificationTree tree;
    tree.root = makeNode({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    struct Case {
        const char* name;
        Vec3d corners[3];
        ClipSelection keep;
        bool kept;  // whole, without a cut
    };
    const Case cases[] = {
        // Above the plane, touching it at `a` within rounding: in front, not cut.
        {"touching at the corner, outside kept",
         {{0, -1e-12, 0}, {5, 3, 0}, {0, 3, 5}},
         {.outside = true},
         true},
        {"touching at the corner, inside kept",
         {{0, -1e-12, 0}, {5, 3, 0}, {0, 3, 5}},
         {.inside = true},
         false},
        // In the plane within rounding, facing up: on the surface, facing its way.
        {"in the plane, same facing kept",
         {{0, 1e-9, 0}, {0, 0, 5}, {5, 0, 0}},
         {.sameFacing = true},
         true},
        {"in the plane, outside kept",
         {{0, 1e-9, 0}, {0, 0, 5}, {5, 0, 0}},
         {.outside = true},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        for (const Vec3d& p : c.corners) b.vertex(p.x, p.y, p.z);
        MeshPolygon* triangle = b.polygon({0, 1, 2});
        clipMesh(b.mesh(), tree, c.keep, kContext);
        EXPECT_EQ(b.mesh().polygons,
                  c.kept ? std::vector<MeshPolygon*>{triangle} : std::vector<MeshPolygon*>{});
        EXPECT_EQ(b.mesh().vertices.size(), 3u) << "nothing was cut";
    }
}

TEST_F(MeshClipping, FragmentsAreKeptDepthFirstFrontBeforeBack) {
    // Root: the plane x = 0; both children: the plane y = 0 (fronts towards +x and +y).
    ClassificationTree tree;
    tree.root = makeNode({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    tree.root->front = makeNode({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    tree.root->back = makeNode({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    MeshBuilder b;
    b.vertex(-1, -1, 0);
    b.vertex(1, -1, 0);
    b.vertex(1, 1, 0);
    b.vertex(-1, 1, 0);
    b.polygon({0, 1, 2, 3});
    b.polygon({0, 1, 2, 3});
    clipMesh(b.mesh(), tree, keepingOutside(true), kContext);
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
    clipMesh(empty.mesh(), boxTree, keepingOutside(true), kContext);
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
        clipMesh(b.mesh(), nothing, keepingOutside(keepOutside), kContext);
        EXPECT_EQ(b.mesh().polygons,
                  keepOutside ? std::vector<MeshPolygon*>{triangle} : std::vector<MeshPolygon*>{});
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
    clipMesh(b.mesh(), boxTree, keepingOutside(true), kContext);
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
    clipMesh(b.mesh(), tree, keepingOutside(true), kContext);
    ASSERT_EQ(b.mesh().polygons.size(), 1u);
    EXPECT_GT(centroid(*b.mesh().polygons[0]).x, n);
    EXPECT_EQ(b.mesh().vertices.size(), 4u + 2u * n);

    // The same chain behind a node in whose plane the strip lies: the first walk ends at once in
    // front of it, the second walk goes down the chain and is cut at every level.
    ClassificationTree inPlane;
    inPlane.root = makeNode({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    inPlane.root->back = std::move(tree.root);
    MeshBuilder c;
    c.vertex(0.5, 0, 0);
    c.vertex(0.5, 0, 1);
    c.vertex(n + 0.5, 0, 1);
    c.vertex(n + 0.5, 0, 0);
    c.polygon({0, 1, 2, 3});
    clipMesh(c.mesh(), inPlane, {.sameFacing = true}, kContext);
    ASSERT_EQ(c.mesh().polygons.size(), static_cast<std::size_t>(n));
    for (const MeshPolygon* fragment : c.mesh().polygons) EXPECT_LT(centroid(*fragment).x, n);
}

// A box from (0, 0, 0) to (tile * nx, tile * ny, height), faces winding outward, whose top face
// is nx * ny coplanar square tiles.
void addTiledBox(MeshBuilder& b, int nx, int ny, double tile, double height) {
    const auto top = [&](int i, int j) { return j * (nx + 1) + i; };
    for (int j = 0; j <= ny; ++j) {
        for (int i = 0; i <= nx; ++i) b.vertex(tile * i, tile * j, height);
    }
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            b.polygon({top(i, j), top(i + 1, j), top(i + 1, j + 1), top(i, j + 1)});
        }
    }
    const int low = static_cast<int>(b.mesh().vertices.size());
    b.vertex(0, 0, 0);
    b.vertex(tile * nx, 0, 0);
    b.vertex(tile * nx, tile * ny, 0);
    b.vertex(0, tile * ny, 0);
    b.polygon({low, low + 3, low + 2, low + 1});             // bottom
    b.polygon({low, top(0, 0), top(0, ny), low + 3});        // x = 0
    b.polygon({low + 1, low + 2, top(nx, ny), top(nx, 0)});  // x = tile * nx
    b.polygon({low, low + 1, top(nx, 0), top(0, 0)});        // y = 0
    b.polygon({low + 3, top(0, ny), top(nx, ny), low + 2});  // y = tile * ny
}

// An axis-aligned box from `low` to `high`, faces winding outward.
void addBox(MeshBuilder& b, const Vec3d& low, const Vec3d& high) {
    for (int k = 0; k < 8; ++k) {
        b.vertex((k & 1) ? high.x : low.x, (k & 2) ? high.y : low.y, (k & 4) ? high.z : low.z);
    }
    for (const std::vector<int>& face : std::vector<std::vector<int>>{
             {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}}) {
        b.polygon(face);
    }
}

// The greatest number of nodes on a path from the root to a leaf, counted with a work list.
int treeDepth(const ClassificationTree& tree) {
    int deepest = 0;
    std::vector<std::pair<const TreeNode*, int>> pending;
    if (tree.root) pending.push_back({tree.root.get(), 1});
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (node->front) pending.push_back({node->front.get(), depth + 1});
        if (node->back) pending.push_back({node->back.get(), depth + 1});
    }
    return deepest;
}

TEST_F(DeepClipping, SolidsWhoseTreeIsTensOfThousandsOfNodesDeep) {
    // A box whose top is 60 000 coplanar tiles: the root splits by the first tile, and the other
    // tiles lie in its plane, so they form one chain of front links, a node per tile. The build
    // lays such a chain out, every clip walks it, and its release unlinks it. The Windows unit
    // tests link with the program's own stack reserve (2 MiB), so under Wine this shows that the
    // program's stack holds the build and the walks at this depth. A recursive release, whose
    // levels may take as little as 16 bytes, would need more levels than this to overflow it:
    // ClassificationTreeNodes releases 200 000. (A convex solid would make a chain of back links
    // too, but with a face per direction its splitter choice is cubic in the faces.)
    constexpr int nx = 250, ny = 240;
    constexpr double tile = 2, height = 10;
    const auto tiledBox = [&] {
        MeshBuilder b;
        addTiledBox(b, nx, ny, tile, height);
        return &b.mesh();
    };
    {
        ClassificationTree tree;
        buildClassificationTree(tree, *tiledBox(), kContext);
        EXPECT_EQ(treeDepth(tree), nx * ny);
        // Released by its own destructor, with a work list.
    }

    // The three operations clip the other box's surface against the chain; the results are exact.
    struct Operand {
        const char* why;
        Vec3d low, high;
    };
    const Operand others[] = {
        // Through the top, its sides across tiles: its upper parts walk the chain in front of
        // every node.
        {"through the top", {100.5, 100.5, 5}, {300.5, 300.5, 15}},
        // Flush with the top, so that its top lies in every node's plane and walks the chain
        // twice, once on each side.
        {"flush with the top", {100.5, 100.5, 5}, {300.5, 300.5, height}},
    };
    const double volumeA = tile * nx * tile * ny * height;
    for (const Operand& other : others) {
        SCOPED_TRACE(other.why);
        const Vec3d size = subtract(other.high, other.low);
        const double volumeB = size.x * size.y * size.z;
        const double common = size.x * size.y * (std::min(other.high.z, height) - other.low.z);
        struct Case {
            const char* name;
            void (*compute)(CsgWorkspace&, bool, const CsgContext&);
            double volume;
        };
        const Case cases[] = {
            {"difference", computeDifference, volumeA - common},
            {"union", computeUnion, volumeA + volumeB - common},
            {"intersection", computeIntersection, common},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CsgWorkspace workspace;
            beginComputation(workspace);
            workspace.meshA = tiledBox();
            MeshBuilder b;
            addBox(b, other.low, other.high);
            workspace.meshB = &b.mesh();
            c.compute(workspace, false, kContext);
            EXPECT_TRUE(test::allTriangles(*workspace.result));
            EXPECT_NEAR(signedVolume(*workspace.result), c.volume, 1e-9 * volumeA);
            EXPECT_LT(test::openArea(*workspace.result), 1e-6);
        }
    }
}

}  // namespace
}  // namespace solimbra
