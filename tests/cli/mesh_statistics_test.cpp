/*
 * Measures small meshes of known shape and compares counts, volume, area and closedness. The
 * primitives come from the render tables by way of outputOf, and the helpers here shift, flip or
 * damage them. Two results are kept apart throughout: openEdges counts edges that lack an exact
 * partner, while closed asks whether the surface has a gap. A T-junction has open edges and is
 * still closed.
 */
#include "cli/mesh_statistics.h"

#include <gtest/gtest.h>

#include <utility>

#include "cli_test_support.h"
#include "render/primitive_tables.h"

namespace solimbra::cli {
namespace {

using test::outputOf;

OutputMesh translated(OutputMesh mesh, float dx, float dy, float dz) {
    for (Vec3f& p : mesh.positions) p = Vec3f{p.x + dx, p.y + dy, p.z + dz};
    return mesh;
}

OutputMesh reversed(OutputMesh mesh) {
    // Swapping the first and third corner turns (a, b, c) into (c, b, a), which reverses every
    // edge and so the side the triangle faces.
    for (auto& t : mesh.triangles) std::swap(t[0], t[2]);
    return mesh;
}

TEST(MeshStatisticsTest, BoxIsClosedWithItsVolumeAndArea) {
    const OutputMesh box = outputOf(boxTables(100.0f, 100.0f, 100.0f));
    struct Case {
        const char* why;
        OutputMesh mesh;
        double volume;
    };
    const Case cases[] = {
        {"the primitive as the program builds it", box, 1e6},
        {"far from the origin the volume stays exact", translated(box, 1e6f, -2e6f, 3e6f), 1e6},
        {"inward-facing winding gives a negative volume", reversed(box), -1e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const MeshStatistics stats = measureMesh(c.mesh);
        EXPECT_EQ(stats.triangles, 12u);
        // Twelve triangles on 24 vertices cannot share enough corners to close by vertex number,
        // so being closed below means that edges are matched by position.
        EXPECT_EQ(stats.vertices, 24u);
        // Compared exactly even for the shifted box. Products of three coordinates there reach
        // about 6e18, beyond the 9e15 up to which a double holds every whole number, so volumes
        // summed about the origin could be rounded.
        EXPECT_EQ(stats.volume, c.volume);
        // Six faces of 100 by 100.
        EXPECT_EQ(stats.surfaceArea, 6e4);
        EXPECT_TRUE(stats.closed);
        EXPECT_EQ(stats.openEdges, 0u);
    }
}

TEST(MeshStatisticsTest, CylinderIsClosedWithTheVolumeOfItsNineSidedPrism) {
    const MeshStatistics stats = measureMesh(outputOf(cylinderTables(100.0f, 100.0f)));
    EXPECT_TRUE(stats.closed);
    EXPECT_EQ(stats.triangles, 36u);
    // Nine sectors of radius 100 with a 40-degree angle each, 100 high.
    EXPECT_NEAR(stats.volume, 4.5 * 1e4 * 0.6427876096865394 * 100.0, 1.0);
}

TEST(MeshStatisticsTest, EdgesNotUsedOnceEachWayAreCounted) {
    const OutputMesh box = outputOf(boxTables(100.0f, 100.0f, 100.0f));
    OutputMesh holed = box;
    // The three neighbours of the removed triangle each keep an edge without its reverse.
    holed.triangles.erase(holed.triangles.begin());
    OutputMesh doubled = box;
    // Each edge of the repeated triangle now runs twice one way and once the other.
    doubled.triangles.push_back(box.triangles[0]);
    // A sliver with two corners at one place: its zero-length edge is skipped and its other two
    // edges run both ways between the same two places.
    OutputMesh folded = box;
    folded.positions.push_back(Vec3f{0.0f, 500.0f, 0.0f});
    folded.texCoords.push_back({0.0f, 0.0f});
    // The box has vertices 0 to 23, so 24 is the one just added. The edges are 0-0, 0-24 and 24-0.
    folded.triangles.push_back({0, 0, 24});

    struct Case {
        const char* why;
        // A reference, so the meshes above must outlive the table.
        const OutputMesh& mesh;
        std::size_t open;
    };
    const Case cases[] = {
        {"a missing triangle opens its three edges", holed, 3},
        {"a triangle twice uses its edges three times", doubled, 3},
        {"a folded sliver bounds nothing", folded, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const MeshStatistics stats = measureMesh(c.mesh);
        EXPECT_EQ(stats.openEdges, c.open);
        EXPECT_EQ(stats.closed, c.open == 0);
    }
}

// A tetrahedron whose face on y = 0 is cut in two at `m`, while the face below keeps the whole
// edge from (0, 0, 0) to (2, 0, 0).
OutputMesh tetrahedronWithCutFace(Vec3f m) {
    // Vertex 4 is the cut point. The last two triangles form the cut face and use 0-4 and 4-1,
    // while the first triangle runs straight from 1 to 0.
    OutputMesh mesh;
    mesh.positions = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, m};
    mesh.texCoords.assign(mesh.positions.size(), {0.0f, 0.0f});
    mesh.triangles = {{0, 2, 1}, {0, 3, 2}, {1, 2, 3}, {0, 4, 3}, {4, 1, 3}};
    return mesh;
}

TEST(MeshStatisticsTest, TJunctionsAreClosedButCracksAreNot) {
    struct Case {
        const char* why;
        Vec3f cut;
        bool closed;
    };
    const Case cases[] = {
        {"the cut corner lies on the neighbour's edge: a T-junction, no gap", {1, 0, 0}, true},
        {"a float's rounding off the edge is still on it", {1, 1e-7f, 0}, true},
        {"the cut corner lies off the edge: a crack between the faces", {1, 0.01f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const MeshStatistics stats = measureMesh(tetrahedronWithCutFace(c.cut));
        // The count stays at three in every case because no edge finds its exact reverse; only the
        // distance of the cut point from the long edge decides closed.
        EXPECT_EQ(stats.openEdges, 3u);  // the long edge and the two short ones
        EXPECT_EQ(stats.closed, c.closed);
    }
}

TEST(MeshStatisticsTest, EmptyMeshIsClosedWithNothingInIt) {
    // With no edges there is nothing open, so a caller that wants a solid must also look at the
    // triangle count.
    const MeshStatistics stats = measureMesh(OutputMesh{});
    EXPECT_EQ(stats.triangles, 0u);
    EXPECT_EQ(stats.volume, 0.0);
    EXPECT_EQ(stats.surfaceArea, 0.0);
    EXPECT_TRUE(stats.closed);
}

}  // namespace
}  // namespace solimbra::cli
