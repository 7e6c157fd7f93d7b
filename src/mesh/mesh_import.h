#pragma once
// Import: a renderable mesh plus its world matrix becomes a world-space polygon mesh.
//
// One mesh vertex per renderable vertex (no welding), one triangle per face in index order, each
// position placed as a point by the operand's world in double precision (math/matrix4d.h: the
// corners of a flat face stay in one plane, flush faces flush), or, for an earlier result, taken
// from where it was computed. Vertex normals are not read. The numbering invariant and exact
// reference counts hold on the result.
//
// Choices where the renderable mesh gives no sound answer:
// - a face with an index at or beyond the vertex count is skipped (never read out of bounds);
// - a world matrix that mirrors (negative determinant) would turn the solid inside out, so each
//   triangle's corner order is reversed to keep the surface outward-facing;
// - a vertex that the single-precision world matrix takes beyond the range of float keeps the
//   non-finite position that matrix gives it, so that such a placement stays one that no
//   computation can represent (the polygons around it are dropped, the tool refuses it);
// - an operand that reaches beyond 2^36 from the origin, where a double no longer places a corner
//   to the in-plane tolerance, is placed by the float product throughout (mesh_import.cpp says
//   why), and so is every operand of a computation where one does (reachesBeyondDoublePlacement).

#include "math/matrix4d.h"
#include "mesh/computed_positions.h"
#include "mesh/csg_workspace.h"
#include "mesh/mesh_model.h"
#include "mesh/render_buffers.h"

namespace solimbra {

// How the renderable vertices are placed: in double unless the operand reaches beyond 2^36, or by
// the float product throughout.
enum class PlacementPrecision { ByReach, Float };

// Builds a new mesh (from the arena) from `source` placed by `world`. A source that is an earlier
// result may come with the positions it was computed at (computed_positions.h); its vertices then
// take those, placed with `world`, instead of placing the renderable ones.
PolygonMesh* importMesh(const RenderMeshView& source, const OperandWorld& world,
                        const ComputedPositions* computed = nullptr,
                        PlacementPrecision precision = PlacementPrecision::ByReach);

// Whether the operand's vertices, where import puts them in double, reach beyond 2^36 from the
// origin. A computation where either operand does places both by the float product: one solid
// placed so far off and the other in double meet, like a noisy solid, in cuts that never end.
bool reachesBeyondDoublePlacement(const RenderMeshView* source, const OperandWorld& world,
                                  const ComputedPositions* computed);

// Fills workspace.meshA and records object A's world for export. A null `source` (an operand
// without a mesh, such as an empty result made object A) imports as an empty mesh.
void importObjectA(CsgWorkspace& workspace, const RenderMeshView* source, const OperandWorld& world,
                   const ComputedPositions* computed = nullptr,
                   PlacementPrecision precision = PlacementPrecision::ByReach);
// Fills workspace.meshB likewise.
void importObjectB(CsgWorkspace& workspace, const RenderMeshView* source, const OperandWorld& world,
                   PlacementPrecision precision = PlacementPrecision::ByReach);

}  // namespace solimbra
