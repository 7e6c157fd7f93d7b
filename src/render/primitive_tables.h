#pragma once
// Vertex and index tables of the two operand primitives, in the renderable format.
//
// Box: 24 vertices (four per side, each carrying its side's normal) and 12 faces, sides in the
// order -z, +z, +y, -y, +x, -x. Cylinder: the y axis is its axis; ten columns of two ring vertices
// (the tenth repeats the first with u = 1 and is not used by any face), a top and a bottom centre,
// and 36 faces over nine 40-degree segments. Triangles wind clockwise seen from outside, so that
// their right-hand normal points out of the solid.

#include "mesh/render_buffers.h"

namespace solimbra {

// The two operand primitives: "Kvadar" and "Valjak".
enum class PrimitiveKind { Box, Cylinder };

// The size of both primitives in world units: the box's side, the cylinder's radius and height.
inline constexpr float primitiveSize = 100.0f;

RenderMesh boxTables(float width, float height, float depth);
RenderMesh cylinderTables(float radius, float height);

// The tables of the primitive at primitiveSize, as the program's shared meshes hold them.
RenderMesh primitiveTables(PrimitiveKind kind);

}  // namespace solimbra
