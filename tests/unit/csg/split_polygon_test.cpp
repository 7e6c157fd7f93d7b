#include "csg/split_polygon.h"

#include <gtest/gtest.h>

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

TEST(PointClassification, InPlaneBandGrowsWithTheDistanceFromTheNodeCorner) {
    const TreeTriangle ground = groundNode();
    EXPECT_EQ(classifyPoint(ground, {0, 0, 0}, kPaths), 0);     // the corner a itself
    EXPECT_EQ(classifyPoint(ground, {2000, 0, 1}, kPaths), 0);  // 1 off at 2000: cosine 0.0005
    EXPECT_EQ(classifyPoint(ground, {2000, 0, -1}, kPaths), 0);
    EXPECT_EQ(classifyPoint(ground, {500, 0, 1}, kPaths), 1);  // 1 off at 500: cosine 0.002
    EXPECT_EQ(classifyPoint(ground, {500, 0, -1}, kPaths), -1);
    EXPECT_EQ(classifyPoint(ground, {1, 0, 0.001}, kPaths), 0);  // the bound is inclusive
}

TEST_F(PolygonSplitting, PolygonSidesFollowFromTheCornerSides) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(10, 0, 0);
    b.vertex(0, 10, 0);
    b.vertex(0, 0, 5);
    b.vertex(0, 0, -5);
    b.vertex(1000, 0, 0.3);  // in the plane by the angular band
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
        EXPECT_EQ(classifyPolygon(ground, *polygon, kPaths), c.side);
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

TEST_F(PolygonSplitting, ACornerBeyondTheBandIsNotTakenAsACrossing) {
    // K1 and K2 lie 0.005 below the plane, close to the node's corner a where the in-plane band is
    // only about 0.001 wide; the edges from K0 cross the plane within 0.01 of them.
    MeshBuilder b;
    b.vertex(1, 0, 1);
    b.vertex(1, 0, -0.005);
    b.vertex(1, 1, -0.005);
    const MeshPolygon* triangle = b.polygon({0, 1, 2});
    const TreeTriangle ground = groundNode();
    ASSERT_EQ(classifyPoint(ground, b.mesh().vertices[1]->position, kPaths), -1);
    MeshPolygon front, back;
    ASSERT_EQ(splitPolygon(*triangle, ground, front, back, b.mesh().vertices, {.paths = kPaths}),
              PolygonSide::Spanning);
    EXPECT_EQ(b.mesh().vertices.size(), 5u) << "two new crossing vertices";
    for (const MeshVertex* v : front.vertices)
        EXPECT_GE(classifyPoint(ground, v->position, kPaths), 0);
    for (const MeshVertex* v : back.vertices)
        EXPECT_LE(classifyPoint(ground, v->position, kPaths), 0);
    EXPECT_EQ(classifyPolygon(ground, front, kPaths), PolygonSide::Front);
    EXPECT_EQ(classifyPolygon(ground, back, kPaths), PolygonSide::Back);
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

TEST_F(PolygonSplitting, ClearSideByDistanceNeverContradictsTheAngularTest) {
    // Corners at the clearance, one ulp either side of it, a little and far beyond it, next to
    // the node's corner (where the angular test says "in the plane") and far from it, on nodes of
    // every size up to the magnitude bound; polygons that touch the plane or cross it are mixed in.
    constexpr double clearance = 9.999999747378752e-05;
    test::Random random(11);
    int decided = 0;
    for (int n = 0; n < 3000; ++n) {
        const double size = n % 3 == 0 ? 1.0 : n % 3 == 1 ? 300.0 : 0.9 * clearSideMagnitude;
        auto point = [&] {
            return Vec3d{random.between(-size, size), random.between(-size, size),
                         random.between(-size, size)};
        };
        const TreeTriangle node = makeTreeTriangle(point(), point(), point());
        if (!isTrustworthyPlane(node)) continue;
        const double sign = random.chance(0.5) ? 1.0 : -1.0;
        MeshBuilder b;
        const int corners = 3 + random.below(3);
        std::vector<int> ids;
        for (int k = 0; k < corners; ++k) {
            const double distances[] = {clearance,
                                        std::nextafter(clearance, 1.0),
                                        std::nextafter(clearance, 0.0),
                                        2 * clearance,
                                        random.between(0, 10 * clearance),
                                        random.between(0, size)};
            double d = sign * distances[random.below(6)];
            if (random.chance(0.05)) d = -d;  // a corner on the other side
            // From a point of the plane near the node's corner or anywhere on it.
            const Vec3d nearA = add(node.a, {random.between(-1, 1), random.between(-1, 1),
                                             random.between(-1, 1)});
            const Vec3d base = random.chance(0.5) ? nearA : point();
            const Vec3d onPlane = subtract(base, scaled(node.normal, planeDistance(node, base)));
            const Vec3d p = add(onPlane, scaled(node.normal, d));
            ids.push_back(static_cast<int>(b.mesh().vertices.size()));
            b.vertex(p.x, p.y, p.z);
        }
        const MeshPolygon& polygon = *b.polygon(ids);
        const std::optional<PolygonSide> clear = clearSideByDistance(node, polygon, clearance);
        bool allClear = true;
        for (const MeshVertex* corner : polygon.vertices) {
            if (std::fabs(planeDistance(node, corner->position)) <= clearance) allClear = false;
        }
        if (!allClear) {
            EXPECT_FALSE(clear.has_value()) << "case " << n;
            continue;
        }
        if (!clear) continue;
        ++decided;
        const PolygonSide angular = classifyPolygon(node, polygon, kPaths);
        EXPECT_TRUE(angular == *clear || angular == PolygonSide::Coplanar)
            << "case " << n << ": angular " << static_cast<int>(angular);
    }
    EXPECT_GT(decided, 500);
}

}  // namespace
}  // namespace solimbra
