#include "mesh/flat_solid.h"

#include <cmath>

#include "mesh/mesh_measures.h"

namespace solimbra {

bool enclosesNoVolume(const PolygonMesh& mesh) {
    return enclosesNoVolume(enclosedVolume(mesh), surfaceArea(mesh));
}

bool enclosesNoVolume(double volume, double area) {
    if (!std::isfinite(volume) || !std::isfinite(area)) return false;
    if (area == 0.0) return true;
    // A slab of thickness t and face area F has volume t F and area about 2 F.
    return std::fabs(2.0 * volume / area) < flatThickness;
}

}  // namespace solimbra
