#pragma once
// Boolean operations on two solids by classification trees.
//
// Each operand is a closed surface of polygons whose corners wind so that their normals point out
// of the solid. A classification tree (classification_tree.h) is a binary space partitioning tree
// over one operand's faces: every node divides space by the plane of one face, and a path that
// ends at a missing front child ends outside the solid, one that ends at a missing back child
// inside it. The tree therefore answers, for any polygon, "which parts of you are inside me?".
//
// To combine A and B, each operand's surface is clipped against the other's tree (clip_mesh.h).
// Every polygon walks down the tree; where a node's plane crosses it, it is cut in two
// (split_polygon.h) and the pieces walk on separately; at the leaves the fragments on the wanted
// side are kept. The cut edges meet the plane at crossing vertices that neighbouring polygons
// share, so the clipped surface stays connected. Then the kept surfaces are put together:
//
//   A u B = A's surface outside B  +  B's surface outside A, its corners welded onto A's vertices
//   A n B = A's surface inside B   +  B's surface inside A
//   A - B = A's surface outside B  +  B's surface inside A, turned inside out
//
// Faces of A and B that lie in one plane belong to both surfaces at once. The clip settles them
// by looking just beside them: a fragment lying in a node's plane walks the tree twice, once as if
// moved a little along its own normal and once against it. Where the two walks end apart, the
// fragment lies on the other's surface, facing the same way as that surface or the other way;
// where they end together, it merely lies in the plane of a face and is outside or inside like any
// other. Each operation says which of these places it keeps (see boolean_operations.cpp): A's
// copy of a common face survives when the result has a face there, B's never.
//
// Finally the kept pieces are joined into one mesh, renumbered and triangulated into
// workspace.result, and with "Optimizacija" simplified (cleanup_sequences.h). Everything is
// double precision with absolute tolerances, each named beside its user.
//
// Chained operations grow object A to thousands of faces, and three searches would then make each
// step quadratic or worse: the choice of every tree node's splitter, which scores each candidate
// against each record, the search of the mesh's vertex list for a crossing vertex at every cut,
// and the weld, which compares every corner of B's pieces with every vertex of A's. Each has an
// accelerated implementation that gives exactly the straightforward one's results, bit for bit,
// deciding by the exact computation wherever a bound leaves a doubt, and each straightforward one
// stays beside it as its reference. The context of the computation (csg_context.h) says which
// run, and carries the storage and the index they use; it is handed down explicitly.
//
// Reading order: tree_triangle.h (planes and cuts of the tree's triangles),
// classification_tree.h (the build), split_polygon.h (sides and cuts of mesh polygons),
// clip_mesh.h (the walk down the tree), boolean_operations.cpp (the three operations). The
// accelerations: csg_context.h, splitter_choice.h with plane_families.h and family_tables.h,
// crossing_vertex_search.h and weld_pieces.h with vertex_grid.h.

#include "csg/csg_context.h"
#include "csg/weld_pieces.h"
#include "mesh/csg_workspace.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// Difference, union and intersection of workspace.meshA and workspace.meshB as they come from
// import (numbering invariant, exact reference counts). Afterwards workspace.result holds the
// combined surface as triangles, numbered 0 ... n-1 with exact reference counts (no polygons when
// nothing is kept), and the operand meshes hold only their kept parts, sharing records with the
// result. A missing operand mesh counts as an empty one. `optimize` simplifies the joined result
// (simplifySurface): the same solid, with no more triangles. The context's paths run every step;
// its storage is lent to the trees and grids of the operation.
void computeDifference(CsgWorkspace& workspace, bool optimize, const CsgContext& context);
void computeUnion(CsgWorkspace& workspace, bool optimize, const CsgContext& context);
void computeIntersection(CsgWorkspace& workspace, bool optimize, const CsgContext& context);

// Reverses the polygon's corner order (the last corner becomes the first), so that it faces the
// other way, and writes its new face normal into it and its corners.
void reversePolygon(MeshPolygon& polygon);

}  // namespace solimbra
