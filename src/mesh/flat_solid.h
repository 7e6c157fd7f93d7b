#pragma once
// Solids without volume. A placement with a scale of 0 (or one so small that the solid is thinner
// than the geometry's tolerances) flattens a solid onto a plane or a line: its faces come in
// coincident pairs that face opposite ways. Nothing built for solids works soundly on such a
// surface: the classification tree of the pair has no sound inside (depending on the pair's order
// it calls every point of space inside), and the clean-up passes, which insert each face's corners
// into the other's edges and re-triangulate, grow slivers without end. So the Boolean operations
// take a flat operand as the empty solid it encloses (A - flat = A u flat = A, A n flat = nothing,
// and likewise with A flat), and the clean-up modes leave a flat object A as it is.

#include "mesh/mesh_model.h"

namespace solimbra {

// Mean thickness below which a surface encloses no volume: 1e-4 rounded to single precision and
// widened, ten times the distance within which the classification tree takes points to lie in a
// plane, so that a solid the operations take as a solid has room for its faces to be told apart.
inline constexpr double flatThickness = static_cast<double>(1e-4f);  // 9.999999747378752e-05

// True when the closed surface encloses no volume to speak of: its mean thickness, twice its
// volume over its area, is below flatThickness, or it has no area at all. A surface with a
// non-finite corner is left to the operations, which drop such polygons.
bool enclosesNoVolume(const PolygonMesh& mesh);

// The same test on a surface's volume and area, measured however the caller measures them.
bool enclosesNoVolume(double volume, double area);

}  // namespace solimbra
