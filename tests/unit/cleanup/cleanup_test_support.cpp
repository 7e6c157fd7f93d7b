/*
 * Support for the clean-up tests: it reads corner numbers out of meshes, checks triangulations and
 * builds solids. The coverage check enters the loop and then the triangles, with opposite sign,
 * into one edge map, and compares areas only once all edges cancel. The solid builder sends every
 * face through one position table, so faces that meet share vertex records.
 */
#include "cleanup/cleanup_test_support.h"

#include <cmath>
#include <map>
#include <utility>

namespace solimbra::test {
namespace {

using DirectedEdges = std::map<std::pair<const MeshVertex*, const MeshVertex*>, int>;

// Adds +1 for every edge a->b of the loop and -1 for b->a, so that an edge walked both ways
// cancels.
void addLoop(DirectedEdges& edges, const std::vector<MeshVertex*>& loop, int sign) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const MeshVertex* a = loop[i];
        const MeshVertex* b = loop[(i + 1) % loop.size()];
        // A repeated corner makes no edge; without this skip it would leave a lone -1 under {a,
        // a}.
        if (a == b) continue;
        if (a < b) {
            edges[{a, b}] += sign;
        } else {
            edges[{b, a}] -= sign;
        }
    }
}

// Area of a planar loop: half the length of its Newell vector.
double loopArea(const std::vector<MeshVertex*>& loop) {
    Vec3d n;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Vec3d& q = loop[i]->position;
        const Vec3d& r = loop[(i + 1) % loop.size()]->position;
        n.x += (q.y - r.y) * (q.z + r.z);
        n.y += (q.z - r.z) * (q.x + r.x);
        n.z += (q.x - r.x) * (q.y + r.y);
    }
    // The unit square at z = 0 gives n = (0, 0, 2), hence area 1. Taking the length drops the
    // winding, so a flipped triangle still adds positive area.
    return 0.5 * std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
}

}  // namespace

std::vector<int> cornerIndices(const MeshPolygon& polygon) {
    std::vector<int> indices;
    for (const MeshVertex* corner : polygon.vertices) indices.push_back(corner->index);
    return indices;
}

std::vector<std::vector<int>> polygonIndices(const PolygonMesh& mesh) {
    std::vector<std::vector<int>> all;
    for (const MeshPolygon* polygon : mesh.polygons) all.push_back(cornerIndices(*polygon));
    return all;
}

bool trianglesCoverLoop(const std::vector<MeshVertex*>& loop,
                        const std::vector<MeshPolygon*>& triangles) {
    DirectedEdges edges;
    addLoop(edges, loop, 1);
    double area = 0.0;
    for (const MeshPolygon* triangle : triangles) {
        if (triangle->vertices.size() != 3) return false;
        addLoop(edges, triangle->vertices, -1);
        area += loopArea(triangle->vertices);
    }
    for (const auto& [edge, balance] : edges) {
        if (balance != 0) return false;
    }
    // The slack is relative for large areas and about 1e-12 for tiny ones. A NaN area fails the
    // comparison, so the result is false.
    return std::fabs(area - loopArea(loop)) <= 1e-12 * (1.0 + area);
}

bool hasCornerAt(const PolygonMesh& mesh, const Vec3d& position) {
    for (const MeshPolygon* polygon : mesh.polygons) {
        for (const MeshVertex* corner : polygon->vertices) {
            const Vec3d& p = corner->position;
            if (p.x == position.x && p.y == position.y && p.z == position.z) return true;
        }
    }
    return false;
}

MeshPolygon* SolidBuilder::face(const std::vector<Vec3d>& corners) {
    std::vector<int> numbers;
    for (const Vec3d& p : corners) {
        const auto key = std::make_tuple(p.x, p.y, p.z);
        auto found = numbers_.find(key);
        if (found == numbers_.end()) {
            // The size is read before the insertion, so the first position gets 0. The vertex must
            // be added in the same step to keep the builder's order matching these numbers.
            found = numbers_.emplace(key, static_cast<int>(numbers_.size())).first;
            builder_.vertex(p.x, p.y, p.z);
        }
        numbers.push_back(found->second);
    }
    return builder_.polygon(numbers);
}

void SolidBuilder::prism(const std::vector<Vec3d>& outline, double h) {
    // Reversed so that the bottom faces -z and walks each outline edge against its wall.
    std::vector<Vec3d> bottom(outline.rbegin(), outline.rend()), top;
    for (const Vec3d& p : outline) top.push_back({p.x, p.y, h});
    face(bottom);
    face(top);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec3d& p = outline[i];
        const Vec3d& q = outline[(i + 1) % outline.size()];
        face({p, q, {q.x, q.y, h}, {p.x, p.y, h}});
    }
}

}  // namespace solimbra::test
