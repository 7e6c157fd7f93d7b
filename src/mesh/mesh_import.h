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
//   computation can represent (the polygons around it are dropped, the tool refuses it).

#include "math/matrix4d.h"
#include "mesh/computed_positions.h"
#include "mesh/csg_workspace.h"
#include "mesh/mesh_model.h"
#include "mesh/render_buffers.h"

namespace solimbra {

// Builds a new mesh (from the arena) from `source` placed by `world`. A source that is an earlier
// result may come with the positions it was computed at (computed_positions.h); its vertices then
// take those, placed with `world`, instead of placing the renderable ones.
PolygonMesh* importMesh(const RenderMeshView& source, const OperandWorld& world,
                        const ComputedPositions* computed = nullptr);

// Fills workspace.meshA and records object A's world for export. A null `source` (an operand
// without a mesh, such as an empty result made object A) imports as an empty mesh.
void importObjectA(CsgWorkspace& workspace, const RenderMeshView* source, const OperandWorld& world,
                   const ComputedPositions* computed = nullptr);
// Fills workspace.meshB likewise.
void importObjectB(CsgWorkspace& workspace, const RenderMeshView* source,
                   const OperandWorld& world);

}  // namespace solimbra
