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
    for (const MeshVertex* corner : polygon.vertices) {
        const Vec3d& p = corner->position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
}

// A polygon without area to speak of: no corner stands off the others by more than the tolerance.
// Its normal means nothing, so it neither ends a sector nor counts as facing any way.
bool hasNoArea(const FanPolygon& p, double tolerance) {
    return !(length(p.areaVector) > 2.0 * tolerance * extentOf(*p.polygon));
}

bool samePlace(const Vec3d& a, const Vec3d& b, double tolerance) {
    return magnitude(a.x - b.x) <= tolerance && magnitude(a.y - b.y) <= tolerance &&
           magnitude(a.z - b.z) <= tolerance;
}

// Whether the fan turns into another plane between p and its follower q.
bool isCrease(const FanPolygon& p, const FanPolygon& q, double tolerance) {
    if (hasNoArea(p, tolerance) || hasNoArea(q, tolerance)) return false;
    const Vec3d n = cross(p.areaVector, q.areaVector);
    const double lengths = length(p.areaVector) * length(q.areaVector);
    return !(dot(p.areaVector, q.areaVector) > 0.0) || length(n) > kCreaseSine * lengths;
}

// The fan polygons of the star, or nothing when v is not a plain corner of each (or does not lie
// on one edge of each that it passes).
bool fanPolygons(const MeshVertex* v, const std::vector<StarPolygon>& star,
                 std::vector<FanPolygon>& fan) {
    for (const StarPolygon& entry : star) {
        const auto& corners = entry.polygon->vertices;
        const std::size_t n = corners.size();
        if (n < 3) return false;
        const auto first = std::find(corners.begin(), corners.end(), v);
        FanPolygon p;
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
        fan.push_back(p);
    }
    return !fan.empty();
}

// Orders the fan polygons into chains: each chain runs from a polygon without predecessor to one
// without follower, or round a cycle. False when the relation branches (two polygons would follow
// one) or there are several cycles or a cycle beside chains.
bool orderFan(const std::vector<FanPolygon>& fan, std::vector<std::vector<FanPolygon>>& chains,
              bool& cycle) {
    const std::size_t n = fan.size();
    std::vector<std::size_t> follower(n, n), predecessors(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j || fan[j].after != fan[i].before) continue;
            if (follower[i] != n) return false;
            follower[i] = j;
            if (++predecessors[j] > 1) return false;
        }
    }
    std::size_t covered = 0;
    for (std::size_t start = 0; start < n; ++start) {
        if (predecessors[start] != 0) continue;
        chains.emplace_back();
        for (std::size_t k = start; k != n; k = follower[k]) {
            chains.back().push_back(fan[k]);
            ++covered;
        }
    }
    cycle = chains.empty();
    if (cycle) {
        chains.emplace_back();
        std::size_t k = 0;
        do {
            chains.back().push_back(fan[k]);
            ++covered;
            k = follower[k];
        } while (k != 0 && k != n);
        if (k != 0) return false;
    }
    return covered == n;
}

// Cuts the chains into sectors at creases. A cycle with a crease starts at one, so that its
// sectors are runs of the cycle.
std::vector<Sector> cutIntoSectors(std::vector<std::vector<FanPolygon>> chains, bool cycle,
                                   double tolerance) {
    std::vector<Sector> sectors;
    for (std::vector<FanPolygon>& chain : chains) {
        const std::size_t n = chain.size();
        std::size_t start = 0;
        if (cycle) {
            while (start < n && !isCrease(chain[(start + n - 1) % n], chain[start], tolerance))
                ++start;
            if (start == n) {  // no crease: one closed sector
                Sector whole;
                whole.polygons = std::move(chain);
                whole.closed = true;
                sectors.push_back(std::move(whole));
                continue;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            const FanPolygon& p = chain[(start + i) % n];
            if (i == 0 || isCrease(chain[(start + i - 1) % n], p, tolerance)) sectors.emplace_back();
            sectors.back().polygons.push_back(p);
        }
    }
    for (Sector& sector : sectors) {
        for (const FanPolygon& p : sector.polygons)
            sector.areaVector = add(sector.areaVector, p.areaVector);
    }
    return sectors;
}

// Every corner of the sector within the tolerance of the plane through v along the sector's
// normal, and every polygon with area facing the way of the sector.
bool isFlat(const Sector& sector, const Vec3d& v, double tolerance) {
    const double size = length(sector.areaVector);
    if (!(size > 0.0)) return false;
    const Vec3d unit = scaled(sector.areaVector, 1.0 / size);
    for (const FanPolygon& p : sector.polygons) {
        if (!hasNoArea(p, tolerance) && !(dot(p.areaVector, unit) > 0.0)) return false;
        for (const MeshVertex* corner : p.polygon->vertices) {
            if (!(magnitude(dot(unit, subtract(corner->position, v))) <= tolerance)) return false;
        }
    }
    return true;
}

// Whether every sector is open and v lies on the segment between its two rays' far ends: each
// sector then keeps its region without v. (In a closed surface the sectors' rays lie along one
// line through v; at the rim of an open piece they need not.)
bool isStraightInEverySector(const std::vector<Sector>& sectors, const Vec3d& v, double tolerance) {
    for (const Sector& sector : sectors) {
        if (sector.closed) return false;
        const Vec3d& start = sector.polygons.front().after->position;
        const Vec3d& end = sector.polygons.back().before->position;
        bool between = false;
        if (!(distanceFromSegment(v, start, end, between) <= tolerance) || !between) return false;
        if (samePlace(v, start, tolerance) || samePlace(v, end, tolerance)) return false;
    }
    return true;
}

}  // namespace

double distanceFromSegment(const Vec3d& p, const Vec3d& a, const Vec3d& b, bool& between) {
    const Vec3d d = subtract(b, a);
    const double squaredLength = dot(d, d);
    between = false;
    if (!(squaredLength > 0.0)) return length(subtract(p, a));
    const double t = dot(subtract(p, a), d) / squaredLength;
    between = t > 0.0 && t < 1.0;
    return length(subtract(p, add(a, scaled(d, t))));
}

VertexNeighbourhood analyseNeighbourhood(const MeshVertex* v,
                                         const std::vector<StarPolygon>& star) {
    VertexNeighbourhood result;
    std::vector<FanPolygon> fan;
    if (!fanPolygons(v, star, fan)) return result;

    // The tolerance, from the largest coordinate of the neighbourhood.
    double largest = 0.0;
    for (const FanPolygon& p : fan) {
        for (const MeshVertex* corner : p.polygon->vertices) {
            const Vec3d& q = corner->position;
            largest = std::max({largest, magnitude(q.x), magnitude(q.y), magnitude(q.z)});
        }
    }
    if (!std::isfinite(largest)) return result;
    result.tolerance = kFlatTolerance * largest;
    for (FanPolygon& p : fan) {
        p.areaVector = newellVector(*p.polygon, v->position);
        // An edge of no length at v gives v no direction to lie along.
        if (samePlace(p.before->position, v->position, 0.0) ||
            samePlace(p.after->position, v->position, 0.0))
            return result;
    }

    std::vector<std::vector<FanPolygon>> chains;
    bool cycle = false;
    if (!orderFan(fan, chains, cycle)) return result;
    std::vector<Sector> sectors = cutIntoSectors(std::move(chains), cycle, result.tolerance);
    for (const Sector& sector : sectors) {
        if (!isFlat(sector, v->position, result.tolerance)) return result;
    }
    if (sectors.size() == 1 && sectors.front().closed) {
        result.role = VertexRole::Inner;
    } else if (isStraightInEverySector(sectors, v->position, result.tolerance)) {
        result.role = VertexRole::Straight;
    } else {
        return result;
    }
    result.sectors = std::move(sectors);
    return result;
}

std::vector<MeshVertex*> sectorLoop(const Sector& sector) {
    std::vector<MeshVertex*> loop;
    for (const FanPolygon& p : sector.polygons) {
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
    return loop;
}

}  // namespace solimbra
