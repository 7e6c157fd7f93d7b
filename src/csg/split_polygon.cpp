#include "csg/split_polygon.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "csg/crossing_vertex_search.h"
#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

double dot(const Vec3d& p, const Vec3d& q) { return p.x * q.x + p.y * q.y + p.z * q.z; }

double length(const Vec3d& p) { return std::sqrt(dot(p, p)); }

// Counts of a polygon's corners by side.
struct SideCounts {
    std::size_t on = 0;
    std::size_t frontOrOn = 0;
    std::size_t backOrOn = 0;
};

SideCounts countSides(const TreeTriangle& node, const MeshPolygon& polygon) {
    SideCounts counts;
    for (const MeshVertex* corner : polygon.vertices) {
        const int side = classifyPoint(node, corner->position);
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
// of the walk. An existing vertex of the mesh that lies at the crossing, in the plane and on the
// edge, is re-used (the first in list order, crossing_vertex_search.h), so that a neighbour cut
// along the same edge, or whose corner lies there, shares it; otherwise a new one is appended.
MeshVertex* crossingVertex(const TreeTriangle& node, const MeshVertex& from, const MeshVertex& to,
                           std::vector<MeshVertex*>& vertices, const CsgContext& context) {
    const Vec3d x = intersectEdge(node, from.position, to.position);
    const double r =
        length(subtract(x, from.position)) / length(subtract(to.position, from.position));
    const double u = from.u + (to.u - from.u) * r;
    const double v = from.v + (to.v - from.v) * r;
    if (MeshVertex* existing =
            findCrossingVertex(vertices, {x, u, v, from.position, to.position}, node, context)) {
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

// Whether a corner in the plane may stand for the crossing of its edge to `other`, a corner beyond
// the plane on the other side of the corner's own distance from it: only where it could serve as
// that crossing, within crossingMatchTolerance of it as a re-used crossing vertex must be. An edge
// that runs nearly along the plane crosses it far from a corner that lies within the tolerance of
// the plane; cut through that corner, the polygon would gain or lose a sliver along the plane that
// the other solid's pieces, cut where the plane really is, do not share, and the result would open
// there.
bool standsForCrossing(const TreeTriangle& node, const MeshVertex& corner,
                       const MeshVertex& other) {
    return nearlyEqual(corner.position, intersectEdge(node, other.position, corner.position),
                       crossingMatchTolerance);
}

// The side of corner i of a spanning polygon for its cut: classifyPoint's, except for a corner in
// the plane that cannot stand for the crossing of an edge to a neighbour on the other side of it
// (standsForCrossing): that corner is taken to lie on its own side, so that the edge is cut where
// it crosses the plane.
int sideForCut(const TreeTriangle& node, const std::vector<MeshVertex*>& corners, std::size_t i) {
    const int side = classifyPoint(node, corners[i]->position);
    if (side != 0) return side;
    const double d = planeDistance(node, corners[i]->position);
    if (d == 0.0 || !std::isfinite(d)) return 0;
    const int own = d > 0.0 ? +1 : -1;
    const std::size_t n = corners.size();
    for (const std::size_t j : {i == 0 ? n - 1 : i - 1, i + 1 == n ? 0 : i + 1}) {
        if (classifyPoint(node, corners[j]->position) == -own &&
            !standsForCrossing(node, *corners[i], *corners[j]))
            return own;
    }
    return 0;
}

}  // namespace

PolygonSide classifyPolygon(const TreeTriangle& node, const MeshPolygon& polygon) {
    return sideFromCounts(countSides(node, polygon), polygon.vertices.size());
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
    const PolygonSide side = sideFromCounts(countSides(node, polygon), n);
    if (side != PolygonSide::Spanning) return side;

    // Walk the edges from each corner to the next. A corner in the plane (sideForCut) goes into
    // both pieces; an edge from one side to the other adds its crossing vertex to both, back piece
    // first. Both lists keep the polygon's rotational order; they grow with the polygon, however
    // many corners.
    std::vector<MeshVertex*> front;
    std::vector<MeshVertex*> back;
    front.reserve(n + 1);
    back.reserve(n + 1);
    int current = sideForCut(node, corners, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i + 1 == n ? 0 : i + 1;
        const int following = sideForCut(node, corners, j);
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
