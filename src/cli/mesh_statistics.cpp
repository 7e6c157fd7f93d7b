#include "cli/mesh_statistics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace solimbra::cli {
namespace {

struct Vec3 {
    double x, y, z;
};

Vec3 widen(const Vec3f& p) {
    return {p.x, p.y, p.z};
}
Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A position as an exact key; -0 and +0 are one position.
using PositionKey = std::tuple<uint32_t, uint32_t, uint32_t>;
PositionKey keyOf(const Vec3f& p) {
    return {std::bit_cast<uint32_t>(p.x + 0.0f), std::bit_cast<uint32_t>(p.y + 0.0f),
            std::bit_cast<uint32_t>(p.z + 0.0f)};
}

// Numbers the distinct positions, so that edges can be matched by position.
std::vector<uint32_t> positionIds(const std::vector<Vec3f>& positions) {
    std::map<PositionKey, uint32_t> ids;
    std::vector<uint32_t> result;
    result.reserve(positions.size());
    for (const Vec3f& p : positions) {
        const auto [it, inserted] = ids.emplace(keyOf(p), static_cast<uint32_t>(ids.size()));
        result.push_back(it->second);
    }
    return result;
}

// Counts the edges, matched by position, that are not used exactly once in each direction.
std::size_t countOpenEdges(const OutputMesh& mesh) {
    const std::vector<uint32_t> ids = positionIds(mesh.positions);
    // Each directed edge as (lower end, higher end, runs from the lower end).
    std::vector<std::tuple<uint32_t, uint32_t, bool>> edges;
    edges.reserve(mesh.triangles.size() * 3);
    for (const auto& triangle : mesh.triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            const uint32_t from = ids[triangle[corner]];
            const uint32_t to = ids[triangle[(corner + 1) % 3]];
            if (from != to) edges.emplace_back(std::min(from, to), std::max(from, to), from < to);
        }
    }
    std::sort(edges.begin(), edges.end());
    std::size_t open = 0;
    for (std::size_t i = 0; i < edges.size();) {
        const uint32_t low = std::get<0>(edges[i]);
        const uint32_t high = std::get<1>(edges[i]);
        std::size_t forward = 0;
        std::size_t backward = 0;
        for (; i < edges.size() && std::get<0>(edges[i]) == low && std::get<1>(edges[i]) == high;
             ++i) {
            (std::get<2>(edges[i]) ? forward : backward) += 1;
        }
        if (forward != 1 || backward != 1) ++open;
    }
    return open;
}

}  // namespace

MeshStatistics measureMesh(const OutputMesh& mesh) {
    MeshStatistics stats;
    stats.triangles = mesh.triangles.size();
    stats.vertices = mesh.positions.size();
    if (mesh.triangles.empty()) return stats;

    const Vec3 origin = widen(mesh.positions[mesh.triangles[0][0]]);
    double sixVolumes = 0.0;
    double twoAreas = 0.0;
    for (const auto& triangle : mesh.triangles) {
        const Vec3 p0 = widen(mesh.positions[triangle[0]]) - origin;
        const Vec3 p1 = widen(mesh.positions[triangle[1]]) - origin;
        const Vec3 p2 = widen(mesh.positions[triangle[2]]) - origin;
        const Vec3 n = cross(p1 - p0, p2 - p0);
        sixVolumes += dot(p0, n);
        twoAreas += std::sqrt(dot(n, n));
    }
    stats.volume = sixVolumes / 6.0;
    stats.surfaceArea = twoAreas / 2.0;
    stats.openEdges = countOpenEdges(mesh);
    stats.closed = stats.openEdges == 0;
    return stats;
}

}  // namespace solimbra::cli
