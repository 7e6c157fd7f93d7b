// Vertex clean-up: removal of straight-angle corners.
#include "cleanup/vertex_cleanup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "math/portable_math.h"

namespace solimbra {
namespace {

// Converts the corner angle from radians to degrees (180 / pi).
constexpr double kDegreesPerRadian = 57.29577951308232;
// A corner is straight when its angle differs from 180 degrees by strictly less than this:
// 0.1 degree in single precision.
constexpr double kStraightAngleTolerance = static_cast<double>(0.1f);
static_assert(kStraightAngleTolerance == 0.10000000149011612);

// The angle of a corner that has none.
constexpr double kNoAngle = std::numeric_limits<double>::quiet_NaN();

double length(const Vec3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The angle in degrees between the edges from the corner at position i to its two neighbours;
// NaN when it has none (a zero-length edge, a cosine outside [-1, 1]).
double cornerAngle(const std::vector<MeshVertex*>& corners, std::size_t i) {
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
    const double cosine = (w.x * inverseW) * u.x + (w.y * inverseW) * u.y + (w.z * inverseW) * u.z;
    return portableAcos(cosine) * kDegreesPerRadian;
}

bool isStraight(double angle) {
    const double deviation = angle - 180.0;
    return (deviation < 0.0 ? -deviation : deviation) < kStraightAngleTolerance;
}

void removeStraightCorners(std::vector<MeshVertex*>& corners) {
    std::size_t j = 0;
    while (j < corners.size()) {
        // A corner listed twice is judged by its first occurrence.
        const std::size_t i = static_cast<std::size_t>(
            std::find(corners.begin(), corners.end(), corners[j]) - corners.begin());
        if (isStraight(cornerAngle(corners, i))) {
            corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(j));
        } else {
            ++j;
        }
    }
}

}  // namespace

void removeCollinearVertices(PolygonMesh& mesh) {
    for (MeshPolygon* polygon : mesh.polygons) {
        if (polygon->vertices.size() == 3) continue;
        removeStraightCorners(polygon->vertices);
    }
}

}  // namespace solimbra
