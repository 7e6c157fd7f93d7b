// The merge queue's edge index and its candidate search.
#include "cleanup/merge_candidate_index.h"

#include <algorithm>
#include <utility>

#include "cleanup/merge_turn.h"
#include "cleanup/shared_edge_chains.h"

namespace solimbra {
namespace {

// The search box around a corner: twice the corner match tolerance, the tolerance itself and as
// much again for the rounding of the box corners.
constexpr double kSearchMargin = 2.0 * kCornerMatchTolerance;

// The edges of the polygons as the index numbers them.
template <class Edge>
std::vector<Edge> numberedEdges(const std::vector<MeshPolygon*>& polygons) {
    std::size_t count = 0;
    for (const MeshPolygon* polygon : polygons) count += polygon->vertices.size();
    std::vector<Edge> edges;
    edges.reserve(count);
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
    if (unmatched_.contains(&a, &b)) return;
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
    if (!matched) unmatched_.insert(&a, &b);
}

std::size_t MergeCandidateIndex::CornerPairSet::slotOf(const MeshVertex* first,
                                                      const MeshVertex* second) const {
    const auto a = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(first));
    const auto b = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(second));
    uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b >> 3) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>(h) & mask;
    while (slots_[i].first != nullptr && (slots_[i].first != first || slots_[i].second != second))
        i = (i + 1) & mask;
    return i;
}

bool MergeCandidateIndex::CornerPairSet::contains(const MeshVertex* first,
                                                  const MeshVertex* second) const {
    if (slots_.empty()) return false;
    return slots_[slotOf(first, second)].first != nullptr;
}

void MergeCandidateIndex::CornerPairSet::insert(const MeshVertex* first, const MeshVertex* second) {
    if (2 * (size_ + 1) > slots_.size()) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
        for (const Slot& slot : old) {
            if (slot.first != nullptr) slots_[slotOf(slot.first, slot.second)] = slot;
        }
    }
    Slot& slot = slots_[slotOf(first, second)];
    if (slot.first != nullptr) return;
    slot = {first, second};
    ++size_;
}

void MergeCandidateIndex::collectNear(const MeshVertex& a, const MeshVertex& b) {
    cells_.clear();
    for (const Vec3d& end : {a.position, b.position}) {
        grid_.appendCells({end.x - kSearchMargin, end.y - kSearchMargin, end.z - kSearchMargin},
                          {end.x + kSearchMargin, end.y + kSearchMargin, end.z + kSearchMargin},
                          cells_);
    }
    // The boxes around a and b may share cells; an edge met twice that way is listed once. Items
    // of distinct cells are distinct, so dropping repeated numbers after sorting is the same as
    // visiting every distinct cell once.
    found_.clear();
    for (const GridCell& cell : cells_) {
        for (const uint32_t number : grid_.itemsIn(cell)) {
            if (waiting(edges_[number].entry)) found_.push_back(number);
        }
    }
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
}

void MergeCandidateIndex::collectAll() {
    found_.clear();
    for (std::size_t number = 0; number < edges_.size(); ++number) {
        if (waiting(edges_[number].entry)) found_.push_back(static_cast<uint32_t>(number));
    }
}

}  // namespace solimbra
