#include "cleanup/corner_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "cleanup/merge_turn.h"
#include "cleanup/shared_edge_chains.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;

using CornerIndexTest = GeometryTest;

std::vector<int> indicesOf(const SharedEdgeList& edges) {
    std::vector<int> indices;
    for (const SharedEdge& edge : edges) {
        indices.push_back(edge.first->index);
        indices.push_back(edge.second->index);
    }
    return indices;
}

// Distances from a plane at the plane tolerance, one step either side, and well inside.
double offPlane(std::mt19937& random) {
    const double magnitudes[] = {0.0, 0.01, std::nextafter(0.01, 0.0), std::nextafter(0.01, 1.0),
                                 0.004};
    const double m = magnitudes[random() % 5];
    return random() % 2 ? m : -m;
}

// Every question merging asks of P through its corner index gets the answer that searching P's
// loop gives: on loops short and long, with repeated corners, with records that share an index
// (as when the numbering is stale), and with corners at the plane tolerance of Q's plane.
TEST_F(CornerIndexTest, AnswersAsTheSearchesOfTheLoop) {
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        releaseGeometry();
        std::mt19937 random(seed);
        // A plane through the origin, axis-aligned or tilted, and records near it; a few records
        // repeat another's index.
        const double tilt = seed % 4 == 0 ? 0.0 : 0.05 * (seed % 4);
        const std::size_t pool = seed % 2 ? 60 : 8 + random() % 20;
        std::vector<MeshVertex*> v;
        for (std::size_t i = 0; i < pool; ++i) {
            MeshVertex* vertex = newVertex();
            const double x = static_cast<double>(random() % 9),
                         y = static_cast<double>(random() % 9);
            vertex->position = {x, y, tilt * x + offPlane(random)};
            vertex->index = random() % 10 == 0 ? static_cast<int32_t>(random() % pool)
                                               : static_cast<int32_t>(i);
            v.push_back(vertex);
        }
        auto loop = [&](std::size_t size) {
            MeshPolygon* polygon = newPolygon();
            for (std::size_t i = 0; i < size; ++i) polygon->vertices.push_back(v[random() % pool]);
            return polygon;
        };
        const MeshPolygon& p = *loop(random() % 40);
        const CornerIndex index(p);
        for (const MeshVertex* corner : v)
            EXPECT_EQ(index.successorOf(corner), successorCorner(p, corner));

        // Q: a short loop, often running back along a stretch of P.
        MeshPolygon& q = *loop(random() % 6);
        if (p.vertices.size() >= 2 && random() % 2) {
            const std::size_t from = random() % p.vertices.size();
            for (std::size_t k = 0; k < 1 + random() % 3; ++k)
                q.vertices.push_back(
                    p.vertices[(from + p.vertices.size() - k) % p.vertices.size()]);
        }
        const SharedEdgeList edges = sharedEdges(p, q);
        EXPECT_EQ(indicesOf(sharedEdges(index, q)), indicesOf(edges));
        EXPECT_EQ(sharedVertices(index, q), sharedVertices(p, q));
        EXPECT_EQ(liesInPlaneOf(q, index), liesInPlaneOf(q, p));
        EXPECT_EQ(acceptable(index, q, edges), acceptable(p, q, edges));
        std::vector<MeshVertex*> plainOut{v[0]}, indexOut{v[0]};
        EXPECT_EQ(appendOpenBoundary(index, edges, indexOut),
                  appendOpenBoundary(p, edges, plainOut));
        EXPECT_EQ(indexOut, plainOut);
    }
}

// The plane test's shortcut holds only while the bound does; a corner not finite, or a plane
// without a normal, is measured corner by corner.
TEST_F(CornerIndexTest, PlaneShortcutFallsBackToMeasuring) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Vec3d> p, q;
    };
    const Case cases[] = {
        // The box reaches beyond the tolerance though every corner is close: measured, in plane.
        {"tilted P inside the tolerance",
         {{0, 0, 0}, {100, 0, 0.009}, {100, 100, 0.009}},
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"one corner just beyond",
         {{0, 0, 0}, {1, 0, std::nextafter(0.01, 1.0)}},
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"one corner at the tolerance",
         {{0, 0, 0}, {1, 0, 0.01}},
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"infinite corner", {{0, 0, 0}, {inf, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"corner not a number", {{0, 0, nan}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"Q without a normal", {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        {"Q far out", {{0, 0, 0}, {1, 0, 0}}, {{1e300, 0, 0}, {-1e300, 1, 0}, {0, 1e300, 1e300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseGeometry();
        test::MeshBuilder b;
        std::vector<int> pc, qc;
        for (const Vec3d& x : c.p) {
            pc.push_back(static_cast<int>(b.mesh().vertices.size()));
            b.vertex(x.x, x.y, x.z);
        }
        for (const Vec3d& x : c.q) {
            qc.push_back(static_cast<int>(b.mesh().vertices.size()));
            b.vertex(x.x, x.y, x.z);
        }
        const MeshPolygon& p = *b.polygon(pc);
        const MeshPolygon& q = *b.polygon(qc);
        EXPECT_EQ(liesInPlaneOf(q, CornerIndex(p)), liesInPlaneOf(q, p));
    }
}

}  // namespace
}  // namespace solimbra
