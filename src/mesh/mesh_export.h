#pragma once
// Export: the triangles of a world-space result become a renderable mesh in object A's model space.
//
// Vertices: every listed vertex with refCount > 0, in list order; its `index` becomes its number in
// the renderable mesh. Position: rounded to float and transformed by the inverse of object A's
// world matrix at import. Normal: as the mesh holds it (world orientation, not normalised). Faces:
// the first three corners of each polygon, in list order.
//
// Choices where the plain rule would lose or corrupt data:
// - more used vertices than 16-bit indices address: the mesh keeps them all and says it needs
//   32-bit indices, instead of wrapping the numbers;
// - a singular world matrix (a scale of 0) has no inverse: positions are written in world space,
//   so the export stays finite;
// - a mirroring world matrix reverses the corner order, as import did, so that the renderable mesh
//   keeps the winding of the operand it came from;
// - a polygon with fewer than three corners, or whose corner is not one of the exported vertices,
//   writes no face.

#include <optional>

#include "math/matrix4.h"
#include "mesh/csg_workspace.h"
#include "mesh/mesh_model.h"
#include "mesh/render_buffers.h"

namespace solimbra {

// The renderable mesh of `result`, or nothing when it has no polygon to write.
std::optional<RenderMesh> exportMesh(PolygonMesh& result, const Matrix4f& operandWorld);

// exportMesh of workspace.result with object A's world matrix at import.
std::optional<RenderMesh> exportResult(CsgWorkspace& workspace);

}  // namespace solimbra
