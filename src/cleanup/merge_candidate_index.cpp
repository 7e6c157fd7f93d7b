// The merge queue's edge index and its candidate search.
#include "cleanup/merge_candidate_index.h"

#include <algorithm>
#include <cmath>

#include "cleanup/merge_turn.h"
#include "cleanup/shared_edge_chains.h"

namespace solimbra {
namespace {

// The search box around a corner: twice the corner match tolerance, the tolerance itself and as
// much again for the rounding of the box corners.
constexpr double kSearchMargin = 2.0 * kCornerMatchTolerance;

bool isFinite(const Vec3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The edges of the polygons as the index numbers them.
template <class Edge>
std::vector<Edge> numberedEdges(const std::vector<MeshPolygon*>& polygons) {
    std::vector<Edge> edges;
    for (std::size_t entry = 0; entry < polygons.size(); ++entry) {
        const auto& qc = polygons[entry]->vertices;
        for (std::size_t j = 0; j < qc.size(); ++j)
            edges.push_back({static_cast<uint32_t>(entry), qc[j], qc[(j + 1) % qc.size()]});
    }
    return edges;
}

template <class Edge>
std::vector<Vec3d> startsOf(const std::vector<Edge>& edges) {
    std::vector<Vec3d> starts;
    starts.reserve(edges.size());
    for (const Edge& edge : edges) starts.push_back(edge.c->position);
    return starts;
}

}  // namespace

MergeCandidateIndex::MergeCandidateIndex(const std::vector<MeshPolygon*>& polygons, double cellSize)
    : polygons_(polygons),
      waiting_(polygons.size(), 1),
      edges_(numberedEdges<Edge>(polygons)),
      grid_(startsOf(edges_), cellSize) {}

void MergeCandidateIndex::appendEdgeCandidates(const MeshPolygon& p, std::size_t i,
                                               std::vector<MeshPolygon*>& candidates) {
    const auto& pc = p.vertices;
    const MeshVertex& a = *pc[i];
    const MeshVertex& b = *pc[(i + 1) % pc.size()];
    // A corner off the finite numbers matches no corner at all.
    if (!isFinite(a.position) || !isFinite(b.position)) return;
    if (unmatched_.contains({&a, &b})) return;
    if (PointGrid::wellInsideReach(a.position) && PointGrid::wellInsideReach(b.position)) {
        collectNear(a, b);
    } else {
        collectAll();
    }
    bool matched = false;
    for (const uint32_t number : found_) {
        const Edge& edge = edges_[number];
        if (!edgesMatch(a, b, *edge.c, *edge.d)) continue;
        matched = true;
        MeshPolygon* q = polygons_[edge.entry];
        if (q != &p) candidates.push_back(q);
    }
    if (!matched) unmatched_.insert({&a, &b});
}

std::size_t MergeCandidateIndex::CornerPairHash::operator()(
    const std::pair<const MeshVertex*, const MeshVertex*>& e) const {
    const auto first = reinterpret_cast<std::uintptr_t>(e.first);
    const auto second = reinterpret_cast<std::uintptr_t>(e.second);
    return static_cast<std::size_t>(first * 0x9E3779B97F4A7C15ull ^ (second >> 3));
}

void MergeCandidateIndex::collectNear(const MeshVertex& a, const MeshVertex& b) {
    cells_.clear();
    for (const Vec3d& end : {a.position, b.position}) {
        grid_.appendCells({end.x - kSearchMargin, end.y - kSearchMargin, end.z - kSearchMargin},
                          {end.x + kSearchMargin, end.y + kSearchMargin, end.z + kSearchMargin},
                          cells_);
    }
    std::sort(cells_.begin(), cells_.end());
    cells_.erase(std::unique(cells_.begin(), cells_.end()), cells_.end());
    found_.clear();
    for (const GridCell& cell : cells_) {
        for (const uint32_t number : grid_.itemsIn(cell)) {
            if (waiting(edges_[number].entry)) found_.push_back(number);
        }
    }
    std::sort(found_.begin(), found_.end());
}

void MergeCandidateIndex::collectAll() {
    found_.clear();
    for (std::size_t number = 0; number < edges_.size(); ++number) {
        if (waiting(edges_[number].entry)) found_.push_back(static_cast<uint32_t>(number));
    }
}

}  // namespace solimbra
