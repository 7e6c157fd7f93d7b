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
// - No position is added, and none is moved but onto its own place: positions equal in every
//   coordinate (as floats, -0 and +0 alike) are one vertex, and positions a rounding apart (the
//   same cut computed twice) are one place, written at the position of its first vertex in
//   input order. That moves a position by at most the place tolerance (1e-6 of the mesh's
//   largest coordinate), which is how far apart the statistics already take them to be one.
// - A place lies on an edge when it is within the tolerance of the segment and projects strictly
//   inside it.
// - Only edges that do not pair off exactly (uses one way differ from uses the other) are split:
//   every T-junction of a surface leaves its long edge unpaired.
// - A triangle without area (a corner within the tolerance of the line through the other two)
//   encloses nothing and is left out; its corners lie on its neighbours' edges and are split
//   there instead.
// - A split triangle is triangulated by clipping ears at its convex corners, never at a position
//   on its sides, so no triangle without area is made; each keeps the corner order, so the face
//   orientation and the enclosed volume are those of the input.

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
