#include "csg/tree_triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace solimbra {
namespace {

// The plane z = 0 with its normal (0, 0, 1): a corner's distance from it is its z.
TreeTriangle groundPlane() { return makeTreeTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}); }

Vec3d halfCross(const TreeTriangle& t) {
    return scaled(cross(subtract(t.b, t.a), subtract(t.c, t.a)), 0.5);
}

TEST(TrianglePlane, NormalIsScaledByTheSinglePrecisionLength) {
    // (b - a) x (c - a) = (1, 1, 1): the length is the float root of the float 3.
    const Vec3d shift{1, 2, 3};
    const TreeTriangle t = makeTreeTriangle(shift, add(shift, {1, -1, 0}), add(shift, {1, 0, -1}));
    const double length = static_cast<double>(static_cast<float>(std::sqrt(3.0)));
    EXPECT_EQ(t.normal.x, 1.0 / length);
    EXPECT_NE(t.normal.x, 1.0 / std::sqrt(3.0));
    EXPECT_EQ(t.normal.y, t.normal.x);
    EXPECT_EQ(t.offset, -(t.normal.x * 1 + t.normal.y * 2 + t.normal.z * 3));
    // The plane is also kept as its first corner and the unscaled cross product, which pieces
    // cut from the triangle inherit unchanged.
    EXPECT_EQ(t.planePoint.y, 2.0);
    EXPECT_EQ(t.rawNormal.z, 1.0);
}

TEST(TrianglePlane, BuildSidesUseTheToleranceStrictly) {
    const TreeTriangle ground = groundPlane();
    auto triangle = [](double za, double zb, double zc) {
        return makeTreeTriangle({0, 0, za}, {1, 0, zb}, {0, 1, zc});
    };
    const double t = treeTolerance;
    EXPECT_EQ(classifyTriangle(ground, triangle(t, -t, 0), t), BuildSide::Front);  // in the plane
    EXPECT_EQ(classifyTriangle(ground, triangle(1, 0, 0), t), BuildSide::Front);   // touches it
    EXPECT_EQ(classifyTriangle(ground, triangle(-1, 0, t), t), BuildSide::Back);
    EXPECT_EQ(classifyTriangle(ground, triangle(-1, 2 * t, 0), t), BuildSide::Spanning);
}

TEST(TrianglePlane, UntrustworthyPlanesAreRecognised) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const double t = treeTolerance;
    struct Case {
        const char* name;
        Vec3d a, b, c;
        bool trusted;
    };
    const Case cases[] = {
        // An ordinary triangle.
        {"regular", {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, true},
        // No plane at all: the normal would be 0 / 0.
        {"collinear", {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, false},
        // Third corner half the tolerance off a 100 long edge: every plane through the edge holds it.
        {"needle below the tolerance", {0, 0, 0}, {100, 0, 0}, {50, 0.5 * t, 0}, false},
        // Third corner twice the tolerance off: thin, but its plane is resolved by the build.
        {"thin above the tolerance", {0, 0, 0}, {100, 0, 0}, {50, 2 * t, 0}, true},
        // A tiny triangle all of whose corners lie within the tolerance of one line.
        {"speck", {0, 0, 0}, {0.5 * t, 0, 0}, {0, 0.5 * t, 0}, false},
        // Corners that are nowhere.
        {"not a number", {0, 0, 0}, {10, 0, 0}, {0, nan, 0}, false},
        {"infinite", {0, 0, 0}, {infinity, 0, 0}, {0, 10, 0}, false},
        // Its squared length overflows single precision, so it gets no normal.
        {"astronomic", {0, 0, 0}, {1e20, 0, 0}, {0, 1e20, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isTrustworthyPlane(makeTreeTriangle(c.a, c.b, c.c)), c.trusted);
    }
}

TEST(SplitTriangle, PiecesPartitionTheTriangleOnTheirSides) {
    const double t = treeTolerance;
    struct Case {
        const char* name;
        double d[3];  // distances of corners a, b, c from the plane
        int front, back;
    };
    const Case cases[] = {
        {"one in front, two behind", {1, -1, -2}, 1, 2},
        {"two in front, one behind", {1, 2, -1}, 2, 1},
        {"behind, in front, behind", {-1, 3, -2}, 1, 2},
        // A corner in the plane is shared by one front and one back piece.
        {"in front, on, behind", {1, 0, -1}, 1, 1},
        {"in front, behind, on", {1, -1, 0}, 1, 1},
        // The corner on the plane lies 0.8 t in front, next to a corner just beyond the
        // tolerance: the line through both runs almost parallel to the plane, and its crossing
        // lies far outside the triangle. The corner itself must be the cut point.
        {"on the plane, nearly parallel edge", {-6.92, 1.019 * t, 0.807 * t}, 1, 1},
        {"on the plane on the back side", {6.92, -1.019 * t, -0.807 * t}, 1, 1},
        // A corner less than half a single-precision step beyond -t is behind the plane.
        {"just beyond the tolerance", {1, -(t + 2e-12), 1}, 2, 1},
    };
    const TreeTriangle ground = groundPlane();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TreeTriangle triangle =
            makeTreeTriangle({0, 0, c.d[0]}, {10, 0, c.d[1]}, {0, 10, c.d[2]});
        const TriangleSplit split = splitTriangle(triangle, ground, t);
        EXPECT_EQ(split.frontCount, c.front);
        EXPECT_EQ(split.backCount, c.back);
        Vec3d area;
        for (int k = 0; k < split.frontCount + split.backCount; ++k) {
            const TreeTriangle& piece = split.pieces[k];
            area = add(area, halfCross(piece));
            EXPECT_GT(piece.normal.z, 0.0) << "piece " << k << " keeps the triangle's facing";
            EXPECT_EQ(piece.planePoint.x, 0.0);
            for (const Vec3d* corner : {&piece.a, &piece.b, &piece.c}) {
                if (k < split.frontCount) {
                    EXPECT_GE(corner->z, -t) << "front piece " << k;
                } else {
                    EXPECT_LE(corner->z, t) << "back piece " << k;
                }
            }
        }
        const Vec3d whole = halfCross(triangle);
        EXPECT_NEAR(area.x, whole.x, 1e-9);
        EXPECT_NEAR(area.y, whole.y, 1e-9);
        EXPECT_NEAR(area.z, whole.z, 1e-9);
    }
}

TEST(SplitTriangle, PiecesMeetingAtACutEdgeShareTheCutPointExactly) {
    // Corner c is behind and precedes the entry corner a: the anchor of the front fan and the last
    // point of the back fan are both cut on the edge c -> a.
    const TreeTriangle triangle =
        makeTreeTriangle({0.1, 0.3, 1.7}, {9.9, 0.7, -3.3}, {0.3, 9.1, -0.9});
    const TriangleSplit split = splitTriangle(triangle, groundPlane(), treeTolerance);
    ASSERT_EQ(split.frontCount, 1);
    ASSERT_EQ(split.backCount, 2);
    const TreeTriangle& front = split.pieces[0];
    const TreeTriangle& lastBack = split.pieces[2];
    EXPECT_EQ(front.a.x, lastBack.c.x);
    EXPECT_EQ(front.a.y, lastBack.c.y);
    EXPECT_EQ(front.a.z, lastBack.c.z);
    // And the cut of edge a -> b is the back fan's anchor.
    EXPECT_EQ(front.c.x, split.pieces[1].a.x);
    EXPECT_EQ(front.c.z, split.pieces[1].a.z);
}

}  // namespace
}  // namespace solimbra
