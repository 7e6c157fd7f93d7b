// The test for inserting a vertex into an edge, and the point-segment distance it measures with.
#include "cleanup/vertex_on_edge.h"

#include <algorithm>
#include <cmath>

namespace solimbra {
namespace {

double length(const Vec3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
double dot(const Vec3d& a, const Vec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double largestMagnitude(const Vec3d& p) {
    return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
}

bool isCorner(const std::vector<MeshVertex*>& corners, const MeshVertex* vertex) {
    return std::find(corners.begin(), corners.end(), vertex) != corners.end();
}

}  // namespace

double onEdgeDistance(const Vec3d& a, const Vec3d& b) {
    return kOnEdgeTolerance * std::max(largestMagnitude(a), largestMagnitude(b));
}

double pointSegmentDistance(const Vec3d& p, const Vec3d& a, const Vec3d& b) {
    const Vec3d d = subtract(b, a);
    const double squaredLength = dot(d, d);
    if (squaredLength == 0.0) return length(subtract(p, a));
    const double t = dot(subtract(p, a), d) / squaredLength;
    if (!(t >= 0.0)) return length(subtract(p, a));  // also for a parameter that is not a number
    if (t > 1.0) return length(subtract(p, b));
    return length(subtract(p, add(a, scaled(d, t))));
}

bool mayInsertIntoEdge(const MeshVertex* v, const std::vector<MeshVertex*>& corners,
                       const std::vector<MeshVertex*>& rebuilt, const MeshVertex* cur,
                       const MeshVertex* next) {
    if (v == cur || v == next) return false;
    if (nearlyEqual(v->position, cur->position, kCoincidenceTolerance)) return false;
    if (nearlyEqual(v->position, next->position, kCoincidenceTolerance)) return false;
    const double distance = pointSegmentDistance(v->position, cur->position, next->position);
    const double tolerance = onEdgeDistance(cur->position, next->position);
    if (!std::isfinite(tolerance) || !(distance <= tolerance)) return false;
    // A corner already: inserting it again would make the polygon pass through it twice.
    return !isCorner(corners, v) && !isCorner(rebuilt, v);
}

}  // namespace solimbra
