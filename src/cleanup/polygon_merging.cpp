// Polygon merging, one pass over the mesh.
//
// The mesh's own polygon list serves as the queue (`workList`): the polygon at its front is tried
// against the polygons behind it. A copy made at the start (`resultList`) collects the survivors
// and the joined polygons. Every turn removes one entry from the queue in all (a join adds the
// joined polygon but removes both partners), so the pass takes exactly as many turns as the mesh
// had polygons.
#include "cleanup/polygon_merging.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "cleanup/shared_edge_chains.h"
#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

// Two unit normals agree when each component differs by strictly less than 0.1: the candidates
// of a join must face the same way.
constexpr double kNormalTolerance = 0.1;
// A corner lies in a plane when its signed distance is within 0.01, both bounds included.
constexpr double kPlaneTolerance = 0.01;
// Length put in for a zero face normal before dividing by it: 1e-6 in single precision.
constexpr double kZeroNormalLength = static_cast<double>(1e-6f);
static_assert(kZeroNormalLength == 9.999999974752427e-07);
// Written to the y component of the vertex normal of every corner of a polygon that is tried.
constexpr double kNormalMarker = -1.0;

double magnitude(double value) { return value < 0.0 ? -value : value; }

using PolygonList = std::vector<MeshPolygon*>;
using CornerList = std::vector<MeshVertex*>;

void removeFirst(PolygonList& list, const MeshPolygon* polygon) {
    const auto at = std::find(list.begin(), list.end(), polygon);
    if (at != list.end()) list.erase(at);
}

bool contains(const SharedEdgeList& edges, const MeshVertex* corner) {
    return std::any_of(edges.begin(), edges.end(), [corner](const SharedEdge& edge) {
        return edge.first == corner || edge.second == corner;
    });
}

// Marks the polygon as tried on its corners' vertex normals.
void markCorners(const MeshPolygon& p) {
    for (MeshVertex* corner : p.vertices) corner->normal.y = kNormalMarker;
}

// True when an edge of P and an edge of Q have matching ends, in either direction.
bool edgesMatch(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                const MeshVertex& d) {
    return (cornersMatch(a, c) && cornersMatch(b, d)) || (cornersMatch(a, d) && cornersMatch(b, c));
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

bool normalsAgree(const Vec3d& a, const Vec3d& b) {
    return magnitude(a.x - b.x) < kNormalTolerance && magnitude(a.y - b.y) < kNormalTolerance &&
           magnitude(a.z - b.z) < kNormalTolerance;
}

// Drops the candidates that face another way than P or that P does not lie in the plane of.
void keepCoplanarCandidates(const MeshPolygon& p, PolygonList& candidates) {
    std::size_t i = 0;
    while (i < candidates.size()) {
        const MeshPolygon& q = *candidates[i];
        if (normalsAgree(newellNormal(p), newellNormal(q)) && liesInPlaneOf(q, p)) {
            ++i;
        } else {
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Q is accepted when P and Q run along their shared edges in opposite directions, the shared edges
// form one open chain, and the two polygons touch nowhere else.
bool acceptable(const MeshPolygon& p, const MeshPolygon& q, const SharedEdgeList& edges) {
    if (edges.empty()) return false;
    const MeshVertex* d = edges.front().first;
    if (successorCorner(p, d) == successorCorner(q, d)) return false;  // same direction
    if (!isSingleChain(edges)) return false;
    const CornerList touching = sharedVertices(p, q);
    if (touching.empty()) return false;
    return std::all_of(touching.begin(), touching.end(),
                       [&edges](const MeshVertex* corner) { return contains(edges, corner); });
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

// The corner loop of P and Q joined along their chain; empty when the two boundaries cannot be
// walked (see appendOpenBoundary) or the loop would have fewer than three corners.
CornerList joinedLoop(const MeshPolygon& p, const MeshPolygon& q, const SharedEdgeList& edges) {
    CornerList out;
    if (!appendOpenBoundary(p, edges, out) || !appendOpenBoundary(q, edges, out)) return {};
    if (out.size() < 3) return {};
    return out;
}

// Replaces P and Q by the joined polygon: it is tried right after P, and it takes their place
// among the results.
void join(PolygonList& workList, PolygonList& resultList, MeshPolygon* p, MeshPolygon* q,
          CornerList loop) {
    MeshPolygon* joined = newPolygon();
    joined->vertices = std::move(loop);
    workList.insert(workList.begin() + 1, joined);
    removeFirst(resultList, p);
    removeFirst(resultList, q);
    resultList.push_back(joined);
    removeFirst(workList, q);
}

}  // namespace

int mergePolygons(PolygonMesh& mesh) {
    PolygonList resultList = mesh.polygons;
    PolygonList& workList = mesh.polygons;
    while (!workList.empty()) {
        MeshPolygon* p = workList.front();
        // 1. Mark the polygon as tried.
        markCorners(*p);
        // 2. Neighbours by matching edge ends, then only those in P's plane and facing.
        PolygonList candidates = findCandidates(workList);
        keepCoplanarCandidates(*p, candidates);
        // 3. The first neighbour joined along one open chain, if any.
        SharedEdgeList edges;
        if (MeshPolygon* q = firstAcceptable(*p, candidates, edges)) {
            CornerList loop = joinedLoop(*p, *q, edges);
            if (!loop.empty()) join(workList, resultList, p, q, std::move(loop));
        }
        // 4. P has been tried.
        workList.erase(workList.begin());
    }
    mesh.polygons = std::move(resultList);
    return 0;
}

bool liesInPlaneOf(const MeshPolygon& q, const MeshPolygon& p) {
    if (p.vertices.empty()) return true;
    if (q.vertices.size() < 3) return false;
    const Vec3d n = faceNormal(q);
    double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length == 0.0) length = kZeroNormalLength;
    const Vec3d unit{n.x / length, n.y / length, n.z / length};
    const Vec3d& q0 = q.vertices.front()->position;
    for (const MeshVertex* corner : p.vertices) {
        const Vec3d offset = subtract(q0, corner->position);
        const double s = unit.x * offset.x + unit.y * offset.y + unit.z * offset.z;
        if (s < -kPlaneTolerance || s > kPlaneTolerance) return false;
    }
    return true;
}

std::vector<MeshVertex*> sharedVertices(const MeshPolygon& p, const MeshPolygon& q) {
    std::vector<MeshVertex*> shared;
    for (MeshVertex* corner : p.vertices) {
        for (const MeshVertex* other : q.vertices) {
            if (corner == other) shared.push_back(corner);
        }
    }
    return shared;
}

}  // namespace solimbra
