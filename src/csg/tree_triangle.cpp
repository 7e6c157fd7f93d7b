#include "csg/tree_triangle.h"

#include <cmath>

namespace solimbra {
namespace {

double dot(const Vec3d& p, const Vec3d& q) { return p.x * q.x + p.y * q.y + p.z * q.z; }

int next(int k) { return k == 2 ? 0 : k + 1; }
int previous(int k) { return k == 0 ? 2 : k - 1; }

// Where the edge from `from` to `to` meets the cutter's plane, from the distance `dFrom` of its
// start. Both ends of a cut edge compute it from the same start, so they get the very same point.
Vec3d cutPoint(const TreeTriangle& cutter, const Vec3d& from, const Vec3d& to, double dFrom) {
    const Vec3d edge = subtract(to, from);
    return subtract(from, scaled(edge, dFrom / dot(cutter.normal, edge)));
}

// The point where the fans of splitTriangle cross from one side to the other on the edge from
// corner `from` to corner `to`. A corner lying in the plane (within t) is its own cut point: the
// line through it and its neighbour may run almost parallel to the plane, and its intersection
// with the plane would lie far beyond the triangle.
Vec3d fanCut(const TreeTriangle& cutter, const Vec3d corner[3], const double d[3], int from, int to,
             double t) {
    if (std::fabs(d[from]) <= t) return corner[from];
    if (std::fabs(d[to]) <= t) return corner[to];
    return cutPoint(cutter, corner[from], corner[to], d[from]);
}

}  // namespace

void computeTrianglePlane(TreeTriangle& triangle) {
    const Vec3d n = cross(subtract(triangle.b, triangle.a), subtract(triangle.c, triangle.a));
    const float lengthSquared = static_cast<float>(n.x * n.x + n.y * n.y + n.z * n.z);
    const float length = static_cast<float>(std::sqrt(static_cast<double>(lengthSquared)));
    triangle.normal = scaled(n, 1.0 / static_cast<double>(length));
    triangle.offset = -dot(triangle.normal, triangle.a);
}

TreeTriangle makeTreeTriangle(const Vec3d& a, const Vec3d& b, const Vec3d& c) {
    TreeTriangle triangle;
    triangle.a = a;
    triangle.b = b;
    triangle.c = c;
    computeTrianglePlane(triangle);
    triangle.planePoint = a;
    triangle.rawNormal = cross(subtract(b, a), subtract(c, a));
    return triangle;
}

namespace {

// A piece of `whole` with the corners (a, b, c): it lies in whole's plane, and keeps that plane
// rather than one computed from its own corners, which the cut points have rounded.
TreeTriangle pieceOf(const TreeTriangle& whole, const Vec3d& a, const Vec3d& b, const Vec3d& c) {
    TreeTriangle piece = whole;
    piece.a = a;
    piece.b = b;
    piece.c = c;
    return piece;
}

}  // namespace

BuildSide classifyTriangle(const TreeTriangle& plane, const TreeTriangle& triangle, double t) {
    int front = 0;
    int back = 0;
    for (const Vec3d* corner : {&triangle.a, &triangle.b, &triangle.c}) {
        const double d = planeDistance(plane, *corner);
        if (d > t) ++front;
        if (d < -t) ++back;
    }
    if (back == 0) return BuildSide::Front;
    if (front == 0) return BuildSide::Back;
    return BuildSide::Spanning;
}

bool isTrustworthyPlane(const TreeTriangle& triangle) {
    const Vec3d& a = triangle.a;
    const Vec3d& b = triangle.b;
    const Vec3d& c = triangle.c;
    if (!isFinite(a) || !isFinite(b) || !isFinite(c)) return false;
    // The smallest altitude is twice the area over the longest edge: |n| / longest. Compared
    // squared, so that no root is taken; a NaN fails the comparison.
    const Vec3d ab = subtract(b, a), bc = subtract(c, b), ca = subtract(a, c);
    double longestSquared = dot(ab, ab);
    if (dot(bc, bc) > longestSquared) longestSquared = dot(bc, bc);
    if (dot(ca, ca) > longestSquared) longestSquared = dot(ca, ca);
    const Vec3d n = cross(ab, subtract(c, a));
    if (!(dot(n, n) > treeTolerance * treeTolerance * longestSquared)) return false;
    // The single-precision length overflows for triangles of astronomic area, leaving no normal.
    const Vec3d& normal = triangle.normal;
    return isFinite(normal) && std::isfinite(triangle.offset) && dot(normal, normal) > 0.5;
}

TriangleSplit splitTriangle(const TreeTriangle& triangle, const TreeTriangle& cutter, double t) {
    const Vec3d corner[3] = {triangle.a, triangle.b, triangle.c};
    double d[3];
    for (int k = 0; k < 3; ++k) d[k] = planeDistance(cutter, corner[k]);

    TriangleSplit split;
    // Entry: the first corner in front whose predecessor is not; the anchor is the cut of the
    // edge that leads into it.
    int entry = 0;
    while (entry < 3 && !(d[entry] > t && d[previous(entry)] <= t)) ++entry;
    if (entry == 3) return split;  // no corner in front: not a spanning triangle
    const int before = previous(entry);
    const Vec3d anchor = fanCut(cutter, corner, d, before, entry, t);

    // Front fan from the anchor, until the edge that leaves the front side; its cut point
    // becomes the back fan's anchor.
    Vec3d backAnchor;
    int stop = entry;
    for (int k = entry;; k = next(k)) {
        const int j = next(k);
        if (d[j] > t) {
            split.pieces[split.frontCount++] = pieceOf(triangle, anchor, corner[k], corner[j]);
            continue;
        }
        backAnchor = fanCut(cutter, corner, d, k, j, t);
        split.pieces[split.frontCount++] = pieceOf(triangle, anchor, corner[k], backAnchor);
        stop = j;
        break;
    }

    // A corner lying in the plane (the fan stopped there, so it is not in front) ends the front
    // piece already; the back fan starts after it. The test is made in double: rounding the
    // distance to single precision first would also pass a corner up to half a single-precision
    // step beyond -t, which is behind, and the back fan would then skip it.
    if (d[stop] >= -t) stop = next(stop);

    // Back fan from the second anchor, until the edge that leaves the back side.
    for (int k = stop;; k = next(k)) {
        const int j = next(k);
        TreeTriangle& piece = split.pieces[split.frontCount + split.backCount++];
        if (d[j] < -t) {
            piece = pieceOf(triangle, backAnchor, corner[k], corner[j]);
            continue;
        }
        piece = pieceOf(triangle, backAnchor, corner[k], fanCut(cutter, corner, d, k, j, t));
        break;
    }
    return split;
}

}  // namespace solimbra
