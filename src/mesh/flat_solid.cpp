#include "mesh/flat_solid.h"

#include <cmath>

namespace solimbra {
namespace {

double dot(const Vec3d& p, const Vec3d& q) { return p.x * q.x + p.y * q.y + p.z * q.z; }

}  // namespace

bool enclosesNoVolume(const PolygonMesh& mesh) {
    // Volume and area of the polygons fanned from their first corners, taken about the first
    // corner of the mesh so that the terms stay small for a solid far from the origin.
    const MeshVertex* origin = nullptr;
    double sixVolumes = 0.0;
    double twoAreas = 0.0;
    for (const MeshPolygon* polygon : mesh.polygons) {
        if (polygon->vertices.size() < 3) continue;
        if (!origin) origin = polygon->vertices[0];
        const Vec3d p0 = subtract(polygon->vertices[0]->position, origin->position);
        for (std::size_t i = 1; i + 1 < polygon->vertices.size(); ++i) {
            const Vec3d p1 = subtract(polygon->vertices[i]->position, origin->position);
            const Vec3d p2 = subtract(polygon->vertices[i + 1]->position, origin->position);
            const Vec3d n = cross(subtract(p1, p0), subtract(p2, p0));
            sixVolumes += dot(p0, n);
            twoAreas += std::sqrt(dot(n, n));
        }
    }
    if (!std::isfinite(sixVolumes) || !std::isfinite(twoAreas)) return false;
    if (twoAreas == 0.0) return true;
    // Mean thickness 2V / S = (2 sixVolumes / 6) / (twoAreas / 2).
    const double meanThickness = (2.0 * sixVolumes / 6.0) / (twoAreas / 2.0);
    return std::fabs(meanThickness) < flatThickness;
}

}  // namespace solimbra
