#pragma once
// Operands without volume. A placement with a scale of 0 (or one so small that the solid is
// thinner than the tree's tolerance) flattens a solid onto a plane: its faces come in coincident
// pairs that face opposite ways. The classification tree of such a surface has no sound inside —
// depending on the order of the pair it calls every point of space inside — so the Boolean
// operations take a flat operand as the empty solid it encloses: A - flat = A, A u flat = A,
// A n flat = nothing, and likewise with A flat.

#include "mesh/mesh_model.h"

namespace solimbra {

// True when the closed surface encloses no volume to speak of: its mean thickness, twice its
// volume over its area, is below treeTolerance, or it has no area at all. A surface with a
// non-finite corner is left to the clip, which drops such polygons.
bool enclosesNoVolume(const PolygonMesh& mesh);

}  // namespace solimbra
