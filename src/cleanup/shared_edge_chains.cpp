// Shared edges, the single-chain test, the chain's ends and the walk off the chain.
#include "cleanup/shared_edge_chains.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace solimbra {
namespace {

bool contains(const std::vector<MeshVertex*>& list, const MeshVertex* vertex) {
    return std::find(list.begin(), list.end(), vertex) != list.end();
}

// The distinct corner records of the edges.
std::vector<MeshVertex*> distinctCorners(const SharedEdgeList& edges) {
    std::vector<MeshVertex*> corners;
    corners.reserve(edges.size() + 1);  // a single chain has one corner more than edges
    for (const SharedEdge& edge : edges) {
        if (!contains(corners, edge.first)) corners.push_back(edge.first);
        if (!contains(corners, edge.second)) corners.push_back(edge.second);
    }
    return corners;
}

// Walks the loop from `start` by successors, appending every corner before `stop`. At most one
// lap: a walk that has not met `stop` after as many steps as the polygon has corners (it runs in a
// cycle that misses `stop`) fails.
template <class Successor>
bool walkBetween(std::size_t cornerCount, const Successor& successor, MeshVertex* start,
                 const MeshVertex* stop, std::vector<MeshVertex*>& out) {
    MeshVertex* c = start;
    for (std::size_t steps = 0; steps < cornerCount; ++steps) {
        if (c == stop) return true;
        if (c == nullptr) return false;
        out.push_back(c);
        c = successor(c);
    }
    return c == stop;
}

// appendOpenBoundary with the successor relation given as a function of the corner, and the walk
// off the chain as a function walk(start, stop, out) with walkBetween's contract.
template <class Successor, class Walk>
bool appendOpenBoundaryWith(std::size_t cornerCount, const Successor& successor, const Walk& walk,
                            const SharedEdgeList& edges, std::vector<MeshVertex*>& out) {
    const std::vector<MeshVertex*> ends = chainEnds(edges);
    if (ends.size() != 2) return false;
    MeshVertex* end0 = ends[0];
    MeshVertex* end1 = ends[1];
    const std::vector<MeshVertex*> onChain = distinctCorners(edges);

    // Every corner on the chain: the polygon contributes only the end from which its closing
    // edge leaves the chain.
    if (onChain.size() == cornerCount) {
        out.push_back(successor(end0) == end1 ? end0 : end1);
        return true;
    }

    // Walk off the chain: leave from the end where going forward does not run along it. A walk
    // that fails leaves `out` as it found it.
    const bool forwardFromEnd0RunsAlongChain = contains(onChain, successor(end0));
    MeshVertex* start = forwardFromEnd0RunsAlongChain ? end1 : end0;
    MeshVertex* stop = forwardFromEnd0RunsAlongChain ? end0 : end1;
    const std::size_t before = out.size();
    if (walk(start, stop, out)) return true;
    out.resize(before);
    return false;
}

}  // namespace

MeshVertex* successorCorner(const MeshPolygon& polygon, const MeshVertex* corner) {
    const auto& corners = polygon.vertices;
    const auto at = std::find(corners.begin(), corners.end(), corner);
    if (at == corners.end()) return nullptr;
    const auto next = std::next(at);
    return next == corners.end() ? corners.front() : *next;
}

SharedEdgeList sharedEdges(const MeshPolygon& p, const MeshPolygon& q) {
    SharedEdgeList result;
    const auto& pc = p.vertices;
    // Q's edges as (smaller, larger) index pairs, in Q's order.
    std::vector<std::pair<int32_t, int32_t>> qEdges;
    qEdges.reserve(q.vertices.size());
    for (std::size_t j = 0; j < q.vertices.size(); ++j) {
        const int32_t c = q.vertices[j]->index;
        const int32_t d = q.vertices[j + 1 == q.vertices.size() ? 0 : j + 1]->index;
        qEdges.push_back({std::min(c, d), std::max(c, d)});
    }
    for (std::size_t i = 0; i < pc.size(); ++i) {
        MeshVertex* a = pc[i];
        MeshVertex* b = pc[i + 1 == pc.size() ? 0 : i + 1];
        const SharedEdge edge = b->index < a->index ? SharedEdge{b, a} : SharedEdge{a, b};
        const int32_t first = edge.first->index;
        const int32_t second = edge.second->index;
        for (const auto& [smaller, larger] : qEdges) {
            if (smaller == first && larger == second) result.push_back(edge);
        }
    }
    return result;
}

bool isSingleChain(const SharedEdgeList& edges) {
    std::vector<const MeshVertex*> ends;
    auto known = [&ends](const MeshVertex* corner) {
        return std::any_of(ends.begin(), ends.end(),
                           [corner](const MeshVertex* end) { return cornersMatch(*end, *corner); });
    };
    for (const SharedEdge& edge : edges) {
        const bool firstKnown = known(edge.first);
        const bool secondKnown = known(edge.second);
        if (!firstKnown) ends.push_back(edge.first);
        if (!secondKnown) ends.push_back(edge.second);
    }
    return ends.size() == edges.size() + 1;
}

std::vector<MeshVertex*> chainEnds(const SharedEdgeList& edges) {
    std::vector<MeshVertex*> all;
    all.reserve(2 * edges.size());
    for (const SharedEdge& edge : edges) {
        all.push_back(edge.first);
        all.push_back(edge.second);
    }
    auto once = [&all](const MeshVertex* corner) {
        return std::count(all.begin(), all.end(), corner) == 1;
    };
    std::vector<MeshVertex*> ends;
    ends.reserve(2);  // a single chain has two
    for (const SharedEdge& edge : edges) {
        if (once(edge.first)) ends.push_back(edge.first);
        if (once(edge.second)) ends.push_back(edge.second);
    }
    return ends;
}

bool appendOpenBoundary(const MeshPolygon& polygon, const SharedEdgeList& edges,
                        std::vector<MeshVertex*>& out) {
    const std::size_t n = polygon.vertices.size();
    const auto successor = [&polygon](const MeshVertex* corner) {
        return successorCorner(polygon, corner);
    };
    const auto walk = [n, &successor](MeshVertex* start, const MeshVertex* stop,
                                      std::vector<MeshVertex*>& walked) {
        return walkBetween(n, successor, start, stop, walked);
    };
    return appendOpenBoundaryWith(n, successor, walk, edges, out);
}

SharedEdgeList sharedEdges(const CornerIndex& p, const MeshPolygon& q) {
    const std::size_t n = p.size();
    const auto& qc = q.vertices;
    // (edge of P, edge of Q) for every pair with the same two indices, found from Q's side: P's
    // edges at the positions of the smaller index, ending or starting at the larger one.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t j = 0; j < qc.size(); ++j) {
        const int32_t c = qc[j]->index;
        const int32_t d = qc[j + 1 == qc.size() ? 0 : j + 1]->index;
        const int32_t smaller = std::min(c, d), larger = std::max(c, d);
        for (std::size_t k = p.firstOfIndex(smaller); k != CornerIndex::npos;
             k = p.nextOfIndex(k)) {
            const std::size_t next = k + 1 == n ? 0 : k + 1;
            const std::size_t previous = k == 0 ? n - 1 : k - 1;
            if (p.at(next)->index == larger) pairs.push_back({k, j});
            if (smaller != larger && p.at(previous)->index == larger)
                pairs.push_back({previous, j});
        }
    }
    // In P's edge order, then Q's, as the plain search appends them.
    std::sort(pairs.begin(), pairs.end());
    SharedEdgeList result;
    result.reserve(pairs.size());
    const auto& pc = p.polygon().vertices;
    for (const auto& [i, j] : pairs) {
        MeshVertex* a = pc[i];
        MeshVertex* b = pc[i + 1 == n ? 0 : i + 1];
        result.push_back(b->index < a->index ? SharedEdge{b, a} : SharedEdge{a, b});
    }
    return result;
}

bool appendOpenBoundary(const CornerIndex& polygon, const SharedEdgeList& edges,
                        std::vector<MeshVertex*>& out) {
    return appendOpenBoundaryWith(
        polygon.size(),
        [&polygon](const MeshVertex* corner) { return polygon.successorOf(corner); },
        [&polygon](MeshVertex* start, const MeshVertex* stop, std::vector<MeshVertex*>& walked) {
            return polygon.walk(start, stop, walked);
        },
        edges, out);
}

}  // namespace solimbra
