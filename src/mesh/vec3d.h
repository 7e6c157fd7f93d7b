#pragma once
// Double-precision 3-vector of all geometry code, with the few operations that code shares.
// There is deliberately no shared dot product or length: each user computes them in place, in the
// order of operations its results depend on.

#include <algorithm>
#include <cmath>

namespace solimbra {

struct Vec3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline Vec3d add(const Vec3d& a, const Vec3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3d subtract(const Vec3d& a, const Vec3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3d scaled(const Vec3d& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3d cross(const Vec3d& a, const Vec3d& b) {
    return {a.y * b.z - b.y * a.z, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// True when no component is infinite or NaN.
inline bool isFinite(const Vec3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Widens the box [lo, hi] to hold `p`, component by component.
inline void widenBox(Vec3d& lo, Vec3d& hi, const Vec3d& p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

// True when every component differs by strictly less than `tolerance`.
inline bool nearlyEqual(const Vec3d& a, const Vec3d& b, double tolerance) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return (dx < 0 ? -dx : dx) < tolerance && (dy < 0 ? -dy : dy) < tolerance &&
           (dz < 0 ? -dz : dz) < tolerance;
}

}  // namespace solimbra
