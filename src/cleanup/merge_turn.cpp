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

bool edgesMatch(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                const MeshVertex& d) {
    return (cornersMatch(a, c) && cornersMatch(b, d)) || (cornersMatch(a, d) && cornersMatch(b, c));
}

}  // namespace solimbra
