#pragma once
// Places of a result surface: positions a rounding apart taken as one, and the places that lie
// inside an edge. This is the tolerance by which a surface counts as closed up to T-junctions
// (solimbra-cli --stats) and by which its files are made conforming (conforming_mesh.h), so that
// both judge a surface alike.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "mesh/vec3d.h"

namespace solimbra {

// Distance, relative to the largest coordinate magnitude of a mesh, within which two positions
// are one place and a place lies on an edge. Cut vertices are computed in double from operands of
// that size and rounded to float (about 6e-8 relative), so one place can come out as two positions
// a rounding or two apart, and a neighbour's corner lies off an edge by about as much; 1e-6 leaves
// room for a few roundings (the operations' own tolerances are absolute: a point within 1e-5 of a
// plane lies in it).
inline constexpr double kPlaceTolerance = 1e-6;

// kPlaceTolerance times the largest coordinate magnitude among the points.
double placeTolerance(std::span<const Vec3d> points);

// For each point, the number of its place: the smallest number among the points within `tolerance`
// of it in every coordinate, directly or through a chain of such neighbours. A point is the
// representative of its place when its place number is its own.
std::vector<uint32_t> placeNumbers(std::span<const Vec3d> points, double tolerance);

// Where p lies inside the segment from a to a + d: the parameter t of its foot point when p is
// within `tolerance` of the segment and projects strictly inside it (0 < t < 1), else nothing.
// The segment must have length.
std::optional<double> insideSegment(const Vec3d& p, const Vec3d& a, const Vec3d& d,
                                    double tolerance);

// The representatives of places sorted by x, for finding the places that lie on an edge.
class PlacesAlongX {
public:
    // `points` must outlive the object; `places` is placeNumbers(points, ...).
    PlacesAlongX(std::span<const Vec3d> points, std::span<const uint32_t> places);

    // The places (other than `a` and `b`) that lie inside the segment from point a to point b:
    // within `tolerance` of the segment, at a parameter t strictly between 0 and 1. Appended to
    // `along` as (t, place), then sorted.
    void onSegment(uint32_t a, uint32_t b, double tolerance,
                   std::vector<std::pair<double, uint32_t>>& along) const;

private:
    std::span<const Vec3d> points_;
    std::vector<uint32_t> byX_;
};

}  // namespace solimbra
