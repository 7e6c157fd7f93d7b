// Polygon merging, one pass, as the plain algorithm runs it.
//
// The mesh's own polygon list serves as the queue (`workList`): the polygon at its front is tried
// against the polygons behind it, by comparing each of its edges with every edge of every one of
// them. A copy made at the start (`resultList`) collects the survivors and the joined polygons.
// Every turn removes one entry from the queue in all (a join adds the joined polygon but removes
// both partners), so the pass takes exactly as many turns as the mesh had polygons.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "cleanup/merge_turn.h"
#include "cleanup/polygon_merging.h"
#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

void removeFirst(PolygonList& list, const MeshPolygon* polygon) {
    const auto at = std::find(list.begin(), list.end(), polygon);
    if (at != list.end()) list.erase(at);
}

// The polygons behind P in the queue with an edge matching one of P's, once per matching pair of
// edges, in P's edge order. P is never its own candidate, not even when the list holds it twice.
PolygonList findCandidates(const PolygonList& workList) {
    PolygonList candidates;
    const MeshPolygon& p = *workList.front();
    const auto& pc = p.vertices;
    for (std::size_t i = 0; i < pc.size(); ++i) {
        const MeshVertex& a = *pc[i];
        const MeshVertex& b = *pc[(i + 1) % pc.size()];
        for (std::size_t position = 1; position < workList.size(); ++position) {
            MeshPolygon* q = workList[position];
            if (q == &p) continue;
            const auto& qc = q->vertices;
            for (std::size_t j = 0; j < qc.size(); ++j) {
                if (edgesMatch(a, b, *qc[j], *qc[(j + 1) % qc.size()])) candidates.push_back(q);
            }
        }
    }
    return candidates;
}

// Drops the candidates that do not face alike.
void keepCoplanarCandidates(const MeshPolygon& p, PolygonList& candidates) {
    std::size_t i = 0;
    while (i < candidates.size()) {
        if (facesAlike(p, newellNormal(p), *candidates[i])) {
            ++i;
        } else {
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// The first acceptable candidate, with the edges it shares with P; null when there is none.
MeshPolygon* firstAcceptable(const MeshPolygon& p, const PolygonList& candidates,
                             SharedEdgeList& edges) {
    for (MeshPolygon* q : candidates) {
        edges = sharedEdges(p, *q);
        if (acceptable(p, *q, edges)) return q;
    }
    return nullptr;
}

// The choice: drops the candidates that do not face alike, then takes the first remaining one that
// is acceptable; nothing when there is none or the loop cannot be walked.
MergeJoin chooseJoin(const MeshPolygon& p, PolygonList& candidates) {
    keepCoplanarCandidates(p, candidates);
    SharedEdgeList edges;
    MeshPolygon* q = firstAcceptable(p, candidates, edges);
    if (!q) return {};
    CornerList loop = joinedLoop(p, *q, edges);
    if (loop.empty()) return {};
    return {q, std::move(loop)};
}

// Replaces P and Q by the joined polygon: it is tried right after P, and it takes their place
// among the results.
void join(PolygonList& workList, PolygonList& resultList, MeshPolygon* p, MergeJoin joined) {
    MeshPolygon* r = newPolygon();
    r->vertices = std::move(joined.loop);
    workList.insert(workList.begin() + 1, r);
    removeFirst(resultList, p);
    removeFirst(resultList, joined.partner);
    resultList.push_back(r);
    removeFirst(workList, joined.partner);
}

}  // namespace

int mergePolygonsReference(PolygonMesh& mesh) {
    PolygonList resultList = mesh.polygons;
    PolygonList& workList = mesh.polygons;
    while (!workList.empty()) {
        MeshPolygon* p = workList.front();
        // 1. Mark the polygon as tried.
        markCorners(*p);
        // 2. Neighbours by matching edge ends.
        PolygonList candidates = findCandidates(workList);
        // 3. The first neighbour in P's plane, facing its way, joined along one open chain.
        MergeJoin joined = chooseJoin(*p, candidates);
        if (joined.partner) join(workList, resultList, p, std::move(joined));
        // 4. P has been tried.
        workList.erase(workList.begin());
    }
    mesh.polygons = std::move(resultList);
    return 0;
}

}  // namespace solimbra
