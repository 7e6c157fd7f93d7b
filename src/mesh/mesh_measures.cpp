/*
 * Sums signed tetrahedra for the volume and triangle areas for the surface, in the mesh's own
 * units.
 */
#include "mesh/mesh_measures.h"

#include <cmath>

namespace solimbra {

double enclosedVolume(const PolygonMesh& mesh) {
    double volume = 0.0;
    for (const MeshPolygon* polygon : mesh.polygons) {
        const auto& c = polygon->vertices;
        // Comparing i + 1 with the size avoids size - 1, which would wrap around for an empty
        // polygon.
        for (std::size_t i = 1; i + 1 < c.size(); ++i) {
            const Vec3d& a = c[0]->position;
            const Vec3d n = cross(c[i]->position, c[i + 1]->position);
            // Six times the tetrahedron's signed volume: corners (1,0,0), (0,1,0), (0,0,1) add 1,
            // which the final division makes 1/6.
            volume += a.x * n.x + a.y * n.y + a.z * n.z;
        }
    }
    return volume / 6.0;
}

double surfaceArea(const PolygonMesh& mesh) {
    double area = 0.0;
    for (const MeshPolygon* polygon : mesh.polygons) {
        const auto& c = polygon->vertices;
        for (std::size_t i = 1; i + 1 < c.size(); ++i) {
            const Vec3d n = cross(subtract(c[i]->position, c[0]->position),
                                  subtract(c[i + 1]->position, c[0]->position));
            area += 0.5 * std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        }
    }
    return area;
}

}  // namespace solimbra
