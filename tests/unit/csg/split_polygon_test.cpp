#include "csg/split_polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "random_geometry.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;
using test::MeshBuilder;

using PolygonSplitting = GeometryTest;

// A node's splitting triangle: its plane, planePoint = a and rawNormal = (b - a) x (c - a).
// The build's paths.
const AlgorithmPaths kPaths = builtInAlgorithmPaths();

TreeTriangle nodeTriangle(const Vec3d& a, const Vec3d& b, const Vec3d& c) {
    TreeTriangle t = makeTreeTriangle(a, b, c);
    t.planePoint = a;
    t.rawNormal = cross(subtract(b, a), subtract(c, a));
    return t;
}

// The plane z = 0, front side up, with its corner a at the origin.
TreeTriangle groundNode() { return nodeTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}); }

std::vector<MeshVertex*> corners(const MeshPolygon& polygon) { return polygon.vertices; }

TEST(PointClassification, InPlaneBandIsTheTreeToleranceEverywhere) {
    const TreeTriangle ground = groundNode();
    const double t = pointOnPlaneTolerance;
    struct Case {
        const char* name;
        Vec3d p;
        int side;
    };
    const Case cases[] = {
        {"the corner a itself", {0, 0, 0}, 0},
        {"at the bound, which is inclusive", {1, 0, t}, 0},
        {"at the bound behind", {1, 0, -t}, 0},
        {"just beyond it", {1, 0, std::nextafter(t, 1.0)}, 1},
        {"just beyond it behind", {1, 0, -std::nextafter(t, 1.0)}, -1},
        // The band does not widen away from the node's corner: a plane far from its triangle
        // places points exactly as the tree build placed the other solid's triangles.
        {"far from the corner, barely off the plane", {2000, -2000, 0.001}, 1},
        {"far from the corner, barely behind", {-2000, 2000, -0.001}, -1},
        {"far from the corner, in the band", {2000, 2000, 0.5 * t}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classifyPoint(ground, c.p), c.side);
    }
}

TEST_F(PolygonSplitting, PolygonSidesFollowFromTheCornerSides) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(10, 0, 0);
    b.vertex(0, 10, 0);
    b.vertex(0, 0, 5);
    b.vertex(0, 0, -5);
    b.vertex(1000, 0, 0.5 * pointOnPlaneTolerance);  // in the plane within the tolerance
    const TreeTriangle ground = groundNode();
    struct Case {
        const char* name;
        std::vector<int> corners;
        PolygonSide side;
    };
    const Case cases[] = {
        {"in the plane", {0, 1, 2}, PolygonSide::Coplanar},
        {"within the band", {1, 2, 5}, PolygonSide::Coplanar},
        {"no corners", {}, PolygonSide::Coplanar},
        {"touching from the front", {0, 1, 3}, PolygonSide::Front},
        {"touching from behind", {0, 4, 1}, PolygonSide::Back},
        {"crossing", {3, 1, 4}, PolygonSide::Spanning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPolygon* polygon = b.polygon(c.corners);
        EXPECT_EQ(classifyPolygon(ground, *polygon), c.side);
        MeshPolygon front, back;
        const std::size_t vertexCount = b.mesh().vertices.size();
        EXPECT_EQ(splitPolygon(*polygon, ground, front, back, b.mesh().vertices, {.paths = kPaths}),
                  c.side);
        if (c.side != PolygonSide::Spanning) {
            EXPECT_TRUE(front.vertices.empty());
            EXPECT_EQ(b.mesh().vertices.size(), vertexCount);
        }
    }
}

TEST(EdgeIntersection, UsesThePlanePointAndTheRawNormal) {
    TreeTriangle ground = groundNode();
    const Vec3d x = intersectEdge(ground, {1, 2, 3}, {1, 2, -1});
    EXPECT_EQ(x.x, 1.0);
    EXPECT_EQ(x.y, 2.0);
    EXPECT_EQ(x.z, 0.0);
    // A line parallel to the plane has no crossing: the start is returned.
    const Vec3d parallel = intersectEdge(ground, {1, 2, 3}, {5, 2, 3});
    EXPECT_EQ(parallel.x, 1.0);
    EXPECT_EQ(parallel.z, 3.0);
}

TEST_F(PolygonSplitting, TriangleWithOneCornerInFront) {
    MeshBuilder b;
    MeshVertex* k0 = b.vertex(0, 0, 4, 0.0, 0.0);
    MeshVertex* k1 = b.vertex(8, 0, -4, 1.0, 0.0);
    MeshVertex* k2 = b.vertex(0, 8, -4, 0.0, 1.0);
    const MeshPolygon* triangle = b.polygon({0, 1, 2});
    MeshPolygon front, back;
    ASSERT_EQ(
        splitPolygon(*triangle, groundNode(), front, back, b.mesh().vertices, {.paths = kPaths}),
        PolygonSide::Spanning);

    // Crossings of K0 -> K1 and K2 -> K0, appended with their index and one reference.
    ASSERT_EQ(b.mesh().vertices.size(), 5u);
    MeshVertex* x01 = b.mesh().vertices[3];
    MeshVertex* x20 = b.mesh().vertices[4];
    EXPECT_EQ(x01->index, 3);
    EXPECT_EQ(x20->index, 4);
    EXPECT_EQ(x01->refCount, 1);
    EXPECT_EQ(x01->position.x, 4.0);
    EXPECT_EQ(x01->position.z, 0.0);
    EXPECT_EQ(x20->position.y, 4.0);
    // Texture coordinates run with the fraction of the edge's length.
    EXPECT_DOUBLE_EQ(x01->u, 0.5);
    EXPECT_DOUBLE_EQ(x20->v, 0.5);

    EXPECT_EQ(corners(front), (std::vector<MeshVertex*>{x01, x20, k0}));
    EXPECT_EQ(corners(back), (std::vector<MeshVertex*>{x01, k1, k2, x20}));
    // Face normals: each piece's own, and the shared crossings hold the back piece's.
    EXPECT_EQ(front.normal.z, faceNormal(front).z);
    EXPECT_GT(front.normal.z, 0.0);
    EXPECT_EQ(k0->normal.z, front.normal.z);
    EXPECT_EQ(x01->normal.z, back.normal.z);
    EXPECT_EQ(triangle->vertices.size(), 3u) << "the cut polygon is not changed";
}

TEST_F(PolygonSplitting, SquareCutThroughOppositeEdgesAndThroughACorner) {
    MeshBuilder b;
    MeshVertex* k0 = b.vertex(-1, 0, -3);
    MeshVertex* k1 = b.vertex(1, 0, -3);
    MeshVertex* k2 = b.vertex(1, 0, 3);
    MeshVertex* k3 = b.vertex(-1, 0, 3);
    MeshVertex* k4 = b.vertex(1.5, 0, 0);  // in the plane z = 0
    const MeshPolygon* square = b.polygon({0, 1, 2, 3});
    const MeshPolygon* pentagon = b.polygon({0, 1, 4, 2, 3});
    const TreeTriangle ground = groundNode();
    MeshPolygon front, back;
    ASSERT_EQ(splitPolygon(*square, ground, front, back, b.mesh().vertices, {.paths = kPaths}),
              PolygonSide::Spanning);
    ASSERT_EQ(b.mesh().vertices.size(), 7u);
    MeshVertex* x12 = b.mesh().vertices[5];
    MeshVertex* x30 = b.mesh().vertices[6];
    // Both lists keep the rotational order, beginning after K0.
    EXPECT_EQ(corners(front), (std::vector<MeshVertex*>{x12, k2, k3, x30}));
    EXPECT_EQ(corners(back), (std::vector<MeshVertex*>{k1, x12, x30, k0}));

    // Through the corner K4 in the plane: it goes into both pieces without a new vertex, and the
    // one crossing, on the edge K3 -> K0 that the square was cut along too, is the square's.
    MeshPolygon front2, back2;
    ASSERT_EQ(splitPolygon(*pentagon, ground, front2, back2, b.mesh().vertices, {.paths = kPaths}),
              PolygonSide::Spanning);
    EXPECT_EQ(b.mesh().vertices.size(), 7u);
    EXPECT_EQ(corners(front2), (std::vector<MeshVertex*>{k4, k2, k3, x30}));
    EXPECT_EQ(corners(back2), (std::vector<MeshVertex*>{k1, k4, x30, k0}));
    EXPECT_EQ(x30->refCount, 2);
}

TEST_F(PolygonSplitting, NeighboursCutAlongTheirCommonEdgeShareTheCrossingVertex) {
    MeshBuilder b;
    b.vertex(0, 0, 3);
    b.vertex(10, 0, -3);
    b.vertex(0, 10, 3);
    b.vertex(10, 10, -3);
    const MeshPolygon* first = b.polygon({0, 1, 2});
    const MeshPolygon* second = b.polygon({1, 3, 2});  // walks the edge 1 -> 2 as 2 -> 1
    const TreeTriangle ground = nodeTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    MeshPolygon f1, b1, f2, b2;
    ASSERT_EQ(splitPolygon(*first, ground, f1, b1, b.mesh().vertices, {.paths = kPaths}),
              PolygonSide::Spanning);
    const std::size_t afterFirst = b.mesh().vertices.size();
    ASSERT_EQ(splitPolygon(*second, ground, f2, b2, b.mesh().vertices, {.paths = kPaths}),
              PolygonSide::Spanning);
    EXPECT_EQ(b.mesh().vertices.size(), afterFirst + 1) << "only the crossing of edge 1 -> 3";
    // The crossing of the diagonal, found by the second cut within the match tolerance.
    MeshVertex* shared = nullptr;
    for (MeshVertex* v : f1.vertices) {
        for (MeshVertex* w : f2.vertices) {
            if (v == w && v->index >= 4) shared = v;
        }
    }
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->refCount, 2);
}

TEST_F(PolygonSplitting, ACornerNearTheCrossingButOffThePlaneIsNotTakenForIt) {
    // K1 and K2 lie 0.005 below the plane; the edges from K0 cross the plane within 0.01 of them.
    MeshBuilder b;
    b.vertex(1, 0, 1);
    b.vertex(1, 0, -0.005);
    b.vertex(1, 1, -0.005);
    const MeshPolygon* triangle = b.polygon({0, 1, 2});
    const TreeTriangle ground = groundNode();
    ASSERT_EQ(classifyPoint(ground, b.mesh().vertices[1]->position), -1);
    MeshPolygon front, back;
    ASSERT_EQ(splitPolygon(*triangle, ground, front, back, b.mesh().vertices, {.paths = kPaths}),
              PolygonSide::Spanning);
    EXPECT_EQ(b.mesh().vertices.size(), 5u) << "two new crossing vertices";
    for (const MeshVertex* v : front.vertices) EXPECT_GE(classifyPoint(ground, v->position), 0);
    for (const MeshVertex* v : back.vertices) EXPECT_LE(classifyPoint(ground, v->position), 0);
    EXPECT_EQ(classifyPolygon(ground, front), PolygonSide::Front);
    EXPECT_EQ(classifyPolygon(ground, back), PolygonSide::Back);
}

TEST_F(PolygonSplitting, AVertexInThePlaneServesAsTheCrossingOnlyWhereItLiesOnTheEdge) {
    // The triangle's edge K1 -> K0 crosses the plane z = 0 at (5, 0, 0). T lies on that edge, 0.4
    // of the tolerance above the plane (a neighbour's corner, a T-junction, which the neighbour's
    // own cut took as lying in the plane): the cut takes it, so both sides of the edge meet there.
    // N lies in the plane 0.005 from the crossing but beside the edge: taking it would bend the
    // piece's edge.
    const TreeTriangle ground = groundNode();
    const double z = 0.4 * pointOnPlaneTolerance;
    struct Case {
        const char* name;
        Vec3d candidate;
        bool shared;
    };
    const Case cases[] = {
        {"a corner on the edge, in the band", {5 - z, 0, z}, true},
        {"a vertex in the plane beside the edge", {5.0, 0.005, 0}, false},
        {"a vertex on the edge's line beyond its end", {12.0, 0, -7.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        b.vertex(0, 0, 5);
        b.vertex(10, 0, -5);
        b.vertex(0, 10, -5);
        MeshVertex* candidate = b.vertex(c.candidate.x, c.candidate.y, c.candidate.z);
        const MeshPolygon* triangle = b.polygon({0, 1, 2});
        MeshPolygon front, back;
        ASSERT_EQ(
            splitPolygon(*triangle, ground, front, back, b.mesh().vertices, {.paths = kPaths}),
            PolygonSide::Spanning);
        const bool used = std::find(front.vertices.begin(), front.vertices.end(), candidate) !=
                          front.vertices.end();
        EXPECT_EQ(used, c.shared);
        EXPECT_EQ(b.mesh().vertices.size(), c.shared ? 5u : 6u);
    }
}

TEST_F(PolygonSplitting, ACornerInTheBandIsTheCutOnlyWhereItLiesNearTheCrossingOfItsEdge) {
    // K lies half the tolerance below the plane z = 0, within the band; the edge from F (in front)
    // into it and the edge from it to the corner behind. Where the edge from F runs steeply, it
    // crosses the plane right at K and the cut passes through K. Where it runs nearly along the
    // plane, it crosses it 0.05 away from K: cut through K, the front piece would reach behind the plane along
    // the whole edge, a sliver the other solid, cut at the plane, does not have. K then counts as
    // lying behind the plane, and the edge is cut where it crosses it.
    const TreeTriangle ground = groundNode();
    const double depth = 0.5 * pointOnPlaneTolerance;
    struct Case {
        const char* name;
        Vec3d inFront;
        bool cutThroughK;
    };
    const Case cases[] = {
        {"a steep edge, crossing a tenth of the depth from K", {1, 0, 5}, true},
        {"an edge nearly along the plane, crossing 0.05 from K", {100, 0, 0.01}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        b.vertex(c.inFront.x, c.inFront.y, c.inFront.z);
        MeshVertex* k = b.vertex(0, 0, -depth);
        b.vertex(0, 10, -5);
        const MeshPolygon* triangle = b.polygon({0, 1, 2});
        ASSERT_EQ(classifyPoint(ground, k->position), 0);
        MeshPolygon front, back;
        ASSERT_EQ(
            splitPolygon(*triangle, ground, front, back, b.mesh().vertices, {.paths = kPaths}),
            PolygonSide::Spanning);
        const bool kInFront =
            std::find(front.vertices.begin(), front.vertices.end(), k) != front.vertices.end();
        EXPECT_EQ(kInFront, c.cutThroughK);
        EXPECT_EQ(b.mesh().vertices.size(), c.cutThroughK ? 4u : 5u);
        // Every crossing lies in the plane, and the front piece nowhere behind it.
        for (const MeshVertex* v : front.vertices) {
            if (v->index >= 3) {
                EXPECT_NEAR(v->position.z, 0.0, 1e-12);
            }
        }
        if (!c.cutThroughK) {
            const MeshVertex* crossing = b.mesh().vertices[3];
            EXPECT_NEAR(crossing->position.x, 100 * depth / (c.inFront.z + depth), 1e-9);
            EXPECT_EQ(classifyPolygon(ground, front), PolygonSide::Front);
        }
    }
}

TEST_F(PolygonSplitting, PiecesOfManyCornersAreNotCutShort) {
    // A regular 300-gon in the plane y = 0 cut through its centre by x = 0.
    MeshBuilder b;
    const int n = 300;
    std::vector<int> all;
    for (int i = 0; i < n; ++i) {
        const double angle = (i + 0.5) * 2.0 * 3.141592653589793 / n;
        b.vertex(50 * std::cos(angle), 0, 50 * std::sin(angle));
        all.push_back(i);
    }
    const MeshPolygon* polygon = b.polygon(all);
    const TreeTriangle plane = nodeTriangle({0, 0, 0}, {0, 0, 1}, {0, 1, 0});  // front: +x
    MeshPolygon front, back;
    ASSERT_EQ(splitPolygon(*polygon, plane, front, back, b.mesh().vertices, {.paths = kPaths}),
              PolygonSide::Spanning);
    EXPECT_EQ(front.vertices.size(), 152u);
    EXPECT_EQ(back.vertices.size(), 152u);
    PolygonMesh pieces;
    pieces.polygons = {&front, &back};
    PolygonMesh whole;
    whole.polygons = {b.mesh().polygons[0]};
    EXPECT_NEAR(test::surfaceArea(pieces), test::surfaceArea(whole), 1e-6);
}

}  // namespace
}  // namespace solimbra
