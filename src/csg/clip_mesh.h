#pragma once
// Clipping a mesh against the classification tree of the other operand: each polygon walks down
// the tree, is cut where a node's plane crosses it, and the fragments that end outside or inside
// the other solid are kept.
//
// The two flags:
// - keepOutside: keep what ends at a missing front child (outside the solid) and drop what ends at
//   a missing back child (inside); when clear, the reverse.
// - excludeCoplanar: a polygon lying in a node's plane continues on the back side whatever its
//   facing, and one still lying in the last node's plane at a missing child is dropped. When clear,
//   a polygon lying in a node's plane continues on the front side if it faces the node's way and
//   on the back side otherwise, and one lying in the last node's plane at a missing child is kept.

#include "csg/classification_tree.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// A polygon faces a node's way when every component of its Newell normal differs from the node's
// unit normal by less than this (both are unit vectors). Used by the coplanar routing of clipMesh.
inline constexpr double facingTolerance = 1e-4;

// Replaces mesh.polygons by the kept polygons and pieces, in the order of the mesh's polygons and,
// for the fragments of one polygon, in the order they reach the leaves (depth first, front before
// back). A polygon whose fragments were all kept returns whole, as its own record. Crossing
// vertices made by the cuts are appended to mesh.vertices with `index` = their position, also
// those of polygons that return whole. Reference counts are provisional afterwards.
//
// A tree without a root is an empty solid: every polygon is outside it. A polygon with a
// non-finite corner position lies nowhere and is dropped.
void clipMesh(PolygonMesh& mesh, const ClassificationTree& tree, bool excludeCoplanar,
              bool keepOutside);

}  // namespace solimbra
