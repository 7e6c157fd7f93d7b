// Vertex clean-up: removal of straight-angle corners.
#include "cleanup/vertex_cleanup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "mesh/algorithm_paths.h"
#include "math/portable_math.h"

namespace solimbra {
namespace {

// Converts the corner angle from radians to degrees (180 / pi).
constexpr double kDegreesPerRadian = 57.29577951308232;
// A corner is straight when its angle differs from 180 degrees by strictly less than this:
// 0.1 degree in single precision.
constexpr double kStraightAngleTolerance = static_cast<double>(0.1f);
static_assert(kStraightAngleTolerance == 0.10000000149011612);

// The cosine of a corner that has no angle.
constexpr double kNoAngle = std::numeric_limits<double>::quiet_NaN();

double length(const Vec3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The cosine of the angle between the edges from the corner at position i to its two neighbours;
// NaN when it has none (a zero-length edge).
double cornerCosine(const std::vector<MeshVertex*>& corners, std::size_t i) {
    const std::size_t n = corners.size();
    const Vec3d& f = corners[i]->position;
    const Vec3d& prev = corners[i == 0 ? n - 1 : i - 1]->position;
    const Vec3d& next = corners[(i + 1) % n]->position;
    Vec3d u = subtract(prev, f);
    const Vec3d w = subtract(next, f);
    const double lengthU = length(u);
    const double lengthW = length(w);
    if (lengthU == 0.0 || lengthW == 0.0) return kNoAngle;  // a zero-length edge has no direction
    u = scaled(u, 1.0 / lengthU);
    const double inverseW = 1.0 / lengthW;
    return (w.x * inverseW) * u.x + (w.y * inverseW) * u.y + (w.z * inverseW) * u.z;
}

bool isStraight(double angle) {
    const double deviation = angle - 180.0;
    return (deviation < 0.0 ? -deviation : deviation) < kStraightAngleTolerance;
}

// The plain test: the angle in degrees (NaN for a cosine outside [-1, 1]) against 180.
bool isStraightCornerExact(double cosine) {
    return isStraight(portableAcos(cosine) * kDegreesPerRadian);
}

// The same decision without the arc cosine for every corner that is clearly bent. For a cosine
// of at least kClearlyBentCosine (up to 1) portableAcos gives at most pi - 2 s with
// s = sqrt((1 + cosine) / 2) >= 0.0223 (its series adds positive terms to s), so the angle is at
// most 177.5 degrees, far outside the tolerance; a cosine above 1 has no angle and stays as well.
// Only the rest (near-straight corners, cosines below -1, NaN) is measured exactly.
constexpr double kClearlyBentCosine = -0.999;

bool isStraightCorner(double cosine) {
    if (cosine > kClearlyBentCosine) return false;  // false for NaN: measured exactly
    return isStraightCornerExact(cosine);
}

bool isStraightCornerAt(const std::vector<MeshVertex*>& corners, std::size_t i, bool exact) {
    const double cosine = cornerCosine(corners, i);
    return exact ? isStraightCornerExact(cosine) : isStraightCorner(cosine);
}

void removeStraightCorners(std::vector<MeshVertex*>& corners, bool exact) {
    std::size_t j = 0;
    while (j < corners.size()) {
        // A corner listed twice is judged by its first occurrence.
        const std::size_t i = static_cast<std::size_t>(
            std::find(corners.begin(), corners.end(), corners[j]) - corners.begin());
        if (isStraightCornerAt(corners, i, exact)) {
            corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(j));
        } else {
            ++j;
        }
    }
}

}  // namespace

void removeCollinearVertices(PolygonMesh& mesh, AlgorithmPaths paths) {
    const bool exact = paths == AlgorithmPaths::Reference;
    for (MeshPolygon* polygon : mesh.polygons) {
        if (polygon->vertices.size() == 3) continue;
        removeStraightCorners(polygon->vertices, exact);
    }
}

}  // namespace solimbra
