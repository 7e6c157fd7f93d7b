/*
 * Measures how near two polygon meshes come to each other and whether one mesh is a closed
 * surface. The general-position test works by brute force: it compares the corners of each mesh
 * with the fan triangles of the other, then sides with sides, and stops at the first pair that is
 * too close. The two closure measures look at a single mesh, one matching directed sides exactly
 * and the other summing area vectors. Nothing is stored between calls and the meshes are only
 * read.
 */
#include "general_position.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace solimbra::fuzz {
namespace {

double dot3(const Vec3d& a, const Vec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3d sub3(const Vec3d& a, const Vec3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3d add3(const Vec3d& a, const Vec3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3d scale3(const Vec3d& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3d cross3(const Vec3d& a, const Vec3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length3(const Vec3d& a) { return std::sqrt(dot3(a, a)); }

// Closest point of triangle abc to p (the Voronoi-region method of Ericson's "Real-Time Collision
// Detection", 5.1.5).
Vec3d closestOnTriangle(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c) {
    const Vec3d ab = sub3(b, a), ac = sub3(c, a), ap = sub3(p, a);
    const double d1 = dot3(ab, ap), d2 = dot3(ac, ap);
    // The regions are tried in a fixed order, corners and edges before the interior, and each
    // later test relies on the earlier ones having failed.
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3d bp = sub3(p, b);
    const double d3 = dot3(ab, bp), d4 = dot3(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    // The quotient is the projection's fraction along ab. With a (0,0,0), b (4,0,0), c (0,4,0) and
    // p (1,-2,0), d1 is 4, d3 is -12 and vc is -128, so the fraction is 4/16 and the point is
    // (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return add3(a, scale3(ab, d1 / (d1 - d3)));
    const Vec3d cp = sub3(p, c);
    const double d5 = dot3(ab, cp), d6 = dot3(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return add3(a, scale3(ac, d2 / (d2 - d6)));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        return add3(b, scale3(sub3(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
    }
    // Only the interior is left: va, vb and vc are unnormalised barycentric weights, and a's
    // weight is implied by starting from a.
    const double denom = 1.0 / (va + vb + vc);
    return add3(a, add3(scale3(ab, vb * denom), scale3(ac, vc * denom)));
}

// Distance between segments p1q1 and p2q2 (Ericson 5.1.9), degenerate segments included.
double segmentDistance(const Vec3d& p1, const Vec3d& q1, const Vec3d& p2, const Vec3d& q2) {
    // Compared with squared lengths, so a segment counts as a point below a length of about
    // 1e-150.
    constexpr double kDegenerate = 1e-300;
    const Vec3d d1 = sub3(q1, p1), d2 = sub3(q2, p2), r = sub3(p1, p2);
    const double a = dot3(d1, d1), e = dot3(d2, d2), f = dot3(d2, r);
    double s = 0.0, t = 0.0;
    if (a <= kDegenerate && e <= kDegenerate) return length3(r);
    if (a <= kDegenerate) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = dot3(d1, r);
        if (e <= kDegenerate) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = dot3(d1, d2);
            const double denom = a * e - b * b;
            // Parallel segments have no unique closest pair, so s starts at 0 and the clamping of
            // t below corrects it.
            s = denom > 0.0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0.0) {
                t = 0.0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1.0) {
                t = 1.0;
                // Once t is clamped, the old s no longer fits and is solved again for that end.
                // For (0,0,0)-(2,0,0) against (5,0,0)-(3,0,0), t comes out as 2.5 and becomes 1, s
                // becomes 1.5 clamped to 1, and the distance is 1.
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return length3(sub3(add3(p1, scale3(d1, s)), add3(p2, scale3(d2, t))));
}

bool verticesClearOfFaces(const PolygonMesh& vertices, const PolygonMesh& faces, double gap) {
    for (const MeshPolygon* polygon : vertices.polygons) {
        for (const MeshVertex* vertex : polygon->vertices) {
            const Vec3d& p = vertex->position;
            for (const MeshPolygon* face : faces.polygons) {
                const auto& c = face->vertices;
                for (std::size_t i = 1; i + 1 < c.size(); ++i) {
                    const Vec3d q =
                        closestOnTriangle(p, c[0]->position, c[i]->position, c[i + 1]->position);
                    // Written as a negated comparison so that a NaN distance also counts as too
                    // close; a distance of exactly gap passes.
                    if (!(length3(sub3(p, q)) >= gap)) return false;
                }
            }
        }
    }
    return true;
}

bool edgesClearOfEdges(const PolygonMesh& a, const PolygonMesh& b, double gap) {
    for (const MeshPolygon* pa : a.polygons) {
        const auto& ca = pa->vertices;
        // The modulo adds the side from the last corner back to the first. Fan diagonals are not
        // sides and are not tested here.
        for (std::size_t i = 0; i < ca.size(); ++i) {
            const Vec3d& a0 = ca[i]->position;
            const Vec3d& a1 = ca[(i + 1) % ca.size()]->position;
            for (const MeshPolygon* pb : b.polygons) {
                const auto& cb = pb->vertices;
                for (std::size_t j = 0; j < cb.size(); ++j) {
                    const double d =
                        segmentDistance(a0, a1, cb[j]->position, cb[(j + 1) % cb.size()]->position);
                    if (!(d >= gap)) return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

bool inGeneralPosition(const PolygonMesh& a, const PolygonMesh& b, double gap) {
    // The vertex test is one-sided and has to run both ways; the edge test is symmetric, so once
    // is enough.
    return verticesClearOfFaces(a, b, gap) && verticesClearOfFaces(b, a, gap) &&
           edgesClearOfEdges(a, b, gap);
}

double vectorAreaLength(const PolygonMesh& mesh) {
    Vec3d sum{0.0, 0.0, 0.0};
    for (const MeshPolygon* polygon : mesh.polygons) {
        const auto& c = polygon->vertices;
        for (std::size_t i = 1; i + 1 < c.size(); ++i) {
            // Half the cross product is the triangle's area along its normal, so opposite faces
            // cancel: a unit cube sums to 0, and without its top to length 1.
            sum = add3(sum, scale3(cross3(sub3(c[i]->position, c[0]->position),
                                          sub3(c[i + 1]->position, c[0]->position)),
                                   0.5));
        }
    }
    return length3(sum);
}

bool isClosed(const PolygonMesh& mesh) {
    using Point = std::tuple<double, double, double>;
    auto key = [](const MeshVertex* v) {
        // Corners are matched by position because faces may hold separate vertices at one point.
        // Positions must not be NaN, which the map cannot order.
        return Point{v->position.x, v->position.y, v->position.z};
    };
    std::map<std::pair<Point, Point>, int> directed;
    for (const MeshPolygon* polygon : mesh.polygons) {
        const auto& c = polygon->vertices;
        for (std::size_t i = 0; i < c.size(); ++i)
            ++directed[{key(c[i]), key(c[(i + 1) % c.size()])}];
    }
    for (const auto& [edge, count] : directed) {
        // At a T-junction one face has the side A to C while its neighbours have C to B and B to
        // A, so no reverse is found and the mesh is not closed. An empty mesh is closed.
        const auto reverse = directed.find({edge.second, edge.first});
        if (count != 1 || reverse == directed.end() || reverse->second != 1) return false;
    }
    return true;
}

}  // namespace solimbra::fuzz
