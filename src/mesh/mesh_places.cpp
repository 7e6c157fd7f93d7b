/*
 * Groups points that nearly coincide into places and finds the places lying inside an edge. Both
 * searches work on point numbers sorted by x, so that only a narrow band of candidates needs the
 * full test. The numbers from placeNumbers go into PlacesAlongX, which keeps one point for each
 * place; onSegment then picks candidates by x and leaves the exact decision to insideSegment. The
 * caller passes the tolerance to each step.
 */
#include "mesh/mesh_places.h"

#include <algorithm>
#include <cmath>

namespace solimbra {
namespace {

double dot(const Vec3d& a, const Vec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The sort is stable, so points of equal x stay in the order given, which is ascending by number
// for both callers, and the result is repeatable.
std::vector<uint32_t> sortedByX(std::span<const Vec3d> points, std::vector<uint32_t> numbers) {
    std::stable_sort(numbers.begin(), numbers.end(),
                     [&](uint32_t a, uint32_t b) { return points[a].x < points[b].x; });
    return numbers;
}

}  // namespace

// A largest magnitude of 250 gives 2.5e-4; no points, or only points at the origin, give 0.
double placeTolerance(std::span<const Vec3d> points) {
    double magnitude = 0.0;
    for (const Vec3d& p : points) {
        magnitude = std::max({magnitude, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
    return kPlaceTolerance * magnitude;
}

std::vector<uint32_t> placeNumbers(std::span<const Vec3d> points, double tolerance) {
    // Union-find whose root is always the smallest number of its set.
    std::vector<uint32_t> parent(points.size());
    for (uint32_t i = 0; i < parent.size(); ++i) parent[i] = i;
    // Follows parents to the root and links each visited number to its grandparent on the way,
    // which shortens later walks.
    auto root = [&](uint32_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<uint32_t> all(points.size());
    for (uint32_t i = 0; i < all.size(); ++i) all[i] = i;
    const std::vector<uint32_t> byX = sortedByX(points, std::move(all));
    for (std::size_t i = 0; i < byX.size(); ++i) {
        const Vec3d& p = points[byX[i]];
        // In x order, the first point more than the tolerance away ends the inner loop, since the
        // ones after it are at least as far.
        for (std::size_t j = i + 1; j < byX.size() && points[byX[j]].x - p.x <= tolerance; ++j) {
            const Vec3d& q = points[byX[j]];
            if (std::fabs(q.y - p.y) <= tolerance && std::fabs(q.z - p.z) <= tolerance) {
                const uint32_t a = root(byX[i]);
                const uint32_t b = root(byX[j]);
                // The smaller root wins, which keeps the root the smallest number of its set;
                // equal roots just rewrite themselves. With tolerance 1, points 0, 1 and 2 at x =
                // 0, 0.8 and 1.6 all get place 0: 0 joins 1, then 1 joins 2, although 0 and 2 are
                // 1.6 apart.
                if (a < b)
                    parent[b] = a;
                else
                    parent[a] = b;
            }
        }
    }
    std::vector<uint32_t> places(points.size());
    for (uint32_t i = 0; i < places.size(); ++i) places[i] = root(i);
    return places;
}

std::optional<double> insideSegment(const Vec3d& p, const Vec3d& a, const Vec3d& d,
                                    double tolerance) {
    const Vec3d w = subtract(p, a);
    const double t = dot(w, d) / dot(d, d);
    // Written as a negated test so that a NaN parameter, as 0/0 from a zero d gives, is rejected
    // too.
    if (!(t > 0.0 && t < 1.0)) return std::nullopt;
    const Vec3d off{w.x - t * d.x, w.y - t * d.y, w.z - t * d.z};
    if (!(dot(off, off) <= tolerance * tolerance)) return std::nullopt;
    return t;
}

PlacesAlongX::PlacesAlongX(std::span<const Vec3d> points, std::span<const uint32_t> places)
    : points_(points) {
    std::vector<uint32_t> representatives;
    for (uint32_t i = 0; i < places.size(); ++i) {
        if (places[i] == i) representatives.push_back(i);
    }
    byX_ = sortedByX(points, std::move(representatives));
}

void PlacesAlongX::onSegment(uint32_t a, uint32_t b, double tolerance,
                             std::vector<std::pair<double, uint32_t>>& along) const {
    const Vec3d& start = points_[a];
    const Vec3d d = subtract(points_[b], start);
    // Widened on both sides because a place may lie up to the tolerance beyond the segment's own x
    // range.
    const double left = std::min(start.x, start.x + d.x) - tolerance;
    const double right = std::max(start.x, start.x + d.x) + tolerance;
    const std::size_t first = along.size();
    auto it = std::lower_bound(byX_.begin(), byX_.end(), left,
                               [&](uint32_t i, double x) { return points_[i].x < x; });
    for (; it != byX_.end() && points_[*it].x <= right; ++it) {
        // The ends are recognised by number among representatives, so a and b should themselves be
        // representatives.
        if (*it == a || *it == b) continue;
        if (const auto t = insideSegment(points_[*it], start, d, tolerance)) {
            along.emplace_back(*t, *it);
        }
    }
    // Sorts only what this call appended, by t and then by place number; entries already in the
    // list stay where they were.
    std::sort(along.begin() + static_cast<std::ptrdiff_t>(first), along.end());
}

}  // namespace solimbra
