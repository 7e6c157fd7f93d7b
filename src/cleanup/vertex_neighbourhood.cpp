// A vertex's fan, its flat sectors and its role (see vertex_neighbourhood.h).
#include "cleanup/vertex_neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace solimbra {
namespace {

// Two neighbouring polygons of a fan lie in different planes (a crease) when the sine of the angle
// between their normals exceeds this, or they face apart. It only splits the fan into sectors; a
// sector whose polygons bend by less is then held to flatTolerance as a whole, so a bend below
// this threshold keeps v rather than letting it go.
constexpr double kCreaseSine = 1e-7;

double magnitude(double value) { return value < 0.0 ? -value : value; }
double dot(const Vec3d& a, const Vec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(const Vec3d& a) { return std::sqrt(dot(a, a)); }

// Newell's vector of the polygon, its corners taken relative to `origin` (a point near it) so that
// the terms stay small: twice the polygon's area, along its normal.
Vec3d newellVector(const MeshPolygon& polygon, const Vec3d& origin) {
    Vec3d n;
    const std::size_t count = polygon.vertices.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3d q = subtract(polygon.vertices[i]->position, origin);
        const Vec3d r = subtract(polygon.vertices[i + 1 == count ? 0 : i + 1]->position, origin);
        n.x += (q.y - r.y) * (q.z + r.z);
        n.y += (q.z - r.z) * (q.x + r.x);
        n.z += (q.x - r.x) * (q.y + r.y);
    }
    return n;
}

// Largest coordinate extent of the polygon's corners.
double extentOf(const MeshPolygon& polygon) {
    Vec3d lo = polygon.vertices.front()->position, hi = lo;
    for (const MeshVertex* corner : polygon.vertices) widenBox(lo, hi, corner->position);
    return std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
}

// A polygon without area to speak of: no corner stands off the others by more than the tolerance.
// Its normal means nothing, so it neither ends a sector nor counts as facing any way.
bool hasNoArea(const FanPolygon& p, double tolerance) {
    return !(p.areaLength > 2.0 * tolerance * extentOf(*p.polygon));
}

bool samePlace(const Vec3d& a, const Vec3d& b, double tolerance) {
    return magnitude(a.x - b.x) <= tolerance && magnitude(a.y - b.y) <= tolerance &&
           magnitude(a.z - b.z) <= tolerance;
}

// Whether the fan turns into another plane between p and its follower q.
bool isCrease(const FanPolygon& p, const FanPolygon& q) {
    if (p.noArea || q.noArea) return false;
    const Vec3d n = cross(p.areaVector, q.areaVector);
    const double lengths = p.areaLength * q.areaLength;
    return !(dot(p.areaVector, q.areaVector) > 0.0) || length(n) > kCreaseSine * lengths;
}

// The fan polygons of the star, or nothing when v is not a plain corner of each (or does not lie
// on one edge of each that it passes).
bool fanPolygons(const MeshVertex* v, const std::vector<StarPolygon>& star,
                 std::vector<FanPolygon>& fan) {
    fan.clear();
    for (const StarPolygon& entry : star) {
        const auto& corners = entry.polygon->vertices;
        const std::size_t n = corners.size();
        if (n < 3) return false;
        const auto first = std::find(corners.begin(), corners.end(), v);
        FanPolygon& p = fan.emplace_back();  // built in place: the analysis runs for every visit
        p.slot = entry.slot;
        p.polygon = entry.polygon;
        if (entry.passingEdge >= 0) {
            if (first != corners.end() || static_cast<std::size_t>(entry.passingEdge) >= n)
                return false;
            p.passing = true;
            p.at = static_cast<std::size_t>(entry.passingEdge);
            p.before = corners[p.at];
            p.after = corners[p.at + 1 == n ? 0 : p.at + 1];
        } else {
            if (first == corners.end() || std::find(first + 1, corners.end(), v) != corners.end())
                return false;  // not a corner, or a corner twice (the polygon is pinched at v)
            p.at = static_cast<std::size_t>(first - corners.begin());
            p.before = corners[p.at == 0 ? n - 1 : p.at - 1];
            p.after = corners[p.at + 1 == n ? 0 : p.at + 1];
        }
    }
    return !fan.empty();
}

using Chain = VertexNeighbourhood::Chain;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Orders the fan polygons into chains (runs of `order`): each runs from a polygon without
// predecessor to one without follower, or round a cycle. False when the relation branches (two
// polygons would follow one) or there are several cycles or a cycle beside chains.
bool orderFan(VertexNeighbourhood& r) {
    const std::vector<FanPolygon>& fan = r.unordered;
    const std::size_t n = fan.size();
    r.follower.assign(n, kNone);
    r.predecessors.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j || fan[j].after != fan[i].before) continue;
            if (r.follower[i] != kNone) return false;
            r.follower[i] = j;
            if (++r.predecessors[j] > 1) return false;
        }
    }
    r.order.clear();
    r.chains.clear();
    for (std::size_t start = 0; start < n; ++start) {
        if (r.predecessors[start] != 0) continue;
        Chain chain{r.order.size(), 0, false};
        for (std::size_t k = start; k != kNone; k = r.follower[k]) r.order.push_back(k);
        chain.end = r.order.size();
        r.chains.push_back(chain);
    }
    if (r.chains.empty()) {
        std::size_t k = 0;
        do {
            r.order.push_back(k);
            k = r.follower[k];
        } while (k != 0 && k != kNone);
        if (k != 0) return false;
        r.chains.push_back({0, r.order.size(), true});
    }
    return r.order.size() == n;
}

// Whether the rays from v to p and to q run the same way with one ending inside the other: the
// nearer point lies on the segment from v to the farther one, to the tolerance, short of its end.
// (Rays that end at one place in two vertex records are the edges of two pieces that meet there,
// each with vertices of its own: a seam, not a T-junction.)
bool sameRay(const Vec3d& v, const Vec3d& p, const Vec3d& q, double tolerance) {
    const bool pNearer = dot(subtract(p, v), subtract(p, v)) <= dot(subtract(q, v), subtract(q, v));
    const Vec3d& nearer = pNearer ? p : q;
    const Vec3d& farther = pNearer ? q : p;
    if (samePlace(nearer, farther, tolerance)) return false;
    return liesOnSegment(nearer, v, farther, tolerance);
}

// Joins open chains where they meet at a T-junction: a chain ends along an edge into v, and the
// chain that starts along an edge out of v in the same direction continues it (the corner of one
// lies on the other's edge). Only where the polygons on either side lie flat together and the
// continuation is the only one; chains that come round to themselves close.
void glueChains(VertexNeighbourhood& r, const Vec3d& v, double tolerance) {
    const std::vector<FanPolygon>& fan = r.unordered;
    const std::size_t n = r.chains.size();
    if (n < 2 && (n == 0 || r.chains.front().closed)) return;
    auto first = [&](const Chain& c) -> const FanPolygon& { return fan[r.order[c.begin]]; };
    auto last = [&](const Chain& c) -> const FanPolygon& { return fan[r.order[c.end - 1]]; };
    r.next.assign(n, kNone);
    r.previous.assign(n, kNone);
    for (std::size_t i = 0; i < n; ++i) {
        if (r.chains[i].closed) continue;
        std::size_t found = kNone;
        int candidates = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (r.chains[j].closed) continue;
            if (!sameRay(v, last(r.chains[i]).before->position, first(r.chains[j]).after->position,
                         tolerance))
                continue;
            ++candidates;
            found = j;
        }
        if (candidates != 1 || r.previous[found] != kNone) continue;
        if (isCrease(last(r.chains[i]), first(r.chains[found]))) continue;
        r.next[i] = found;
        r.previous[found] = i;
    }
    r.glued.clear();
    r.gluedChains.clear();
    std::vector<char>& taken = r.taken;
    taken.assign(n, 0);
    auto follow = [&](std::size_t start) {
        Chain chain{r.glued.size(), 0, false};
        std::size_t k = start;
        do {
            taken[k] = 1;
            chain.closed = r.chains[k].closed;
            r.glued.insert(r.glued.end(),
                           r.order.begin() + static_cast<std::ptrdiff_t>(r.chains[k].begin),
                           r.order.begin() + static_cast<std::ptrdiff_t>(r.chains[k].end));
            k = r.next[k];
        } while (k != kNone && k != start);
        if (k == start && r.next[start] != kNone) chain.closed = true;
        chain.end = r.glued.size();
        r.gluedChains.push_back(chain);
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (!taken[i] && r.previous[i] == kNone) follow(i);  // chains that start a run
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!taken[i]) follow(i);  // closed chains, and runs glued round into a cycle
    }
    std::swap(r.order, r.glued);
    std::swap(r.chains, r.gluedChains);
}

// Lays the fan out in order and cuts it into sectors at creases. A closed chain with a crease
// starts at one, so that its sectors are runs of it.
void cutIntoSectors(VertexNeighbourhood& r) {
    r.fan.clear();
    r.sectors.clear();
    for (const Chain& chain : r.chains) {
        auto at = [&](std::size_t i) -> const FanPolygon& {
            return r.unordered[r.order[chain.begin + i]];
        };
        const std::size_t n = chain.end - chain.begin;
        std::size_t start = 0;
        if (chain.closed) {
            while (start < n && !isCrease(at((start + n - 1) % n), at(start))) ++start;
            if (start == n) {  // no crease: one closed sector
                r.sectors.push_back({r.fan.size(), r.fan.size() + n, {}, true});
                for (std::size_t i = 0; i < n; ++i) r.fan.push_back(at(i));
                continue;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            const FanPolygon& p = at((start + i) % n);
            if (i == 0 || isCrease(at((start + i - 1) % n), p))
                r.sectors.push_back({r.fan.size(), r.fan.size(), {}, false});
            r.fan.push_back(p);
            r.sectors.back().end = r.fan.size();
        }
    }
    for (Sector& sector : r.sectors) {
        for (std::size_t i = sector.begin; i < sector.end; ++i)
            sector.areaVector = add(sector.areaVector, r.fan[i].areaVector);
    }
}

// Every corner of the sector within the tolerance of the plane through v along the sector's
// normal, and every polygon with area facing the way of the sector.
bool isFlat(const VertexNeighbourhood& r, const Sector& sector, const Vec3d& v, double tolerance) {
    const double size = length(sector.areaVector);
    if (!(size > 0.0)) return false;
    const Vec3d unit = scaled(sector.areaVector, 1.0 / size);
    for (std::size_t i = sector.begin; i < sector.end; ++i) {
        const FanPolygon& p = r.fan[i];
        if (!p.noArea && !(dot(p.areaVector, unit) > 0.0)) return false;
        for (const MeshVertex* corner : p.polygon->vertices) {
            if (!(magnitude(dot(unit, subtract(corner->position, v))) <= tolerance)) return false;
        }
    }
    return true;
}

// Whether every sector is open and v lies on the segment between its two rays' far ends: each
// sector then keeps its region without v. (In a closed surface the sectors' rays lie along one
// line through v; at the rim of an open piece they need not.)
bool isStraightInEverySector(const VertexNeighbourhood& r, const Vec3d& v, double tolerance) {
    for (const Sector& sector : r.sectors) {
        if (sector.closed) return false;
        const Vec3d& start = r.fan[sector.begin].after->position;
        const Vec3d& end = r.fan[sector.end - 1].before->position;
        if (!liesOnSegment(v, start, end, tolerance)) return false;
        if (samePlace(v, start, tolerance) || samePlace(v, end, tolerance)) return false;
    }
    return true;
}

// Whether the far ends of the rays may lie within `tolerance` of one plane through v, tested
// without that plane: for points a, b, c (relative to v) each within t of a plane through v, the
// triple product a . (b x c) is at most t (|a||b| + |b||c| + |a||c|), since the parts of the three
// in the plane span no volume and each term with a part along the normal is bounded so. The ends
// are taken against the plane of the longest end and the end that stands out farthest from its
// line; twice the bound, and ten times the rounding of the product, keep the test from ever
// turning away a flat fan. Where the product or the bound overflows, nothing is known.
bool raysMayLieInOnePlane(const Vec3d& v, const std::vector<FanRays>& rays, double tolerance) {
    constexpr double kProductRounding = 1e-14;
    auto endsDo = [&](const auto& use) {
        for (const FanRays& ray : rays) {
            use(subtract(ray.beforePosition, v));
            use(subtract(ray.afterPosition, v));
        }
    };
    Vec3d a;
    double aLength = 0.0;
    endsDo([&](const Vec3d& e) {
        const double l = length(e);
        if (l > aLength) aLength = l, a = e;
    });
    Vec3d b;
    double spread = 0.0;
    endsDo([&](const Vec3d& e) {
        const double s = length(cross(a, e));
        if (s > spread) spread = s, b = e;
    });
    const Vec3d normal = cross(a, b);
    const double bLength = length(b);
    bool flat = true;
    endsDo([&](const Vec3d& c) {
        const double cLength = length(c);
        const double bound =
            2.0 * tolerance * (aLength * bLength + bLength * cLength + aLength * cLength) +
            kProductRounding * aLength * bLength * cLength;
        const double product = magnitude(dot(normal, c));
        if (std::isfinite(product) && std::isfinite(bound) && product > bound) flat = false;
    });
    return flat;
}

}  // namespace

bool liesOnSegment(const Vec3d& p, const Vec3d& a, const Vec3d& b, double tolerance) {
    const Vec3d d = subtract(b, a);
    const double squaredLength = dot(d, d);
    if (!(squaredLength > 0.0)) return false;
    // The foot's parameter t = along / squaredLength lies in (0, 1) only if along does: the
    // rounded quotient is at most 0 for along <= 0 and at least 1 for along >= squaredLength,
    // so most points are turned away before the division.
    const double along = dot(subtract(p, a), d);
    if (!(along > 0.0) || along >= squaredLength) return false;
    const double t = along / squaredLength;
    if (!(t > 0.0 && t < 1.0)) return false;
    return length(subtract(p, add(a, scaled(d, t)))) <= tolerance;
}

void analyseNeighbourhood(const MeshVertex* v, const std::vector<StarPolygon>& star,
                          VertexNeighbourhood& result) {
    result.role = VertexRole::Needed;
    result.fan.clear();
    result.sectors.clear();
    if (!fanPolygons(v, star, result.unordered)) return;

    // The tolerance, from the largest coordinate of the neighbourhood, which must be finite.
    double largest = 0.0;
    for (const FanPolygon& p : result.unordered) {
        for (const MeshVertex* corner : p.polygon->vertices) {
            const Vec3d& q = corner->position;
            if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return;
            largest = std::max({largest, magnitude(q.x), magnitude(q.y), magnitude(q.z)});
        }
    }
    result.tolerance = kFlatTolerance * largest;
    for (FanPolygon& p : result.unordered) {
        p.areaVector = newellVector(*p.polygon, v->position);
        p.areaLength = length(p.areaVector);
        p.noArea = hasNoArea(p, result.tolerance);
        // An edge of no length at v gives v no direction to lie along.
        if (samePlace(p.before->position, v->position, 0.0) ||
            samePlace(p.after->position, v->position, 0.0))
            return;
    }

    if (!orderFan(result)) return;
    glueChains(result, v->position, result.tolerance);
    cutIntoSectors(result);
    // The role the fan's shape allows, then whether every sector is flat (the dearer test).
    VertexRole role = VertexRole::Needed;
    if (result.sectors.size() == 1 && result.sectors.front().closed) {
        role = VertexRole::Inner;
    } else if (isStraightInEverySector(result, v->position, result.tolerance)) {
        role = VertexRole::Straight;
    }
    if (role == VertexRole::Needed) return;
    for (const Sector& sector : result.sectors) {
        if (!isFlat(result, sector, v->position, result.tolerance)) return;
    }
    result.role = role;
}

bool mayBeUnneeded(const Vec3d& v, const std::vector<FanRays>& rays, double tolerance) {
    // Straight: v on the segment from some ray's far end out of v to some ray's far end into it.
    for (const FanRays& p : rays) {
        for (const FanRays& q : rays) {
            if (liesOnSegment(v, p.afterPosition, q.beforePosition, tolerance)) return true;
        }
    }
    // Inner: every edge into v followed by an edge out of it.
    for (std::size_t i = 0; i < rays.size(); ++i) {
        bool followed = false;
        for (std::size_t j = 0; j < rays.size() && !followed; ++j)
            followed = j != i && rays[j].after == rays[i].before;
        for (std::size_t j = 0; j < rays.size() && !followed; ++j)
            followed = sameRay(v, rays[i].beforePosition, rays[j].afterPosition, tolerance);
        if (!followed) return false;
    }
    // ... and flat: the rays' far ends are corners of the fan's polygons, which an inner vertex
    // has within the tolerance of one plane through it. (A fan that closes round a vertex on a
    // crease, as the side facets of a cylinder sharing their vertex records do, ends here.)
    return raysMayLieInOnePlane(v, rays, tolerance);
}

void sectorLoop(const VertexNeighbourhood& around, const Sector& sector,
                std::vector<MeshVertex*>& loop) {
    loop.clear();
    for (std::size_t i = sector.begin; i < sector.end; ++i) {
        const FanPolygon& p = around.fan[i];
        const auto& corners = p.polygon->vertices;
        const std::size_t n = corners.size();
        // From the corner after v round to the corner before v (all corners when v is not one).
        // The corner before v is the next polygon's corner after v: it is taken once.
        const std::size_t count = p.passing ? n : n - 1;
        for (std::size_t k = 1; k <= count; ++k) {
            MeshVertex* corner = corners[(p.at + k) % n];
            if (k == 1 && !loop.empty() && loop.back() == corner) continue;
            loop.push_back(corner);
        }
    }
    if (sector.closed && loop.size() > 1 && loop.back() == loop.front()) loop.pop_back();
}

}  // namespace solimbra
