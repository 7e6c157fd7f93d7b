#pragma once
// Removal of the vertices that the surface does not need: inner vertices of flat regions and
// straight corners (vertex_neighbourhood.h). Around such a vertex the polygons of each flat sector
// are joined into one polygon without it, which is triangulated again at once; the vertex is then
// a corner of no polygon. Polygon merging and vertex clean-up are this removal, of inner vertices
// and of straight corners respectively.
//
// Each removal keeps the surface by construction:
// - nothing moves: the new triangles are made of the sector's own corners;
// - the region stays the same to rounding: a sector is joined only when all its corners lie in one
//   plane (an inner vertex) or when v lies on the straight segment between its rays, to
//   kFlatTolerance; the rim of the joined polygon is the rim of the sector, so every neighbour
//   still meets it edge for edge;
// - the triangles are sound: each stands more than the tolerance off its base and faces the way
//   the sector faces, no corner of the loop lies in or on another's triangle, and together they
//   cover the loop's area exactly once; where that cannot be done the vertex stays;
// - a straight run does not drift: the corners removed along an edge are remembered with it, and
//   a later removal that straightens the edge further must keep every one of them on the new
//   segment, so each is measured against the ends of the whole run straightened;
// - removing never adds: a closed fan of k triangles becomes k - 2, an open one of k becomes
//   k - 1. Where the fan had T-junctions inside it, their corners join the loop and may cost a
//   triangle each, which later removals round them win back; should a whole run still end with
//   more triangles than it began with, it leaves the mesh as it came. So the number of
//   triangles never rises.
//
// Vertices are visited in list order; after a removal, every vertex whose neighbourhood changed is
// visited again: the corners of the joined polygons, and the vertices that the edges of the
// replaced polygons or of their triangles pass (T-junctions). The removal ends when no visited
// vertex can go: every vertex goes at most once, so it ends on any mesh, and since no vertex keeps
// a verdict from before its neighbourhood last changed, a second run on its result finds nothing
// to remove.
//
// On a small mesh most vertices a visit looks at are needed, and most visits end at a test of
// their polygons' rays alone (mayBeUnneeded, vertex_neighbourhood.h), read from flat lists of
// corner numbers and positions; only a vertex that passes it has its neighbourhood analysed from
// the records. On a large one, where most vertices go, every visit goes to the analysis. The
// per-vertex and per-polygon lists (the polygons round a vertex, the edges that pass it) share
// pooled storage (pooled_lists.h), so that the removal allocates nothing per vertex or polygon.
//
// The mesh must satisfy the numbering invariant (mesh_model.h); polygons with a corner that is not
// in the vertex list are left as they are, and so are the vertices around them. Only the polygon
// list changes: no vertex record is created, moved or removed, and reference counts are not
// updated. The new triangles are appended to the polygon list, which otherwise keeps its order.

#include "mesh/mesh_model.h"

namespace solimbra {

enum class UnneededVertices { Inner, Straight, Both };

// Removes the vertices of the given kinds; returns how many were removed.
int removeUnneededVertices(PolygonMesh& mesh, UnneededVertices kinds);

}  // namespace solimbra
