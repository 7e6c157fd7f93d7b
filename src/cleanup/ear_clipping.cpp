// Ear clipping of a projected polygon.
//
// The remaining points are kept as a list of contour indices that always runs counter-clockwise
// (a clockwise contour is listed backwards). The clipper tests the corner formed by three
// consecutive remaining points; when it is an ear it emits the triangle, drops the tip and starts
// again at the point after it, otherwise it moves on by one point. An attempt counter of twice the
// remaining points bounds the search: when it runs out, no ear was found on a full turn and the
// clipper gives up.
//
// Giving up happens for contours without area (collinear points) but also for contours with area
// whose every convex corner has another point on its triangle's boundary: a pinched polygon that
// passes through one position twice, a slit, a zero-length edge, or only near-flat corners left.
// Leaving such a polygon half triangulated would open a hole in the surface, so
// triangulateWholeContour finishes the loop of points that is left with the triangulation of least
// total unsigned area. Every triangulation of a loop keeps each of its edges as a triangle edge,
// so the surface stays closed; the least area keeps the triangles from folding over each other.
#include "cleanup/ear_clipping.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <utility>

namespace solimbra {
namespace {

double magnitude(double value) { return value < 0.0 ? -value : value; }

// a x b of two 2-D vectors given by their coordinates.
double cross2(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// (b - a) x (c - a): twice the signed area of the triangle a, b, c.
double turn(const ContourPoint& a, const ContourPoint& b, const ContourPoint& c) {
    return cross2(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
}

// The clipper's working state: the remaining points as counter-clockwise contour indices.
struct Remaining {
    std::vector<int> points;
    int count = 0;
    bool counterClockwise = true;  // the contour's own direction
};

Remaining startClipping(const Contour& contour) {
    Remaining r;
    const int n = static_cast<int>(contour.size());
    r.counterClockwise = contourArea(contour) > 0.0;
    r.points.resize(contour.size());
    for (int i = 0; i < n; ++i)
        r.points[static_cast<std::size_t>(i)] = r.counterClockwise ? i : n - 1 - i;
    r.count = n;
    return r;
}

const ContourPoint& pointAt(const Contour& contour, const Remaining& r, int position) {
    return contour[static_cast<std::size_t>(r.points[static_cast<std::size_t>(position)])];
}

// Emits the triangle of the remaining points at positions u, v, w (counter-clockwise). The
// entries go out so that reversing them restores the contour's own rotational order.
void emitTriangle(const Contour& contour, const Remaining& r, int u, int v, int w,
                  Contour& triangles) {
    const ContourPoint& pu = pointAt(contour, r, u);
    const ContourPoint& pv = pointAt(contour, r, v);
    const ContourPoint& pw = pointAt(contour, r, w);
    if (r.counterClockwise) {
        triangles.insert(triangles.end(), {pv, pu, pw});
    } else {
        triangles.insert(triangles.end(), {pu, pv, pw});
    }
}

// Emits the ear u, v, w and drops its tip v from the remaining points.
void cutEar(const Contour& contour, Remaining& r, int u, int v, int w, Contour& triangles) {
    emitTriangle(contour, r, u, v, w, triangles);
    r.points.erase(r.points.begin() + v);
    --r.count;
}

// The clipper proper. Returns true when it reduced the contour to nothing; otherwise `r` holds
// the points it could not clip.
bool clipEars(const Contour& contour, Remaining& r, Contour& triangles) {
    int attempts = 2 * r.count;
    int v = r.count - 1;
    while (r.count > 2) {
        if (attempts <= 0) return false;
        --attempts;
        // The next three consecutive remaining points, wrapping round.
        int u = v;
        if (u >= r.count) u = 0;
        v = u + 1;
        if (v >= r.count) v = 0;
        int w = v + 1;
        if (w >= r.count) w = 0;
        if (isEar(contour, u, v, w, r.count, r.points)) {
            cutEar(contour, r, u, v, w, triangles);
            attempts = 2 * r.count;
        }
    }
    return true;
}

// Finishes the points the clipper left with the triangulation of their loop that has the least
// total unsigned area (dynamic programming over the loop's chains, first minimum on ties). Any
// triangulation of the loop has every remaining edge as a triangle edge exactly once and signed
// areas that add up to the loop's area; the least unsigned total is reached by one in which no
// triangle folds back over another wherever the loop allows that. Pinched loops, slits and
// zero-length edges get zero-area triangles where they need them.
void finishByLeastArea(const Contour& contour, const Remaining& r, Contour& triangles) {
    const int m = r.count;
    const std::size_t size = static_cast<std::size_t>(m);
    // cost[i][j]: least unsigned area of the chain i..j closed by the diagonal j-i; split[i][j]:
    // the apex k of the triangle on that diagonal.
    std::vector<double> cost(size * size, 0.0);
    std::vector<int> split(size * size, 0);
    auto at = [size](int i, int j) {
        return static_cast<std::size_t>(i) * size + static_cast<std::size_t>(j);
    };
    for (int span = 2; span < m; ++span) {
        for (int i = 0; i + span < m; ++i) {
            const int j = i + span;
            double best = 0.0;
            int bestK = -1;
            for (int k = i + 1; k < j; ++k) {
                const double area =
                    turn(pointAt(contour, r, i), pointAt(contour, r, k), pointAt(contour, r, j));
                const double total = cost[at(i, k)] + cost[at(k, j)] + (area < 0.0 ? -area : area);
                if (bestK < 0 || total < best) {
                    best = total;
                    bestK = k;
                }
            }
            cost[at(i, j)] = best;
            split[at(i, j)] = bestK;
        }
    }
    // Emit the chosen triangles, chain by chain.
    std::vector<std::pair<int, int>> chains{{0, m - 1}};
    while (!chains.empty()) {
        const auto [i, j] = chains.back();
        chains.pop_back();
        if (j - i < 2) continue;
        const int k = split[at(i, j)];
        emitTriangle(contour, r, i, k, j, triangles);
        chains.push_back({k, j});
        chains.push_back({i, k});
    }
}

// Loops longer than this are finished by a fan from their first point instead: the least-area
// search needs time cubic and memory quadratic in the loop's length.
constexpr int kMaxLeastAreaPoints = 512;

// Finishes the points the clipper left (see the essay above).
void finishRemaining(const Contour& contour, Remaining& r, Contour& triangles) {
    if (r.count <= kMaxLeastAreaPoints) {
        finishByLeastArea(contour, r, triangles);
    } else {
        for (int i = 1; i + 1 < r.count; ++i) emitTriangle(contour, r, 0, i, i + 1, triangles);
    }
    r.count = 0;
}

}  // namespace

double contourArea(const Contour& contour) {
    const std::size_t n = contour.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const ContourPoint& cur = contour[i];
        const ContourPoint& prev = contour[i == 0 ? n - 1 : i - 1];
        sum += prev.x * cur.y - prev.y * cur.x;
    }
    return sum * 0.5;
}

bool turnsClearlyLeft(const ContourPoint& a, const ContourPoint& b, const ContourPoint& c) {
    const double doubledArea = turn(a, b, c);
    if (!(doubledArea > 0.0)) return false;
    const double largest = std::max({magnitude(a.x), magnitude(a.y), magnitude(b.x), magnitude(b.y),
                                     magnitude(c.x), magnitude(c.y)});
    auto squared = [](double x, double y) { return x * x + y * y; };
    const double longest = std::max({squared(b.x - a.x, b.y - a.y), squared(c.x - b.x, c.y - b.y),
                                     squared(a.x - c.x, a.y - c.y)});
    // Height over the longest edge, doubledArea / sqrt(longest), against the bound, squared.
    const double bound = kEarFlatness * largest;
    return doubledArea * doubledArea > bound * bound * longest;
}

bool insideTriangle(const ContourPoint& a, const ContourPoint& b, const ContourPoint& c,
                    const ContourPoint& p, double margin) {
    // On the inner side of the edge from `from` to `to`, or within the margin of its line.
    auto within = [&p, margin](const ContourPoint& from, const ContourPoint& to) {
        const double ex = to.x - from.x, ey = to.y - from.y;
        const double side = cross2(ex, ey, p.x - from.x, p.y - from.y);
        return side >= 0.0 || side * side <= margin * margin * (ex * ex + ey * ey);
    };
    return within(b, c) && within(c, a) && within(a, b);
}

bool isEar(const Contour& contour, int u, int v, int w, int count,
           const std::vector<int>& remaining) {
    auto at = [&](int position) -> const ContourPoint& {
        return contour[static_cast<std::size_t>(remaining[static_cast<std::size_t>(position)])];
    };
    const ContourPoint& a = at(u);
    const ContourPoint& b = at(v);
    const ContourPoint& c = at(w);
    if (!turnsClearlyLeft(a, b, c)) return false;  // reflex or straight to rounding
    const double margin = kEarFlatness * std::max({magnitude(a.x), magnitude(a.y), magnitude(b.x),
                                                   magnitude(b.y), magnitude(c.x), magnitude(c.y)});
    for (int p = 0; p < count; ++p) {
        if (p == u || p == v || p == w) continue;
        if (insideTriangle(a, b, c, at(p), margin)) return false;
    }
    return true;
}

bool triangulateContour(const Contour& contour, Contour& triangles) {
    if (contour.size() < 3) return false;
    Remaining r = startClipping(contour);
    return clipEars(contour, r, triangles);
}

bool clipShapelyEars(const Contour& loop, double zeroHeight, std::vector<int>& triangles) {
    const int n = static_cast<int>(loop.size());
    if (n < 3) return false;
    // The points left, as a ring of positions, and each one's quality as an ear tip (negative:
    // not an ear). A loop of a few points, the usual case, keeps its ring on the stack.
    struct RingPoint {  // left unset: every point's fields are written before they are read
        int previous;
        int next;
        double quality;
    };
    constexpr int kRingOnStack = 32;
    std::array<RingPoint, kRingOnStack> ringOnStack;
    std::vector<RingPoint> ringOnHeap;
    RingPoint* ringStart = ringOnStack.data();
    if (n > kRingOnStack) {
        ringOnHeap.resize(static_cast<std::size_t>(n));
        ringStart = ringOnHeap.data();
    }
    const std::span<RingPoint> ring(ringStart, static_cast<std::size_t>(n));
    auto point = [&ring](int i) -> RingPoint& { return ring[static_cast<std::size_t>(i)]; };
    for (int i = 0; i < n; ++i) {
        point(i).previous = i == 0 ? n - 1 : i - 1;
        point(i).next = i + 1 == n ? 0 : i + 1;
    }
    auto at = [&loop](int i) -> const ContourPoint& { return loop[static_cast<std::size_t>(i)]; };
    auto squared = [](double x, double y) { return x * x + y * y; };
    int first = 0;  // a point still left, where walks round the ring start
    int left = n;
    auto earQuality = [&](int tip) {
        const int u = point(tip).previous;
        const int w = point(tip).next;
        const ContourPoint& a = at(u);
        const ContourPoint& b = at(tip);
        const ContourPoint& c = at(w);
        const double doubledArea = turn(a, b, c);
        const double longest =
            std::max({squared(b.x - a.x, b.y - a.y), squared(c.x - b.x, c.y - b.y),
                      squared(a.x - c.x, a.y - c.y)});
        // Height over the longest edge: doubledArea / sqrt(longest), compared squared.
        if (!(doubledArea > 0.0) ||
            !(doubledArea * doubledArea > zeroHeight * zeroHeight * longest))
            return -1.0;
        for (int p = point(w).next; p != u; p = point(p).next) {
            if (insideTriangle(a, b, c, at(p), zeroHeight)) return -1.0;
        }
        return doubledArea / longest;
    };
    for (int i = 0; i < n; ++i) point(i).quality = earQuality(i);
    while (left > 3) {
        int best = -1;
        int p = first;
        do {
            if (best < 0 || point(p).quality > point(best).quality) best = p;
            p = point(p).next;
        } while (p != first);
        if (point(best).quality < 0.0) return false;
        const int u = point(best).previous;
        const int w = point(best).next;
        triangles.insert(triangles.end(), {u, best, w});
        point(u).next = w;
        point(w).previous = u;
        if (first == best) first = w;
        --left;
        point(u).quality = earQuality(u);
        point(w).quality = earQuality(w);
    }
    // The last triangle, which must have area too.
    if (earQuality(first) < 0.0) return false;
    triangles.insert(triangles.end(), {point(first).previous, first, point(first).next});
    return true;
}

void triangulateWholeContour(const Contour& contour, Contour& triangles) {
    if (contour.size() < 3) return;
    Remaining r = startClipping(contour);
    if (clipEars(contour, r, triangles)) return;
    // A contour no wider than rounding across its extent has no area to cover.
    double largest = 0.0;
    double lowX = contour.front().x, highX = lowX, lowY = contour.front().y, highY = lowY;
    for (const ContourPoint& p : contour) {
        largest = std::max({largest, magnitude(p.x), magnitude(p.y)});
        lowX = std::min(lowX, p.x);
        highX = std::max(highX, p.x);
        lowY = std::min(lowY, p.y);
        highY = std::max(highY, p.y);
    }
    const double extent = std::max(highX - lowX, highY - lowY);
    const double doubledArea = 2.0 * contourArea(contour);
    if (magnitude(doubledArea) > kEarFlatness * largest * extent)
        finishRemaining(contour, r, triangles);
}

}  // namespace solimbra
