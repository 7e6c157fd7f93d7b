#include "mesh/conforming_mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <unordered_map>

#include "mesh/mesh_places.h"
#include "mesh/vec3d.h"

namespace solimbra {
namespace {

double dot(const Vec3d& a, const Vec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3d widen(const Vec3f& p) { return {p.x, p.y, p.z}; }

bool inRange(const TriangleCorners& triangle, std::size_t count) {
    return triangle[0] < count && triangle[1] < count && triangle[2] < count;
}

// --- Positions and places -----------------------------------------------------------------------

// The distinct positions of the input, numbered in order of first use.
struct Positions {
    std::vector<Vec3f> exact;        // as the first vertex there holds it
    std::vector<Vec3d> point;        // the same, widened
    std::vector<uint32_t> ofVertex;  // input vertex -> its position number
};

struct KeyHash {
    std::size_t operator()(const std::array<uint32_t, 3>& key) const {
        uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a over the three words
        for (const uint32_t word : key) hash = (hash ^ word) * 0x100000001b3ull;
        return static_cast<std::size_t>(hash);
    }
};

Positions distinctPositions(std::span<const Vec3f> positions,
                            std::span<const TriangleCorners> triangles) {
    std::unordered_map<std::array<uint32_t, 3>, uint32_t, KeyHash> numbers;
    Positions distinct;
    distinct.ofVertex.assign(positions.size(), UINT32_MAX);
    for (const TriangleCorners& triangle : triangles) {
        if (!inRange(triangle, positions.size())) continue;
        for (const uint32_t vertex : triangle) {
            if (distinct.ofVertex[vertex] != UINT32_MAX) continue;
            const Vec3f& p = positions[vertex];
            // Adding +0 turns -0 into +0: both are the same position.
            const std::array<uint32_t, 3> key = {std::bit_cast<uint32_t>(p.x + 0.0f),
                                                 std::bit_cast<uint32_t>(p.y + 0.0f),
                                                 std::bit_cast<uint32_t>(p.z + 0.0f)};
            const auto [it, added] =
                numbers.emplace(key, static_cast<uint32_t>(distinct.point.size()));
            if (added) {
                distinct.exact.push_back(p);
                distinct.point.push_back(widen(p));
            }
            distinct.ofVertex[vertex] = it->second;
        }
    }
    return distinct;
}

// The place of every position: positions at the ends of unpaired edges that lie within the
// tolerance of each other are one place, numbered by its first position; every other position is
// a place of its own. Only where edges fail to pair is a rounding apart taken to be the same cut:
// elsewhere (a solid flattened to less than the tolerance) the faces keep their own vertices.
std::vector<uint32_t> placesOf(const Positions& distinct,
                               const std::vector<std::pair<uint32_t, uint32_t>>& unpaired,
                               double tolerance) {
    std::vector<uint32_t> ends;
    for (const auto& [low, high] : unpaired) {
        ends.push_back(low);
        ends.push_back(high);
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    std::vector<Vec3d> endPoints;
    endPoints.reserve(ends.size());
    for (const uint32_t end : ends) endPoints.push_back(distinct.point[end]);
    const std::vector<uint32_t> endPlaces = placeNumbers(endPoints, tolerance);

    std::vector<uint32_t> place(distinct.point.size());
    for (uint32_t i = 0; i < place.size(); ++i) place[i] = i;
    for (std::size_t i = 0; i < ends.size(); ++i) place[ends[i]] = ends[endPlaces[i]];
    return place;
}

// Distance from p to the line through a and b (a != b).
double distanceFromLine(const Vec3d& p, const Vec3d& a, const Vec3d& b) {
    const Vec3d d = subtract(b, a);
    const Vec3d c = cross(d, subtract(p, a));
    return std::sqrt(dot(c, c) / dot(d, d));
}

bool repeatsCorner(const std::array<uint32_t, 3>& t) {
    return t[0] == t[1] || t[1] == t[2] || t[2] == t[0];
}

// A triangle whose corners lie within the tolerance of one line.
bool withoutArea(const std::vector<Vec3d>& point, const std::array<uint32_t, 3>& t,
                 double tolerance) {
    if (repeatsCorner(t)) return true;
    const Vec3d& pa = point[t[0]];
    const Vec3d& pb = point[t[1]];
    const Vec3d& pc = point[t[2]];
    // The corner opposite the longest edge is the one that can lie on it.
    const Vec3d ab = subtract(pb, pa), bc = subtract(pc, pb), ca = subtract(pa, pc);
    const double lab = dot(ab, ab), lbc = dot(bc, bc), lca = dot(ca, ca);
    if (lab >= lbc && lab >= lca) return distanceFromLine(pc, pa, pb) <= tolerance;
    if (lbc >= lca) return distanceFromLine(pa, pb, pc) <= tolerance;
    return distanceFromLine(pb, pc, pa) <= tolerance;
}

// --- Edges that do not pair off, and the positions lying on them --------------------------------

uint64_t edgeKey(uint32_t low, uint32_t high) { return (uint64_t{low} << 32) | high; }

// The edges (as lower, higher position number) used a different number of times each way.
std::vector<std::pair<uint32_t, uint32_t>> unpairedEdges(
    const std::vector<std::array<uint32_t, 3>>& triangles) {
    std::vector<std::tuple<uint32_t, uint32_t, bool>> edges;  // lower, higher, runs from lower
    edges.reserve(triangles.size() * 3);
    for (const auto& triangle : triangles) {
        for (int k = 0; k < 3; ++k) {
            const uint32_t from = triangle[k];
            const uint32_t to = triangle[(k + 1) % 3];
            edges.emplace_back(std::min(from, to), std::max(from, to), from < to);
        }
    }
    std::sort(edges.begin(), edges.end());
    std::vector<std::pair<uint32_t, uint32_t>> unpaired;
    for (std::size_t i = 0; i < edges.size();) {
        const auto [low, high, ignored] = edges[i];
        long long balance = 0;
        for (; i < edges.size() && std::get<0>(edges[i]) == low && std::get<1>(edges[i]) == high;
             ++i) {
            balance += std::get<2>(edges[i]) ? 1 : -1;
        }
        if (balance != 0) unpaired.emplace_back(low, high);
    }
    return unpaired;
}

// For every unpaired edge, the places lying strictly inside it, as (t from its lower end, place),
// in order along it.
std::unordered_map<uint64_t, std::vector<std::pair<double, uint32_t>>> placesOnEdges(
    const std::vector<Vec3d>& point, const std::vector<uint32_t>& place,
    const std::vector<std::pair<uint32_t, uint32_t>>& edges, double tolerance) {
    const PlacesAlongX index(point, place);
    std::unordered_map<uint64_t, std::vector<std::pair<double, uint32_t>>> found;
    std::vector<std::pair<double, uint32_t>> along;
    for (const auto& [low, high] : edges) {
        along.clear();
        index.onSegment(low, high, tolerance, along);
        if (!along.empty()) found.emplace(edgeKey(low, high), along);
    }
    return found;
}

// Clears `keep` for the kept triangles without area that have an unpaired edge.
void dropSliversAlongUnpairedEdges(const std::vector<Vec3d>& point,
                                   const std::vector<std::array<uint32_t, 3>>& triangles,
                                   std::vector<uint8_t>& keep, double tolerance) {
    std::vector<std::array<uint32_t, 3>> kept;
    for (std::size_t k = 0; k < triangles.size(); ++k) {
        if (keep[k]) kept.push_back(triangles[k]);
    }
    std::unordered_map<uint64_t, bool> unpaired;
    for (const auto& [low, high] : unpairedEdges(kept)) unpaired.emplace(edgeKey(low, high), true);
    for (std::size_t k = 0; k < triangles.size(); ++k) {
        if (!keep[k] || !withoutArea(point, triangles[k], tolerance)) continue;
        for (int side = 0; side < 3; ++side) {
            const uint32_t a = triangles[k][side];
            const uint32_t b = triangles[k][(side + 1) % 3];
            if (unpaired.count(edgeKey(std::min(a, b), std::max(a, b))) != 0) keep[k] = 0;
        }
    }
}

// --- Triangulating a split triangle -------------------------------------------------------------

// A split triangle as a polygon: its corners and the positions on its sides, in corner order.
struct Outline {
    std::vector<ConformingCorner> corners;
    std::vector<Vec3d> points;
};

// Takes out of the outline every spike that goes to a point and straight back: a corner whose two
// neighbours are the same place (a place lying on both sides of one corner, a rounding or two from
// it, where the neighbours end). The spike's two edges cancel and it covers no area; the rest is
// the polygon to triangulate.
void removeSpikes(Outline& outline) {
    bool removed = true;
    while (removed && outline.corners.size() > 3) {
        removed = false;
        const std::size_t n = outline.corners.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t before = (i + n - 1) % n;
            const std::size_t after = (i + 1) % n;
            if (outline.corners[before].position != outline.corners[after].position) continue;
            // Remove the tip and the second visit of the place, later index first.
            for (const std::size_t gone : {std::max(i, after), std::min(i, after)}) {
                outline.corners.erase(outline.corners.begin() + static_cast<std::ptrdiff_t>(gone));
                outline.points.erase(outline.points.begin() + static_cast<std::ptrdiff_t>(gone));
            }
            removed = true;
            break;
        }
    }
}

// Ear clipping of a convex polygon whose sides may hold points in line with their neighbours.
// A corner turns when it bends the polygon's way by more than the tolerance off the line through
// its neighbours (a place on a side lies on that line). Ears are cut at turning corners, and only
// where what remains still has three turning corners, so that no triangle without area is made;
// among them the best-shaped ear goes first. Where none qualifies, a corner that bends the right
// way but lies within the tolerance of its neighbours' line is cut: a place on a side a little more
// than the tolerance from a corner leaves no other triangulation, and the thin triangle still has
// area. Last, where places near a corner lie a little off its sides so that the outline zigzags by
// about the tolerance, the rest is fanned from the corner whose fan is best: the surface stays
// closed, changed by less than the tolerance, though a sliver of the fan may face the other way.
class EarClipper {
public:
    EarClipper(const Outline& outline, const Vec3d& normal, double tolerance)
        : outline_(outline), normal_(normal), tolerance_(tolerance) {
        for (std::size_t i = 0; i < outline.points.size(); ++i) left_.push_back(i);
    }

    // Appends the triangles that cover the outline to `out`.
    void clip(std::vector<std::array<ConformingCorner, 3>>& out) {
        while (left_.size() > 3) {
            std::size_t best = bestEar(Corners::Turning);
            if (best == kNone) best = bestEar(Corners::Bending);
            if (best == kNone) {
                fanFromBestApex(out);
                return;
            }
            out.push_back(earAt(best));
            left_.erase(left_.begin() + static_cast<std::ptrdiff_t>(best));
        }
        out.push_back(
            {outline_.corners[left_[0]], outline_.corners[left_[1]], outline_.corners[left_[2]]});
    }

private:
    static constexpr std::size_t kNone = SIZE_MAX;

    const Vec3d& point(std::size_t slot) const { return outline_.points[left_[slot]]; }
    std::size_t before(std::size_t slot) const { return (slot + left_.size() - 1) % left_.size(); }
    std::size_t after(std::size_t slot) const { return (slot + 1) % left_.size(); }

    // The corner at v, between u and w, bends the polygon's way.
    bool bends(const Vec3d& u, const Vec3d& v, const Vec3d& w) const {
        return dot(cross(subtract(v, u), subtract(w, v)), normal_) > 0.0;
    }
    // ... by more than the tolerance off the line through u and w (a place on a side lies on it).
    bool turns(const Vec3d& u, const Vec3d& v, const Vec3d& w) const {
        return bends(u, v, w) && distanceFromLine(v, u, w) > tolerance_;
    }
    bool turnsAt(std::size_t slot) const {
        return turns(point(before(slot)), point(slot), point(after(slot)));
    }
    std::size_t countTurning() const {
        std::size_t count = 0;
        for (std::size_t slot = 0; slot < left_.size(); ++slot) count += turnsAt(slot) ? 1 : 0;
        return count;
    }

    std::array<ConformingCorner, 3> earAt(std::size_t slot) const {
        return {outline_.corners[left_[before(slot)]], outline_.corners[left_[slot]],
                outline_.corners[left_[after(slot)]]};
    }

    // Twice the ear's area over its longest side squared: larger is better shaped.
    double shape(std::size_t slot) const {
        const Vec3d& u = point(before(slot));
        const Vec3d& v = point(slot);
        const Vec3d& w = point(after(slot));
        const Vec3d n = cross(subtract(v, u), subtract(w, u));
        const Vec3d uv = subtract(v, u), vw = subtract(w, v), wu = subtract(u, w);
        const double longest = std::max({dot(uv, uv), dot(vw, vw), dot(wu, wu)});
        return std::sqrt(dot(n, n)) / longest;
    }

    // Which ears qualify: at a turning corner, or at a bending one; both leaving three turning
    // corners.
    enum class Corners { Turning, Bending };

    // The fan from the corner whose fan's smallest triangle is largest (signed, the polygon's way
    // positive), appended to `out`.
    void fanFromBestApex(std::vector<std::array<ConformingCorner, 3>>& out) const {
        const std::size_t n = left_.size();
        std::size_t best = kNone;
        double bestSmallest = 0.0;
        for (std::size_t apex = 0; apex < n; ++apex) {
            double smallest = 1e300;
            for (std::size_t k = 1; k + 1 < n; ++k) {
                const Vec3d& a = point(apex);
                const Vec3d& b = point((apex + k) % n);
                const Vec3d& c = point((apex + k + 1) % n);
                smallest = std::min(smallest, dot(cross(subtract(b, a), subtract(c, a)), normal_));
            }
            if (best == kNone || smallest > bestSmallest) {
                best = apex;
                bestSmallest = smallest;
            }
        }
        for (std::size_t k = 1; k + 1 < n; ++k) {
            out.push_back({outline_.corners[left_[best]], outline_.corners[left_[(best + k) % n]],
                           outline_.corners[left_[(best + k + 1) % n]]});
        }
    }

    // The best-shaped ear of the kind, kNone when there is none.
    std::size_t bestEar(Corners kind) const {
        const std::size_t turning = countTurning();
        std::size_t best = kNone;
        double bestShape = -1.0;
        for (std::size_t slot = 0; slot < left_.size(); ++slot) {
            if (kind == Corners::Turning
                    ? !turnsAt(slot)
                    : !bends(point(before(slot)), point(slot), point(after(slot))))
                continue;
            // The corners that remain once this ear is cut: the neighbours' turns change.
            const std::size_t u = before(slot), w = after(slot);
            const Vec3d& pu = point(u);
            const Vec3d& pw = point(w);
            const bool uTurnsAfter = turns(point(before(u)), pu, pw);
            const bool wTurnsAfter = turns(pu, pw, point(after(w)));
            const std::size_t remaining = turning - (turnsAt(slot) ? 1 : 0) - (turnsAt(u) ? 1 : 0) -
                                          (turnsAt(w) ? 1 : 0) + (uTurnsAfter ? 1 : 0) +
                                          (wTurnsAfter ? 1 : 0);
            if (remaining < 3) continue;
            const double s = shape(slot);
            if (s > bestShape) {
                bestShape = s;
                best = slot;
            }
        }
        return best;
    }

    const Outline& outline_;
    Vec3d normal_;
    double tolerance_;
    std::vector<std::size_t> left_;  // the outline's points still in the polygon
};

// Removes pairs of triangles on the same three places facing opposite ways: a flap without volume
// that closes on itself, which the ears of two folded neighbours can form where their sides hold
// the same places. Each pair's edges cancel, so the rest pairs off as before; the first of each
// way round go together, in triangle order.
void removeOppositePairs(ConformingMesh& mesh) {
    // A triangle's places turned to start at the smallest; `reversed` when the other two then
    // run downwards.
    auto normalised = [](const std::array<ConformingCorner, 3>& t, bool& reversed) {
        std::array<uint32_t, 3> p = {t[0].position, t[1].position, t[2].position};
        std::rotate(p.begin(), std::min_element(p.begin(), p.end()), p.end());
        reversed = p[1] > p[2];
        if (reversed) std::swap(p[1], p[2]);
        return p;
    };
    std::map<std::array<uint32_t, 3>, std::array<std::vector<std::size_t>, 2>> byPlaces;
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
        bool reversed = false;
        const auto key = normalised(mesh.triangles[i], reversed);
        byPlaces[key][reversed ? 1 : 0].push_back(i);
    }
    std::vector<uint8_t> removed(mesh.triangles.size(), 0);
    bool any = false;
    for (const auto& [places, ways] : byPlaces) {
        const std::size_t pairs = std::min(ways[0].size(), ways[1].size());
        for (std::size_t k = 0; k < pairs; ++k) {
            removed[ways[0][k]] = 1;
            removed[ways[1][k]] = 1;
            any = true;
        }
    }
    if (!any) return;
    std::size_t next = 0;
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
        if (removed[i]) continue;
        mesh.triangles[next] = mesh.triangles[i];
        mesh.sources[next] = mesh.sources[i];
        ++next;
    }
    mesh.triangles.resize(next);
    mesh.sources.resize(next);
}

// The triangles that bound something, by place: those that repeat a place once places are merged
// drop out, and so do those without area along an unpaired edge (a sliver whose corner lies on its
// own long edge: the neighbours close that edge once it is split). `kept` holds each one's input
// number.
struct PlacedTriangles {
    std::vector<std::size_t> kept;
    std::vector<std::array<uint32_t, 3>> corners;
};

PlacedTriangles placeTriangles(const Positions& distinct,
                               std::span<const TriangleCorners> triangles, std::size_t vertexCount,
                               double tolerance, std::vector<uint32_t>& place) {
    // By position first; one that repeats a position bounds nothing.
    PlacedTriangles byPosition;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const TriangleCorners& t = triangles[i];
        if (!inRange(t, vertexCount)) continue;
        const std::array<uint32_t, 3> at = {distinct.ofVertex[t[0]], distinct.ofVertex[t[1]],
                                            distinct.ofVertex[t[2]]};
        if (repeatsCorner(at)) continue;
        byPosition.kept.push_back(i);
        byPosition.corners.push_back(at);
    }
    place = placesOf(distinct, unpairedEdges(byPosition.corners), tolerance);
    for (auto& at : byPosition.corners) at = {place[at[0]], place[at[1]], place[at[2]]};
    std::vector<uint8_t> keep(byPosition.corners.size(), 1);
    for (std::size_t k = 0; k < keep.size(); ++k)
        keep[k] = repeatsCorner(byPosition.corners[k]) ? 0 : 1;
    dropSliversAlongUnpairedEdges(distinct.point, byPosition.corners, keep, tolerance);
    PlacedTriangles placed;
    for (std::size_t k = 0; k < keep.size(); ++k) {
        if (!keep[k]) continue;
        placed.kept.push_back(byPosition.kept[k]);
        placed.corners.push_back(byPosition.corners[k]);
    }
    return placed;
}

// The outline of a triangle (input vertices `vertices`, places `at`) with the places lying on its
// sides, spikes taken out.
Outline outlineOf(
    const TriangleCorners& vertices, const std::array<uint32_t, 3>& at,
    const std::vector<Vec3d>& point,
    const std::unordered_map<uint64_t, std::vector<std::pair<double, uint32_t>>>& onEdges) {
    Outline outline;
    for (int side = 0; side < 3; ++side) {
        const uint32_t from = at[side];
        const uint32_t to = at[(side + 1) % 3];
        outline.corners.push_back({from, vertices[side], vertices[side], 0.0});
        outline.points.push_back(point[from]);
        const auto found = onEdges.find(edgeKey(std::min(from, to), std::max(from, to)));
        if (found == onEdges.end()) continue;
        const auto& along = found->second;
        const bool forward = from < to;
        for (std::size_t j = 0; j < along.size(); ++j) {
            const auto& [t, onEdge] = along[forward ? j : along.size() - 1 - j];
            outline.corners.push_back(
                {onEdge, vertices[side], vertices[(side + 1) % 3], forward ? t : 1.0 - t});
            outline.points.push_back(point[onEdge]);
        }
    }
    removeSpikes(outline);
    return outline;
}

// Numbers the places the triangles use, in order of first use, and lists their positions.
void numberPlaces(const Positions& distinct, ConformingMesh& mesh) {
    std::vector<uint32_t> renumbered(distinct.point.size(), UINT32_MAX);
    for (auto& triangle : mesh.triangles) {
        for (ConformingCorner& corner : triangle) {
            uint32_t& number = renumbered[corner.position];
            if (number == UINT32_MAX) {
                number = static_cast<uint32_t>(mesh.positions.size());
                mesh.positions.push_back(distinct.exact[corner.position]);
            }
            corner.position = number;
        }
    }
}

}  // namespace

ConformingMesh conformMesh(std::span<const Vec3f> positions,
                           std::span<const TriangleCorners> triangles) {
    // Positions, the tolerance of places, and the triangles by place.
    const Positions distinct = distinctPositions(positions, triangles);
    const double tolerance = placeTolerance(distinct.point);
    std::vector<uint32_t> place;
    const PlacedTriangles placed =
        placeTriangles(distinct, triangles, positions.size(), tolerance, place);

    // The places lying on the edges that still do not pair off.
    const auto onEdges =
        placesOnEdges(distinct.point, place, unpairedEdges(placed.corners), tolerance);

    // Each triangle split where places lie on its sides and triangulated again.
    ConformingMesh mesh;
    mesh.triangles.reserve(placed.corners.size());
    mesh.sources.reserve(placed.corners.size());
    for (std::size_t k = 0; k < placed.kept.size(); ++k) {
        const std::array<uint32_t, 3>& at = placed.corners[k];
        const Outline outline = outlineOf(triangles[placed.kept[k]], at, distinct.point, onEdges);
        if (outline.corners.size() < 3) continue;  // all spikes: it covers nothing
        const Vec3d& p0 = distinct.point[at[0]];
        const Vec3d normal =
            cross(subtract(distinct.point[at[1]], p0), subtract(distinct.point[at[2]], p0));
        EarClipper(outline, normal, tolerance).clip(mesh.triangles);
        mesh.sources.resize(mesh.triangles.size(), placed.kept[k]);
    }

    // Flaps that close on themselves go; the places get their numbers.
    removeOppositePairs(mesh);
    numberPlaces(distinct, mesh);
    return mesh;
}

}  // namespace solimbra
