#include "cleanup/shared_edge_chains.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;
using test::MeshBuilder;

using SharedEdgeChains = GeometryTest;

std::vector<int> indicesOf(const std::vector<MeshVertex*>& corners) {
    std::vector<int> indices;
    for (const MeshVertex* corner : corners) indices.push_back(corner->index);
    return indices;
}

std::vector<std::vector<int>> indicesOf(const SharedEdgeList& edges) {
    std::vector<std::vector<int>> indices;
    for (const SharedEdge& edge : edges) indices.push_back({edge.first->index, edge.second->index});
    return indices;
}

// A 3 x 3 grid of points in the plane z = 0, numbered row by row: 0 1 2 / 3 4 5 / 6 7 8, with
// point 9 doubling point 4 (same position, another record).
MeshBuilder gridBuilder() {
    MeshBuilder b;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) b.vertex(x, y, 0);
    }
    b.vertex(1, 1, 0);
    return b;
}

TEST_F(SharedEdgeChains, FindsTheChainAndItsEnds) {
    struct Case {
        const char* name;
        std::vector<int> p, q;
        std::vector<std::vector<int>> edges;  // first, second by index
        bool single;
        std::vector<int> ends;
    };
    const Case cases[] = {
        // Squares side by side: one edge, smaller index first, two ends.
        {"one edge", {0, 1, 4, 3}, {1, 2, 5, 4}, {{1, 4}}, true, {1, 4}},
        // No edge in common (they touch at point 4 only): no chain.
        {"corner only", {0, 1, 4, 3}, {4, 5, 8, 7}, {}, false, {}},
        // A triangle whose edges 0-1 and 1-2 both lie on its neighbour: ends 0 and 2.
        {"two edges in a row", {0, 1, 2}, {2, 1, 0, 4}, {{0, 1}, {1, 2}}, true, {0, 2}},
        // Two shared edges that do not touch: four end points for two edges.
        {"two separate edges",
         {0, 1, 4, 3},
         {1, 0, 6, 7, 4, 3},
         {{0, 1}, {3, 4}},
         false,
         {0, 1, 3, 4}},
        // A closed ring: as many end points as edges.
        {"ring", {0, 1, 4}, {4, 1, 0}, {{0, 1}, {1, 4}, {0, 4}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseGeometry();
        MeshBuilder b = gridBuilder();
        const MeshPolygon& p = *b.polygon(c.p);
        const MeshPolygon& q = *b.polygon(c.q);
        const SharedEdgeList edges = sharedEdges(p, q);
        EXPECT_EQ(indicesOf(edges), c.edges);
        EXPECT_EQ(isSingleChain(edges), c.single);
        EXPECT_EQ(indicesOf(chainEnds(edges)), c.ends);
    }
}

// End points are told apart by position and texture coordinates, not by record; and both ends of
// an edge are tested before either is added.
TEST_F(SharedEdgeChains, SingleChainTestComparesEndsByPosition) {
    MeshBuilder b = gridBuilder();
    auto& v = b.mesh().vertices;
    // 4 and its double 9 count as one end point: 0-4 and 9-8 form one chain of three points.
    EXPECT_TRUE(isSingleChain({{v[0], v[4]}, {v[9], v[8]}}));
    // An edge from 4 to its double has two end points by the same rule.
    EXPECT_TRUE(isSingleChain({{v[4], v[9]}}));
    // Texture coordinates 0.01 apart make separate end points.
    v[9]->u = 0.01;
    EXPECT_FALSE(isSingleChain({{v[0], v[4]}, {v[9], v[8]}}));
}

TEST_F(SharedEdgeChains, OpenBoundariesJoinIntoOneLoop) {
    struct Case {
        const char* name;
        std::vector<int> p, q;
        std::vector<int> joined;
    };
    const Case cases[] = {
        // P contributes one end and its corners off the chain; Q the other end and its own.
        {"one edge", {0, 1, 4, 3}, {1, 2, 5, 4}, {4, 3, 0, 1, 2, 5}},
        // The inner corner 1 of the chain drops out; the triangle, all of whose corners lie on
        // the chain, gives only the end where its unshared edge leaves the chain.
        {"triangle on two edges", {0, 1, 2}, {2, 1, 0, 4}, {2, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseGeometry();
        MeshBuilder b = gridBuilder();
        const MeshPolygon& p = *b.polygon(c.p);
        const MeshPolygon& q = *b.polygon(c.q);
        const SharedEdgeList edges = sharedEdges(p, q);
        std::vector<MeshVertex*> out{b.mesh().vertices[8]};  // only appended to
        EXPECT_TRUE(appendOpenBoundary(p, edges, out));
        EXPECT_TRUE(appendOpenBoundary(q, edges, out));
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front(), b.mesh().vertices[8]);
        out.erase(out.begin());
        EXPECT_EQ(indicesOf(out), c.joined);
    }
}

// A boundary that cannot be walked is refused, leaving the list as it was: the walk would cycle
// forever through a repeated corner, or the chain does not have two ends.
TEST_F(SharedEdgeChains, RefusesBoundariesThatCannotBeWalked) {
    MeshBuilder b = gridBuilder();
    auto& v = b.mesh().vertices;
    std::vector<MeshVertex*> out{v[8]};

    // P = 1 4 5 4 7 0 shares its closing edge 0-1 with Q. The walk from 1 towards 0 goes
    // 1 4 5 4 5 ... by first occurrences and never reaches 0.
    const MeshPolygon& spiked = *b.polygon({1, 4, 5, 4, 7, 0});
    const MeshPolygon& below = *b.polygon({0, 1, 2});
    const SharedEdgeList edges = sharedEdges(spiked, below);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_FALSE(appendOpenBoundary(spiked, edges, out));

    // 0-4 and 9-8 pass the chain test (4 and 9 coincide) but have four ends by record.
    const SharedEdgeList fourEnds{{v[0], v[4]}, {v[9], v[8]}};
    ASSERT_TRUE(isSingleChain(fourEnds));
    EXPECT_FALSE(appendOpenBoundary(*b.polygon({0, 4, 9, 8, 6}), fourEnds, out));

    EXPECT_EQ(out, std::vector<MeshVertex*>{v[8]});
}

}  // namespace
}  // namespace solimbra
