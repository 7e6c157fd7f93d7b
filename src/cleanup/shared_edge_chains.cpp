// Shared edges, the single-chain test, the chain's ends and the walk off the chain.
#include "cleanup/shared_edge_chains.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace solimbra {
namespace {

double magnitude(double value) { return value < 0.0 ? -value : value; }

bool contains(const std::vector<MeshVertex*>& list, const MeshVertex* vertex) {
    return std::find(list.begin(), list.end(), vertex) != list.end();
}

// The distinct corner records of the edges.
std::vector<MeshVertex*> distinctCorners(const SharedEdgeList& edges) {
    std::vector<MeshVertex*> corners;
    for (const SharedEdge& edge : edges) {
        if (!contains(corners, edge.first)) corners.push_back(edge.first);
        if (!contains(corners, edge.second)) corners.push_back(edge.second);
    }
    return corners;
}

// Walks the loop from `start` by successors, appending every corner before `stop`. At most one
// lap: a walk that has not met `stop` after as many steps as the polygon has corners (it runs in a
// cycle that misses `stop`) fails.
bool walkBetween(const MeshPolygon& polygon, MeshVertex* start, const MeshVertex* stop,
                 std::vector<MeshVertex*>& walked) {
    MeshVertex* c = start;
    for (std::size_t steps = 0; steps < polygon.vertices.size(); ++steps) {
        if (c == stop) return true;
        if (c == nullptr) return false;
        walked.push_back(c);
        c = successorCorner(polygon, c);
    }
    return c == stop;
}

}  // namespace

MeshVertex* successorCorner(const MeshPolygon& polygon, const MeshVertex* corner) {
    const auto& corners = polygon.vertices;
    const auto at = std::find(corners.begin(), corners.end(), corner);
    if (at == corners.end()) return nullptr;
    const auto next = std::next(at);
    return next == corners.end() ? corners.front() : *next;
}

bool cornersMatch(const MeshVertex& a, const MeshVertex& b) {
    return magnitude(a.position.x - b.position.x) < kCornerMatchTolerance &&
           magnitude(a.position.y - b.position.y) < kCornerMatchTolerance &&
           magnitude(a.position.z - b.position.z) < kCornerMatchTolerance &&
           magnitude(a.u - b.u) < kCornerMatchTolerance &&
           magnitude(a.v - b.v) < kCornerMatchTolerance;
}

SharedEdgeList sharedEdges(const MeshPolygon& p, const MeshPolygon& q) {
    SharedEdgeList result;
    const auto& pc = p.vertices;
    const auto& qc = q.vertices;
    for (std::size_t i = 0; i < pc.size(); ++i) {
        MeshVertex* a = pc[i];
        MeshVertex* b = pc[(i + 1) % pc.size()];
        const SharedEdge edge = b->index < a->index ? SharedEdge{b, a} : SharedEdge{a, b};
        for (std::size_t j = 0; j < qc.size(); ++j) {
            const int32_t c = qc[j]->index;
            const int32_t d = qc[(j + 1) % qc.size()]->index;
            if (std::min(c, d) == edge.first->index && std::max(c, d) == edge.second->index) {
                result.push_back(edge);
            }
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
    for (const SharedEdge& edge : edges) {
        all.push_back(edge.first);
        all.push_back(edge.second);
    }
    auto once = [&all](const MeshVertex* corner) {
        return std::count(all.begin(), all.end(), corner) == 1;
    };
    std::vector<MeshVertex*> ends;
    for (const SharedEdge& edge : edges) {
        if (once(edge.first)) ends.push_back(edge.first);
        if (once(edge.second)) ends.push_back(edge.second);
    }
    return ends;
}

bool appendOpenBoundary(const MeshPolygon& polygon, const SharedEdgeList& edges,
                        std::vector<MeshVertex*>& out) {
    const std::vector<MeshVertex*> ends = chainEnds(edges);
    if (ends.size() != 2) return false;
    MeshVertex* end0 = ends[0];
    MeshVertex* end1 = ends[1];
    const std::vector<MeshVertex*> onChain = distinctCorners(edges);

    // Every corner on the chain: the polygon contributes only the end from which its closing
    // edge leaves the chain.
    if (onChain.size() == polygon.vertices.size()) {
        out.push_back(successorCorner(polygon, end0) == end1 ? end0 : end1);
        return true;
    }

    // Walk off the chain: leave from the end where going forward does not run along it.
    const bool forwardFromEnd0RunsAlongChain = contains(onChain, successorCorner(polygon, end0));
    MeshVertex* start = forwardFromEnd0RunsAlongChain ? end1 : end0;
    MeshVertex* stop = forwardFromEnd0RunsAlongChain ? end0 : end1;
    std::vector<MeshVertex*> walked;
    if (!walkBetween(polygon, start, stop, walked)) return false;
    out.insert(out.end(), walked.begin(), walked.end());
    return true;
}

}  // namespace solimbra
