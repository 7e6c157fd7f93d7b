#include "cleanup/merge_candidate_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "cleanup/merge_turn.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;

using MergeCandidateIndexTest = GeometryTest;

double& component(Vec3d& v, uint32_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The corner match tolerance and one step either side of it, and the margins around it.
double offset(std::mt19937& random) {
    const double magnitudes[] = {
        0.0, 0.01, std::nextafter(0.01, 0.0), std::nextafter(0.01, 1.0), 0.005, 0.015, 0.02, 0.021};
    const double m = magnitudes[random() % 8];
    return random() % 2 ? m : -m;
}

// The candidates of P's edge i as the plain search lists them.
std::vector<MeshPolygon*> plainCandidates(const std::vector<MeshPolygon*>& polygons,
                                          const std::vector<bool>& waiting, const MeshPolygon& p,
                                          std::size_t i) {
    std::vector<MeshPolygon*> candidates;
    const MeshVertex& a = *p.vertices[i];
    const MeshVertex& b = *p.vertices[(i + 1) % p.vertices.size()];
    for (std::size_t entry = 0; entry < polygons.size(); ++entry) {
        MeshPolygon* q = polygons[entry];
        if (!waiting[entry] || q == &p) continue;
        const auto& qc = q->vertices;
        for (std::size_t j = 0; j < qc.size(); ++j) {
            if (edgesMatch(a, b, *qc[j], *qc[(j + 1) % qc.size()])) candidates.push_back(q);
        }
    }
    return candidates;
}

// Corners near cell boundaries with doubles at and around the match tolerance in position and
// texture coordinates; polygons listed twice; entries leaving the queue one by one. The index
// must list the candidates of every edge as the plain search does, however often it is asked.
TEST_F(MergeCandidateIndexTest, ListsThePlainSearchsCandidates) {
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        releaseGeometry();
        std::mt19937 random(seed);
        const double cellSize = seed % 3 == 0 ? 0.05 : seed % 3 == 1 ? 0.25 : 1.0;
        std::vector<MeshVertex*> pool;
        for (int n = 0; n < 12; ++n) {
            MeshVertex* v = newVertex();
            for (uint32_t axis = 0; axis < 3; ++axis) {
                component(v->position, axis) =
                    cellSize * static_cast<double>(static_cast<int>(random() % 5) - 2) +
                    offset(random);
            }
            pool.push_back(v);
        }
        for (int n = 0; n < 24; ++n) {  // doubles of pool corners, near or at the tolerance
            MeshVertex* v = newVertex();
            *v = *pool[random() % pool.size()];
            switch (random() % 3) {
                case 0:
                    component(v->position, random() % 3) += offset(random);
                    break;
                case 1:
                    v->u += offset(random);
                    break;
                default:
                    v->v += offset(random);
            }
            pool.push_back(v);
        }
        std::vector<MeshPolygon*> polygons;
        for (int n = 0; n < 40; ++n) {
            MeshPolygon* polygon = newPolygon();
            const std::size_t corners = 2 + random() % 3;
            for (std::size_t c = 0; c < corners; ++c)
                polygon->vertices.push_back(pool[random() % pool.size()]);
            polygons.push_back(polygon);
            if (random() % 8 == 0) polygons.push_back(polygon);  // listed twice
        }

        MergeCandidateIndex index(polygons, cellSize);
        std::vector<bool> waiting(polygons.size(), true);
        for (std::size_t round = 0; round < polygons.size(); ++round) {
            const MeshPolygon& p = *polygons[random() % polygons.size()];
            for (std::size_t i = 0; i < p.vertices.size(); ++i) {
                std::vector<MeshPolygon*> candidates;
                index.appendEdgeCandidates(p, i, candidates);
                EXPECT_EQ(candidates, plainCandidates(polygons, waiting, p, i));
            }
            const std::size_t leaving = random() % polygons.size();
            waiting[leaving] = false;
            index.remove(leaving);
        }
    }
}

}  // namespace
}  // namespace solimbra
