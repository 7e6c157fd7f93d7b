#pragma once
// A conforming surface: a result's triangles with every T-junction resolved, as files for other
// programs need them.
//
// The Boolean operations leave T-junctions: a corner of one triangle lies inside an edge of its
// neighbour, so that the neighbour's long edge faces two shorter edges on the other side. The
// surface has no gap, but a program that matches edges (a slicer, a mesh checker) sees the long
// edge as open. The conforming mesh splits every such edge at the positions lying on it and
// triangulates the polygon each split triangle becomes, so that a closed result turns into a
// closed 2-manifold: every edge used by exactly two triangles, once in each direction.
//
// What it keeps and what it changes (places and their tolerance: mesh/mesh_places.h, by which
// `solimbra-cli --stats` judges a surface closed, so that what the statistics call closed is what
// this mesh closes):
// - No position is added. Positions equal in every coordinate (as floats, -0 and +0 alike) are
//   one vertex. Where edges do not pair off, positions a rounding apart at their ends (the same
//   cut computed twice) are one place, written at the first of them in input order: that moves a
//   position by at most the place tolerance (1e-6 of the mesh's largest coordinate), as near as
//   the statistics already take them to be one. Elsewhere (a solid flattened below the
//   tolerance) faces keep their own vertices.
// - Only edges that do not pair off exactly (uses one way differ from uses the other) are split,
//   at the places within the tolerance of the segment that project strictly inside it: every
//   T-junction of a surface leaves its long edge unpaired.
// - A triangle without area (a corner within the tolerance of the line through the other two)
//   along an unpaired edge is left out: its corner lies on its neighbour's edge, which is split
//   there instead. Where a place lies on both sides of one corner, the spike it makes of the
//   outline (out to the corner and straight back) covers nothing and is left out. Two triangles
//   on the same three places facing opposite ways close on themselves and are left out together.
// - A split triangle is triangulated by clipping ears at the corners that turn, never at a place
//   on its sides, so no triangle without area is made, and each keeps the corner order: the face
//   orientation and the enclosed volume are those of the input, up to the places moved as above
//   (the volume moves by at most the surface area times the tolerance). Where places a little
//   more than the tolerance from a corner zigzag the outline by about the tolerance, the rest of
//   that triangle is fanned from its best corner: closed still, though a sliver may face the
//   other way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "math/matrix4.h"

namespace solimbra {

using TriangleCorners = std::array<uint32_t, 3>;

// A corner of a conforming triangle: the place it stands at, and where that lies on the input
// triangle it comes from, `t` of the way from input vertex `from` to input vertex `to` (t = 0 and
// from = to at the input triangle's own corners). Attributes of the input vertices, such as
// texture coordinates, can be carried over by interpolating along that edge.
struct ConformingCorner {
    uint32_t position = 0;
    uint32_t from = 0;
    uint32_t to = 0;
    double t = 0.0;
};

struct ConformingMesh {
    std::vector<Vec3f> positions;  // one per place, in the order the triangles use them
    std::vector<std::array<ConformingCorner, 3>> triangles;  // in input order, each split in place
    std::vector<std::size_t> sources;  // for each triangle, the input triangle it is part of
};

// The conforming mesh of the triangles (indices into `positions`). Triangles whose corners are out
// of range are left out.
ConformingMesh conformMesh(std::span<const Vec3f> positions,
                           std::span<const TriangleCorners> triangles);

}  // namespace solimbra
