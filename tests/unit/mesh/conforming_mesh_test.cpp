#include "mesh/conforming_mesh.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace solimbra {
namespace {

struct Soup {
    std::vector<Vec3f> positions;
    std::vector<TriangleCorners> triangles;
};

// A cube 10 on a side, outward by the right-hand rule, whose top face has an extra vertex M
// (number 8) on its front edge 4-5. The front face's triangle 0-5-4 runs along that edge whole:
// a T-junction, as the Boolean operations leave them.
Soup cubeWithTJunction(Vec3f m) {
    Soup soup;
    for (int i = 0; i < 8; ++i) {
        soup.positions.push_back(
            {(i & 1) ? 10.0f : 0.0f, (i & 2) ? 10.0f : 0.0f, (i & 4) ? 10.0f : 0.0f});
    }
    soup.positions.push_back(m);
    soup.triangles = {{0, 2, 3}, {0, 3, 1},                        // bottom
                      {8, 5, 7}, {8, 7, 6}, {8, 6, 4},             // top, fanned from M
                      {0, 1, 5}, {0, 5, 4},                        // front, edge 5-4 whole
                      {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2},  // back, left
                      {1, 3, 7}, {1, 7, 5}};                       // right
    return soup;
}

// The cube with the front face's vertices for M split off: the front triangles use their own
// copy of M, `mFront`, which the top does not share exactly (the same cut computed twice).
Soup cubeWithTwoCopiesOfM(Vec3f mTop, Vec3f mFront) {
    Soup soup = cubeWithTJunction(mTop);
    soup.positions.push_back(mFront);  // 9
    soup.triangles[6] = {0, 5, 9};
    soup.triangles.push_back({0, 9, 4});
    return soup;
}

Soup moved(Soup soup, float dx, float dy, float dz) {
    for (Vec3f& p : soup.positions) p = {p.x + dx, p.y + dy, p.z + dz};
    return soup;
}

struct Vec3 {
    double x, y, z;
};
Vec3 widen(const Vec3f& p) { return {p.x, p.y, p.z}; }
Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 normalOf(const std::vector<Vec3f>& p, uint32_t a, uint32_t b, uint32_t c) {
    return cross(widen(p[b]) - widen(p[a]), widen(p[c]) - widen(p[a]));
}

// Signed volume about the first position, in double.
double volumeOf(const std::vector<Vec3f>& positions,
                const std::vector<std::array<uint32_t, 3>>& triangles) {
    const Vec3 o = widen(positions[0]);
    double six = 0.0;
    for (const auto& t : triangles) {
        six += dot(widen(positions[t[0]]) - o, normalOf(positions, t[0], t[1], t[2]));
    }
    return six / 6.0;
}

std::vector<std::array<uint32_t, 3>> cornersOf(const ConformingMesh& mesh) {
    std::vector<std::array<uint32_t, 3>> corners;
    for (const auto& t : mesh.triangles)
        corners.push_back({t[0].position, t[1].position, t[2].position});
    return corners;
}

// Directed edges, by exact position, that are not used exactly once while their reverse is used
// exactly once: zero for a closed 2-manifold.
int badEdges(const std::vector<Vec3f>& positions,
             const std::vector<std::array<uint32_t, 3>>& triangles) {
    using Key = std::tuple<uint32_t, uint32_t, uint32_t>;
    auto key = [&](uint32_t i) {
        const Vec3f& p = positions[i];
        return Key{std::bit_cast<uint32_t>(p.x + 0.0f), std::bit_cast<uint32_t>(p.y + 0.0f),
                   std::bit_cast<uint32_t>(p.z + 0.0f)};
    };
    std::map<std::pair<Key, Key>, int> uses;
    for (const auto& t : triangles) {
        for (int k = 0; k < 3; ++k) uses[{key(t[k]), key(t[(k + 1) % 3])}] += 1;
    }
    int bad = 0;
    for (const auto& [edge, count] : uses) {
        const auto back = uses.find({edge.second, edge.first});
        if (count != 1 || back == uses.end() || back->second != 1) ++bad;
    }
    return bad;
}

TEST(ConformingMeshTest, TJunctionsCloseWithoutMovingAPoint) {
    const Vec3f m{5.0f, 0.0f, 10.0f};
    // Where a point moves onto its place (by at most the tolerance, 1e-5 here), the volume moves
    // by at most the surface area times that: 600 x 1e-5.
    constexpr double kExact = 1e-12;
    constexpr double kMovedOntoPlace = 600.0 * 1e-5 / 1000.0;
    struct Case {
        const char* why;
        Soup soup;
        std::size_t positions;   // distinct places of the conforming mesh
        double volumeTolerance;  // relative
    };
    const Case cases[] = {
        {"a corner lies on its neighbour's edge", cubeWithTJunction(m), 9, kExact},
        {"the corner lies a rounding off the edge (3e-6, tolerance 1e-5)",
         cubeWithTJunction({5.0f, 3e-6f, 10.0f}), 9, kMovedOntoPlace},
        {"far from the origin the tolerance scales with the coordinates",
         moved(cubeWithTJunction(m), 1e5f, -2e5f, 3e5f), 9, kExact},
        {"the same cut computed twice, a rounding apart, is one place",
         cubeWithTwoCopiesOfM(m, {5.0f, 0.0f, 10.000001f}), 9, kMovedOntoPlace},
        {"a front already split at its own copy of the corner stays closed",
         cubeWithTwoCopiesOfM(m, m), 9, kExact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<Vec3f>& in = c.soup.positions;
        const ConformingMesh mesh = conformMesh(in, c.soup.triangles);
        const auto corners = cornersOf(mesh);
        EXPECT_EQ(mesh.positions.size(), c.positions);
        EXPECT_EQ(badEdges(mesh.positions, corners), 0);
        // The input's volume (its T-junction leaves no gap) and orientation.
        std::vector<std::array<uint32_t, 3>> inTriangles(c.soup.triangles.begin(),
                                                         c.soup.triangles.end());
        const double volume = volumeOf(in, inTriangles);
        EXPECT_NEAR(volume, 1000.0, 1e-2);
        EXPECT_NEAR(volumeOf(mesh.positions, corners), volume,
                    c.volumeTolerance * std::fabs(volume));
        ASSERT_EQ(mesh.sources.size(), mesh.triangles.size());
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const auto& t = corners[i];
            const Vec3 n = normalOf(mesh.positions, t[0], t[1], t[2]);
            EXPECT_GT(dot(n, n), 0.0) << "triangle " << i << " has no area";
            const TriangleCorners& s = c.soup.triangles[mesh.sources[i]];
            EXPECT_GT(dot(n, normalOf(in, s[0], s[1], s[2])), 0.0) << "triangle " << i;
        }
        // Every position is one of the input's, bit for bit.
        for (const Vec3f& p : mesh.positions) {
            const bool found = std::any_of(in.begin(), in.end(), [&](const Vec3f& q) {
                return std::bit_cast<uint32_t>(p.x) == std::bit_cast<uint32_t>(q.x) &&
                       std::bit_cast<uint32_t>(p.y) == std::bit_cast<uint32_t>(q.y) &&
                       std::bit_cast<uint32_t>(p.z) == std::bit_cast<uint32_t>(q.z);
            });
            EXPECT_TRUE(found) << p.x << " " << p.y << " " << p.z;
        }
    }
}

TEST(ConformingMeshTest, SplitCornersCarryWhereTheyLieOnTheirTriangle) {
    const ConformingMesh mesh = conformMesh(cubeWithTJunction({5.0f, 0.0f, 10.0f}).positions,
                                            cubeWithTJunction({5.0f, 0.0f, 10.0f}).triangles);
    // Input triangle 6 (0-5-4) holds M halfway along its edge from vertex 5 to vertex 4.
    int found = 0;
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
        if (mesh.sources[i] != 6) continue;
        for (const ConformingCorner& corner : mesh.triangles[i]) {
            if (corner.from == corner.to) continue;
            EXPECT_EQ(corner.from, 5u);
            EXPECT_EQ(corner.to, 4u);
            EXPECT_DOUBLE_EQ(corner.t, 0.5);
            ++found;
        }
    }
    EXPECT_EQ(found, 2);  // the front triangle became two, both with a corner at M
}

// A triangle whose three sides each hold a place: the feet of a tent of three triangles over its
// middle, which stand for the neighbours on the other side.
TEST(ConformingMeshTest, PlacesOnEverySideGiveNoTriangleWithoutArea) {
    Soup soup;
    soup.positions = {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {2, 2, 5}};
    soup.triangles = {{0, 1, 2}, {3, 6, 4}, {4, 6, 5}, {5, 6, 3}};
    const ConformingMesh mesh = conformMesh(soup.positions, soup.triangles);
    const auto corners = cornersOf(mesh);
    double area = 0.0;
    std::size_t pieces = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (mesh.sources[i] != 0) continue;
        const Vec3 n = normalOf(mesh.positions, corners[i][0], corners[i][1], corners[i][2]);
        EXPECT_GT(n.z, 0.0) << "piece " << i << " keeps the triangle's side and has area";
        area += n.z / 2.0;
        ++pieces;
    }
    EXPECT_EQ(pieces, 4u);  // three corners cut off, the middle left
    EXPECT_EQ(area, 32.0);
}

TEST(ConformingMeshTest, WhatNeedsNoSplitStaysAsItIs) {
    struct Case {
        const char* why;
        Soup soup;
        std::size_t triangles;
        std::size_t positions;
    };
    Soup flat = cubeWithTJunction({5.0f, 0.0f, 10.0f});
    flat.positions.pop_back();
    flat.triangles = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                      {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (Vec3f& p : flat.positions) p.z *= 1e-8f;  // 1e-7 thick, tolerance 1e-5
    Soup outOfRange = flat;
    outOfRange.triangles.push_back({0, 1, 99});
    const Case cases[] = {
        {"a solid thinner than the tolerance whose edges pair keeps its faces", flat, 12, 8},
        {"a triangle with a corner out of range is left out", outOfRange, 12, 8},
        {"nothing in, nothing out", Soup{}, 0, 0},
        {"a triangle of one position bounds nothing", Soup{{{1, 2, 3}}, {{0, 0, 0}}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ConformingMesh mesh = conformMesh(c.soup.positions, c.soup.triangles);
        EXPECT_EQ(mesh.triangles.size(), c.triangles);
        EXPECT_EQ(mesh.positions.size(), c.positions);
    }
}

}  // namespace
}  // namespace solimbra
