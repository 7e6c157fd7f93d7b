// The steps of one merge turn after the candidate search.
#include "cleanup/merge_turn.h"

#include <algorithm>
#include <cmath>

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

// The plane of Q's first three corners as liesInPlaneOf measures against it: the unit normal
// (a zero normal divided by kZeroNormalLength) and the first corner's position.
struct Plane {
    Vec3d unit;
    Vec3d q0;
};

Plane planeOf(const MeshPolygon& q) {
    const Vec3d n = faceNormal(q);
    double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length == 0.0) length = kZeroNormalLength;
    return {{n.x / length, n.y / length, n.z / length}, q.vertices.front()->position};
}

bool contains(const SharedEdgeList& edges, const MeshVertex* corner) {
    return std::any_of(edges.begin(), edges.end(), [corner](const SharedEdge& edge) {
        return edge.first == corner || edge.second == corner;
    });
}

bool normalsAgree(const Vec3d& a, const Vec3d& b) {
    return magnitude(a.x - b.x) < kNormalTolerance && magnitude(a.y - b.y) < kNormalTolerance &&
           magnitude(a.z - b.z) < kNormalTolerance;
}

}  // namespace

bool liesInPlaneOf(const MeshPolygon& q, const MeshPolygon& p) {
    if (p.vertices.empty()) return true;
    if (q.vertices.size() < 3) return false;
    const Plane plane = planeOf(q);
    for (const MeshVertex* corner : p.vertices) {
        const Vec3d offset = subtract(plane.q0, corner->position);
        const double s =
            plane.unit.x * offset.x + plane.unit.y * offset.y + plane.unit.z * offset.z;
        if (s < -kPlaneTolerance || s > kPlaneTolerance) return false;
    }
    return true;
}

bool liesInPlaneOf(const MeshPolygon& q, const CornerIndex& p) {
    if (p.size() == 0) return true;
    if (q.vertices.size() < 3) return false;
    if (p.finite()) {
        // Every corner x lies in the box lo ... hi, so each computed offset component
        // fl(q0 - x) lies between fl(q0 - hi) and fl(q0 - lo) (rounding is monotone), and
        // |fl(a b)| <= fl(|a| B), |fl(a + b)| <= fl(|a| + |b|) carry the bound through the
        // distance as liesInPlaneOf computes it, term by term in the same order.
        const Plane plane = planeOf(q);
        const Vec3d& q0 = plane.q0;
        const double bx = std::max(magnitude(q0.x - p.lo().x), magnitude(q0.x - p.hi().x));
        const double by = std::max(magnitude(q0.y - p.lo().y), magnitude(q0.y - p.hi().y));
        const double bz = std::max(magnitude(q0.z - p.lo().z), magnitude(q0.z - p.hi().z));
        const double bound = magnitude(plane.unit.x) * bx + magnitude(plane.unit.y) * by +
                             magnitude(plane.unit.z) * bz;
        if (bound <= kPlaneTolerance) return true;  // false for NaN: measured below
    }
    return liesInPlaneOf(q, p.polygon());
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

std::vector<MeshVertex*> sharedVertices(const CornerIndex& p, const MeshPolygon& q) {
    // Every position of every corner of Q in P, once per occurrence in Q, in P's order.
    std::vector<std::size_t> positions;
    positions.reserve(q.vertices.size());
    for (const MeshVertex* other : q.vertices) {
        for (std::size_t k = p.firstOf(other); k != CornerIndex::npos; k = p.nextOf(k))
            positions.push_back(k);
    }
    std::sort(positions.begin(), positions.end());
    std::vector<MeshVertex*> shared;
    shared.reserve(positions.size());
    for (const std::size_t k : positions) shared.push_back(p.polygon().vertices[k]);
    return shared;
}

bool facesAlike(const CornerIndex& p, const Vec3d& pNormal, const MeshPolygon& q) {
    return normalsAgree(pNormal, newellNormal(q)) && liesInPlaneOf(q, p);
}

bool acceptable(const CornerIndex& p, const MeshPolygon& q, const SharedEdgeList& edges) {
    if (edges.empty()) return false;
    const MeshVertex* d = edges.front().first;
    if (p.successorOf(d) == successorCorner(q, d)) return false;  // same direction
    if (!isSingleChain(edges)) return false;
    const CornerList touching = sharedVertices(p, q);
    if (touching.empty()) return false;
    return std::all_of(touching.begin(), touching.end(),
                       [&edges](const MeshVertex* corner) { return contains(edges, corner); });
}

bool facesAlike(const MeshPolygon& p, const Vec3d& pNormal, const MeshPolygon& q) {
    return normalsAgree(pNormal, newellNormal(q)) && liesInPlaneOf(q, p);
}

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

CornerList joinedLoop(const MeshPolygon& p, const MeshPolygon& q, const SharedEdgeList& edges) {
    CornerList out;
    if (!appendOpenBoundary(p, edges, out) || !appendOpenBoundary(q, edges, out)) return {};
    if (out.size() < 3) return {};
    return out;
}

void markCorners(const MeshPolygon& p) {
    for (MeshVertex* corner : p.vertices) corner->normal.y = kNormalMarker;
}

}  // namespace solimbra
