#include "cleanup/edge_vertex_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "cleanup/vertex_on_edge.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;

using EdgeVertexFinderTest = GeometryTest;

double& component(Vec3d& v, uint32_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Offsets about the on-edge distance (1e-13 times coordinates of magnitude up to about 4 here),
// either side of it, and well beyond, near and across a cell boundary.
double acrossOffset(std::mt19937& random) {
    const double magnitudes[] = {0.0, 1e-14, 1e-13, 3e-13, 1e-12, 0.005, 0.015, 0.021};
    const double m = magnitudes[random() % 8];
    return random() % 2 ? m : -m;
}

// Vertices on, beside and near the ends of edges that lie across and along cell boundaries: the
// finder must hand out the very vertex the scan of the whole list finds.
TEST_F(EdgeVertexFinderTest, FindsWhatTheScanFinds) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        releaseGeometry();
        std::mt19937 random(seed);
        const double cellSize = seed % 3 == 0 ? 0.05 : seed % 3 == 1 ? 0.25 : 1.0;
        // A coordinate on a cell boundary or just off it.
        auto nearBoundary = [&] {
            const double boundary =
                cellSize * static_cast<double>(static_cast<int>(random() % 7) - 3);
            return boundary + acrossOffset(random);
        };
        std::vector<MeshVertex*> vertices;
        auto vertex = [&vertices](const Vec3d& p) {
            MeshVertex* v = newVertex();
            v->position = p;
            vertices.push_back(v);
            return v;
        };
        std::vector<std::pair<MeshVertex*, MeshVertex*>> edges;
        for (int e = 0; e < 20; ++e) {
            const Vec3d a{nearBoundary(), nearBoundary(), nearBoundary()};
            Vec3d b = a;
            const uint32_t along = random() % 3;
            component(b, along) += cellSize * (random() % 2 ? 0.3 : 2.5);
            if (random() % 3 == 0) component(b, (along + 1) % 3) += cellSize;  // diagonal
            edges.push_back({vertex(a), vertex(b)});
            const Vec3d d = subtract(b, a);
            for (const double t :
                 {0.0, 0.3, 0.5, 1.0, static_cast<double>(random() % 1000) / 1000}) {
                Vec3d p = add(a, scaled(d, t));
                component(p, (along + 1 + random() % 2) % 3) += acrossOffset(random);
                vertex(p);
            }
            Vec3d nearEnd = a;  // at the coincidence tolerance from an end
            component(nearEnd, along) += random() % 2 ? 0.1 : std::nextafter(0.1, 0.0);
            component(nearEnd, (along + 1) % 3) += acrossOffset(random);
            vertex(nearEnd);
        }
        for (std::size_t i = vertices.size(); i > 1; --i)
            std::swap(vertices[i - 1], vertices[random() % i]);

        EdgeVertexFinder finder(vertices, cellSize);
        for (const auto& [cur, next] : edges) {
            const std::vector<MeshVertex*> corners{cur, next}, rebuilt{cur};
            MeshVertex* expected = nullptr;
            for (MeshVertex* v : vertices) {
                if (mayInsertIntoEdge(v, corners, rebuilt, cur, next)) {
                    expected = v;
                    break;
                }
            }
            EXPECT_EQ(finder.find(corners, rebuilt, cur, next), expected);
        }
    }
}

}  // namespace
}  // namespace solimbra
