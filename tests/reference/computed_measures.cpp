/*
 * Sums signed tetrahedra and triangle areas over a step's exported index list, taking the corners
 * from the computed double positions.
 */
#include "computed_measures.h"

#include <cmath>
#include <vector>

namespace solimbra::reference {

ComputedMeasures computedMeasures(const cli::StepOutcome& outcome) {
    ComputedMeasures measures;
    measures.step = outcome.index;
    if (!outcome.exported || !outcome.computed) return measures;
    const std::vector<uint32_t>& indices = outcome.exported->indices;
    const std::vector<Vec3d>& world = outcome.computed->world;
    // The indices number the exported vertices, so they fit the computed positions only if both
    // lists are equally long; otherwise the measures stay 0.
    if (indices.size() < 3 || world.size() != outcome.exported->vertices.size()) return measures;
    const Vec3d origin = world[indices[0]];
    double sixVolumes = 0.0, twoAreas = 0.0;
    for (std::size_t f = 0; f + 2 < indices.size(); f += 3) {
        const Vec3d p0 = subtract(world[indices[f]], origin);
        const Vec3d p1 = subtract(world[indices[f + 1]], origin);
        const Vec3d p2 = subtract(world[indices[f + 2]], origin);
        const Vec3d n = cross(subtract(p1, p0), subtract(p2, p0));
        // The normal n is twice the triangle's area long, and its product with p0 is six times the
        // tetrahedron's signed volume.
        sixVolumes += p0.x * n.x + p0.y * n.y + p0.z * n.z;
        twoAreas += std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    }
    measures.volume = (outcome.mirrored ? -sixVolumes : sixVolumes) / 6.0;
    measures.surfaceArea = twoAreas / 2.0;
    return measures;
}

}  // namespace solimbra::reference
