#pragma once
// Helpers for the tests of the Boolean operations: operands placed as the program places them,
// one computation from renderable meshes to the world-space result, and measures of a result that
// need no second implementation of the operations (volume, vector area, winding number).

#include <optional>

#include "compute/computation.h"
#include "mesh/computed_positions.h"
#include "mesh/csg_workspace.h"
#include "mesh/mesh_model.h"
#include "mesh/render_buffers.h"
#include "render/placement.h"

namespace solimbra::test {

// An operand: a renderable mesh (the program's box or cylinder primitive, or an earlier result)
// and its placement. The scene rotation is shared by both operands of a computation. An earlier
// result made object A as the program makes it carries the positions it was computed at
// (takeResultAsA); without them import places the renderable floats.
struct SceneOperand {
    RenderMesh mesh;
    Placement placement;
    std::optional<ComputedPositions> computed;
};

// The program's primitives: a box 100 on a side, a cylinder of radius 100 and height 100.
SceneOperand boxOperand(Vec3f position, Vec3f rotation, Vec3f scale);
SceneOperand cylinderOperand(Vec3f position, Vec3f rotation, Vec3f scale);

struct SceneRotation {
    float yaw = 0.0f;
    float pitch = 0.0f;
};

// The whole computation (import, operation, export) on the given paths. The world-space result
// stays in workspace.result; the return value is the exported mesh in object A's model space.
std::optional<RenderMesh> computeScene(CsgWorkspace& workspace, const SceneOperand& a,
                                       const SceneOperand& b, Operation operation, bool optimize,
                                       SceneRotation rotation = {},
                                       AlgorithmPaths paths = builtInAlgorithmPaths());

// Makes the result that `workspace` holds object A, keeping A's placement, as "Postavi kao A"
// does: the exported mesh `result`, with the positions it was computed at.
void takeResultAsA(SceneOperand& a, RenderMesh result, const CsgWorkspace& workspace,
                   SceneRotation rotation = {});

// Volume of an operand as imported (world space).
double operandVolume(const SceneOperand& operand, SceneRotation rotation = {});

// |sum of the polygons' vector areas|: zero for a closed surface, whatever its T-junctions;
// the area of the holes for a surface with holes or loose flaps.
double openArea(const PolygonMesh& mesh);

// Length of the surface's boundary: the parts of its edges that no edge of a neighbour runs along
// the other way. Positions within `tolerance` of each other (in every coordinate) count as one
// point, and an edge is divided at every point within `tolerance` of it, so T-junctions close:
// zero for a closed surface whose vertices meet up to that tolerance.
double boundaryLength(const PolygonMesh& mesh, double tolerance);

// Generalised winding number of the closed surface around p: 1 inside, 0 outside.
double windingNumber(const PolygonMesh& mesh, const Vec3d& p);

}  // namespace solimbra::test
