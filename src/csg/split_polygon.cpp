#include "csg/split_polygon.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "csg/crossing_vertex_search.h"
#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

// The accelerated classifyPoint: relative band around the squared bound within which the
// straightforward computation decides, and the range of squared bounds in which the rounding of
// the squares is relative (no underflow, no overflow).
constexpr double cosineBand = 1e-9;
constexpr double smallestSquaredBound = 1e-280;
constexpr double largestSquaredBound = 1e280;

double dot(const Vec3d& p, const Vec3d& q) { return p.x * q.x + p.y * q.y + p.z * q.z; }

double length(const Vec3d& p) { return std::sqrt(dot(p, p)); }

double nonZeroLength(const Vec3d& p) {
    const double l = length(p);
    return l == 0.0 ? zeroLengthSubstitute : l;
}

// Counts of a polygon's corners by side.
struct SideCounts {
    std::size_t on = 0;
    std::size_t frontOrOn = 0;
    std::size_t backOrOn = 0;
};

SideCounts countSides(const TreeTriangle& node, const MeshPolygon& polygon, AlgorithmPaths paths) {
    SideCounts counts;
    for (const MeshVertex* corner : polygon.vertices) {
        const int side = classifyPoint(node, corner->position, paths);
        if (side == 0) ++counts.on;
        if (side >= 0) ++counts.frontOrOn;
        if (side <= 0) ++counts.backOrOn;
    }
    return counts;
}

PolygonSide sideFromCounts(const SideCounts& counts, std::size_t cornerCount) {
    if (counts.on == cornerCount) return PolygonSide::Coplanar;
    if (counts.frontOrOn == cornerCount) return PolygonSide::Front;
    if (counts.backOrOn == cornerCount) return PolygonSide::Back;
    return PolygonSide::Spanning;
}

// The vertex where the edge from `from` to `to` crosses the node's plane, computed in the direction
// of the walk. An existing vertex of the mesh within the crossing tolerance in position and texture
// coordinates is re-used (the first in list order, crossing_vertex_search.h), so that a neighbour
// cut along the same edge shares it; otherwise a new one is appended.
//
// A candidate must itself lie in the plane. The tolerance box is wider than the in-plane band close
// to the node's corner `a`, and a corner of the cut polygon just beyond the band would otherwise
// serve as the crossing of its own edge: the piece on the other side would receive a corner that is
// not on its side, span the plane at its leaf and be dropped, leaving a hole.
MeshVertex* crossingVertex(const TreeTriangle& node, const MeshVertex& from, const MeshVertex& to,
                           std::vector<MeshVertex*>& vertices, const CsgContext& context) {
    const Vec3d x = intersectEdge(node, from.position, to.position);
    const double r =
        length(subtract(x, from.position)) / length(subtract(to.position, from.position));
    const double u = from.u + (to.u - from.u) * r;
    const double v = from.v + (to.v - from.v) * r;
    if (MeshVertex* existing = findCrossingVertex(vertices, x, u, v, node, context)) {
        ++existing->refCount;
        return existing;
    }
    MeshVertex* created = newVertex();
    created->position = x;
    created->u = u;
    created->v = v;
    created->refCount = 1;
    created->index = static_cast<int32_t>(vertices.size());
    vertices.push_back(created);
    return created;
}

}  // namespace

int classifyPoint(const TreeTriangle& node, const Vec3d& p, AlgorithmPaths paths) {
    if (paths == AlgorithmPaths::Accelerated) {
        // The cosine's square from the unnormalised vectors, without roots or divisions. Both it
        // and the straightforward cosine lie within about 1e-15 of the exact value, so outside a
        // relative band of 1e-9 around the bound they agree; inside it, and wherever a length is
        // zero or a square leaves the range where its rounding is relative, the straightforward
        // computation decides.
        const Vec3d& n = node.normal;
        const Vec3d w = subtract(node.a, p);
        const double d = w.x * n.x + w.y * n.y + w.z * n.z;
        const double squaredBound = onPlaneCosine * onPlaneCosine * (w.x * w.x + w.y * w.y + w.z * w.z) *
                                    (n.x * n.x + n.y * n.y + n.z * n.z);
        const double squared = d * d;
        if (squaredBound > smallestSquaredBound && squaredBound < largestSquaredBound &&
            squared < largestSquaredBound) {
            if (squared > squaredBound * (1 + cosineBand)) return d < 0 ? +1 : -1;
            if (squared < squaredBound * (1 - cosineBand)) return 0;
        }
    }
    return classifyPointReference(node, p);
}

int classifyPointReference(const TreeTriangle& node, const Vec3d& p) {
    const Vec3d& n = node.normal;
    const Vec3d w = subtract(node.a, p);
    const double ln = nonZeroLength(n);
    const double lw = nonZeroLength(w);
    const double k = (w.x / lw) * (n.x / ln) + (w.y / lw) * (n.y / ln) + (w.z / lw) * (n.z / ln);
    if (k < -onPlaneCosine) return +1;
    if (k > onPlaneCosine) return -1;
    return 0;
}

std::optional<PolygonSide> clearSideByDistance(const TreeTriangle& node, const MeshPolygon& polygon,
                                               double clearance) {
    auto bounded = [](const Vec3d& p) {
        return std::fabs(p.x) <= clearSideMagnitude && std::fabs(p.y) <= clearSideMagnitude &&
               std::fabs(p.z) <= clearSideMagnitude;
    };
    if (polygon.vertices.empty() || !bounded(node.a)) return std::nullopt;
    bool front = false;
    bool back = false;
    for (const MeshVertex* corner : polygon.vertices) {
        const Vec3d& p = corner->position;
        if (!bounded(p)) return std::nullopt;  // also a position that is not finite
        const double d = planeDistance(node, p);
        if (d > clearance) {
            front = true;
        } else if (d < -clearance) {
            back = true;
        } else {
            return std::nullopt;
        }
    }
    if (front == back) return std::nullopt;
    return front ? PolygonSide::Front : PolygonSide::Back;
}

PolygonSide classifyPolygon(const TreeTriangle& node, const MeshPolygon& polygon,
                            AlgorithmPaths paths) {
    return sideFromCounts(countSides(node, polygon, paths), polygon.vertices.size());
}

Vec3d intersectEdge(const TreeTriangle& node, const Vec3d& start, const Vec3d& end) {
    const Vec3d edge = subtract(end, start);
    const double den = dot(edge, node.rawNormal);
    const double s = den == 0.0 ? 0.0 : dot(subtract(node.planePoint, start), node.rawNormal) / den;
    return add(start, scaled(edge, s));
}

PolygonSide splitPolygon(const MeshPolygon& polygon, const TreeTriangle& node,
                         MeshPolygon& frontPiece, MeshPolygon& backPiece,
                         std::vector<MeshVertex*>& vertices, const CsgContext& context) {
    const auto& corners = polygon.vertices;
    const std::size_t n = corners.size();
    const PolygonSide side = sideFromCounts(countSides(node, polygon, context.paths), n);
    if (side != PolygonSide::Spanning) return side;

    // Walk the edges from each corner to the next. A corner in the plane goes into both pieces; an
    // edge from one side to the other adds its crossing vertex to both, back piece first. Both
    // lists keep the polygon's rotational order; they grow with the polygon, however many corners.
    std::vector<MeshVertex*> front;
    std::vector<MeshVertex*> back;
    front.reserve(n + 1);
    back.reserve(n + 1);
    int current = classifyPoint(node, corners[0]->position, context.paths);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i + 1 == n ? 0 : i + 1;
        const int following = classifyPoint(node, corners[j]->position, context.paths);
        if (following == 0) {
            front.push_back(corners[j]);
            back.push_back(corners[j]);
        } else if (following != current && current != 0) {
            MeshVertex* crossing =
                crossingVertex(node, *corners[i], *corners[j], vertices, context);
            back.push_back(crossing);
            front.push_back(crossing);
        }
        if (following == +1) front.push_back(corners[j]);
        if (following == -1) back.push_back(corners[j]);
        current = following;
    }

    frontPiece.vertices = std::move(front);
    backPiece.vertices = std::move(back);
    setFaceNormal(frontPiece);
    setFaceNormal(backPiece);
    return PolygonSide::Spanning;
}

}  // namespace solimbra
