#include "cli/mesh_statistics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "mesh/mesh_places.h"

namespace solimbra::cli {
namespace {

struct Vec3 {
    double x, y, z;
};

Vec3 widen(const Vec3f& p) { return {p.x, p.y, p.z}; }
Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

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

// Each pair of positions that an edge of the triangles joins, with its uses in each direction. An
// edge whose two ends coincide bounds nothing and is left out.
struct EdgeUses {
    uint32_t low = 0;
    uint32_t high = 0;
    std::size_t forward = 0;   // uses from low to high
    std::size_t backward = 0;  // uses from high to low
};

std::vector<EdgeUses> edgeUses(const OutputMesh& mesh, const std::vector<uint32_t>& ids) {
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
    std::vector<EdgeUses> uses;
    for (const auto& [low, high, fromLow] : edges) {
        if (uses.empty() || uses.back().low != low || uses.back().high != high) {
            uses.push_back({low, high, 0, 0});
        }
        (fromLow ? uses.back().forward : uses.back().backward) += 1;
    }
    return uses;
}

// True when the surface has no gap: positions a rounding apart are taken as one place, the edges
// that then do not pair off are split at every place lying on them, and the pieces cancel in
// opposite directions. A T-junction, where one face's edge runs along two or more shorter edges of
// its neighbours, is therefore closed; a missing face, or a crack between faces, is not. Places
// and the tolerance are those of mesh/mesh_places.h, which the conforming files share.
bool closedUpToTJunctions(const OutputMesh& mesh, const std::vector<uint32_t>& positionId) {
    // The distinct positions, and the tolerance from the largest coordinate magnitude.
    std::vector<Vec3d> place(*std::max_element(positionId.begin(), positionId.end()) + 1);
    for (std::size_t i = 0; i < positionId.size(); ++i) {
        const Vec3 p = widen(mesh.positions[i]);
        place[positionId[i]] = Vec3d{p.x, p.y, p.z};
    }
    const double tolerance = placeTolerance(place);
    const std::vector<uint32_t> placeId = placeNumbers(place, tolerance);
    std::vector<uint32_t> ids(positionId.size());
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = placeId[positionId[i]];
    const PlacesAlongX places(place, placeId);

    // Net uses, low to high, of every piece of the unpaired edges.
    std::map<std::pair<uint32_t, uint32_t>, long long> net;
    std::vector<std::pair<double, uint32_t>> along;
    for (const EdgeUses& e : edgeUses(mesh, ids)) {
        const long long balance =
            static_cast<long long>(e.forward) - static_cast<long long>(e.backward);
        if (balance == 0) continue;
        along.clear();
        along.emplace_back(0.0, e.low);
        places.onSegment(e.low, e.high, tolerance, along);
        along.emplace_back(1.0, e.high);
        for (std::size_t i = 0; i + 1 < along.size(); ++i) {
            const uint32_t p = along[i].second;
            const uint32_t q = along[i + 1].second;
            if (p < q)
                net[{p, q}] += balance;
            else
                net[{q, p}] -= balance;
        }
    }
    return std::all_of(net.begin(), net.end(), [](const auto& piece) { return piece.second == 0; });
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
    const std::vector<uint32_t> ids = positionIds(mesh.positions);
    const std::vector<EdgeUses> uses = edgeUses(mesh, ids);
    stats.openEdges =
        static_cast<std::size_t>(std::count_if(uses.begin(), uses.end(), [](const EdgeUses& e) {
            return e.forward != 1 || e.backward != 1;
        }));
    stats.closed = stats.openEdges == 0 || closedUpToTJunctions(mesh, ids);
    return stats;
}

}  // namespace solimbra::cli
