#pragma once
// Import: a renderable mesh plus its world matrix becomes a world-space polygon mesh.
//
// One mesh vertex per renderable vertex (no welding), one triangle per face in index order, each
// position transformed as a point in single precision and widened to double (or, for an earlier
// result, taken from where it was computed). Vertex normals are not
// read. The numbering invariant and exact reference counts hold on the result.
//
// Choices where the renderable mesh gives no sound answer:
// - a face with an index at or beyond the vertex count is skipped (never read out of bounds);
// - a world matrix that mirrors (negative determinant) would turn the solid inside out, so each
//   triangle's corner order is reversed to keep the surface outward-facing.

#include "math/matrix4.h"
#include "mesh/computed_positions.h"
#include "mesh/csg_workspace.h"
#include "mesh/mesh_model.h"
#include "mesh/render_buffers.h"

namespace solimbra {

// Builds a new mesh (from the arena) from `source` transformed by `world`. A source that is an
// earlier result may come with the positions it was computed at (computed_positions.h); its
// vertices then take those, placed with `world`, instead of transforming the renderable ones.
PolygonMesh* importMesh(const RenderMeshView& source, const Matrix4f& world,
                        const ComputedPositions* computed = nullptr);

// Fills workspace.meshA and records object A's world matrix for export. A null `source`
// (an operand without a mesh, such as an empty result made object A) imports as an empty mesh.
void importObjectA(CsgWorkspace& workspace, const RenderMeshView* source, const Matrix4f& world,
                   const ComputedPositions* computed = nullptr);
// Fills workspace.meshB likewise.
void importObjectB(CsgWorkspace& workspace, const RenderMeshView* source, const Matrix4f& world);

}  // namespace solimbra
