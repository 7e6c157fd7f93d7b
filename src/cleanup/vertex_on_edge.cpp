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

// A vertex is an edge's end when it is within the coincidence tolerance of it on every axis, or,
// where the coordinates are so large that the on-edge distance exceeds that, within the on-edge
// distance: so a vertex near the line beyond an end, measured to that end, is always the end.
// (Below the coincidence tolerance the second test adds nothing: a point that near is within the
// tolerance on every axis.)
bool isCoincident(const Vec3d& p, const Vec3d& end, double onEdge) {
    if (nearlyEqual(p, end, kCoincidenceTolerance)) return true;
    return onEdge >= kCoincidenceTolerance && length(subtract(p, end)) <= onEdge;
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
    const double tolerance = onEdgeDistance(cur->position, next->position);
    if (!std::isfinite(tolerance)) return false;
    if (isCoincident(v->position, cur->position, tolerance)) return false;
    if (isCoincident(v->position, next->position, tolerance)) return false;
    const double distance = pointSegmentDistance(v->position, cur->position, next->position);
    if (!(distance <= tolerance)) return false;
    // A corner already: inserting it again would make the polygon pass through it twice.
    return !isCorner(corners, v) && !isCorner(rebuilt, v);
}

}  // namespace solimbra
