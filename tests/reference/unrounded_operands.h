#pragma once
// Operands placed without rounding to float: the scene as its placements describe it.
//
// Import places an operand in single precision: its world matrix is a product of float matrices
// and every corner is transformed in float arithmetic, so each corner lands up to a few units in
// the last place of a float away from where the placement puts it (about 4e-6 at coordinates near
// 50). Faces that a design makes flush or shared then lie apart, or tilt against each other, by
// that much, and the exact result of the rounded operands carries what that leaves: films of a few
// 1e-6 between faces that were meant to be one, slivers along a thin plate's rim. On a thin or
// small solid those alone move the exact volume by more than 1e-6.
//
// To tell such a step from a wrong one, the comparison runs the chain a second time on operands
// placed here: the same primitive tables and placements, the world matrix built and applied in
// double (with the program's own degrees-to-radians factor and double trigonometry), so that flush
// faces stay flush to about 1e-14. Both Solimbra's core and the exact reference take these
// operands; where the two agree on them and differ on the rounded ones, the rounding of the
// operands is what makes the difference.

#include <vector>

#include "mesh/render_buffers.h"
#include "mesh/vec3d.h"
#include "render/placement.h"

namespace solimbra::reference {

// A 4 x 4 matrix in double, with the conventions of Matrix4f (row vectors, p x M).
struct UnroundedMatrix {
    double m[4][4] = {};
};

// The operand's world matrix S x R_object x T x R_scene (render/placement.h), every product and
// every entry in double.
UnroundedMatrix unroundedWorldMatrix(const Placement& placement, float sceneYaw, float scenePitch);

// The positions of the mesh's vertices placed by `world`, in its vertex order, in double.
std::vector<Vec3d> unroundedPositions(const RenderMesh& mesh, const UnroundedMatrix& world);

// The positions moved from the placement `from` to the placement `to` (back through the inverse
// of `from`, out through `to`), in double. Nothing when `from` has no inverse.
std::vector<Vec3d> movedPositions(const std::vector<Vec3d>& positions, const UnroundedMatrix& from,
                                  const UnroundedMatrix& to);

}  // namespace solimbra::reference
