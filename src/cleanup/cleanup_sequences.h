#pragma once
// Mesh clean-up: the passes that tidy the surfaces the Boolean operations leave, and the sequences
// in which the two clean-up modes and "Optimizacija" run them.
//
// Clipping a solid against another cuts its polygons into pieces. Where a cut ends in the middle of
// a neighbour's edge, the neighbour does not know the new corner: the two no longer meet edge for
// edge (a T-junction, or discontinuity). A flat face ends up in many pieces, with corners inside it
// and along its straight edges that its shape does not need. Four passes deal with this, each on
// one PolygonMesh in place:
//
//   discontinuity removal (discontinuity_removal.h)  inserts every vertex that lies on an edge into
//       that edge, so that neighbours meet edge for edge;
//   polygon merging (polygon_merging.h)  joins the polygons round every vertex inside a flat region
//       into one without it;
//   vertex clean-up (vertex_cleanup.h)  removes the corners at which the surface runs straight on;
//   triangulation (triangulation.h, ear_clipping.h)  ear-clips every polygon into triangles,
//       because export writes triangles only.
//
// Every pass keeps the solid: it moves no vertex, and it changes the surface by no more than
// rounding. Discontinuity removal inserts only vertices that lie on the edge; merging and vertex
// clean-up remove only vertices that the surface does not need, flat or straight to rounding,
// from every polygon at once, and triangulate what they join again at once
// (unneeded_vertex_removal.h); triangulation cuts no ear without area. None of them creates, moves
// or deletes a vertex record: they change polygons, and only compaction (compactVertices,
// mesh_model.h) changes a mesh's vertex list, so the numbering that the passes rely on (a vertex's
// `index` is its position in the list) holds from import or the last compaction on.
//
// Merging and vertex clean-up only ever remove: from triangles, every removal leaves fewer
// triangles, and each runs until nothing is left to remove, so a second run changes nothing. So
// the merging mode never returns more triangles than it was given, and "Optimizacija", which is
// the same removal on the plain result, never more than the plain result has.
//
// Discontinuity removal scans every edge against the vertices; it also comes accelerated, with a
// grid over the vertex positions (point_grid.h, edge_vertex_finder.h) that makes the same decisions
// in the same order, bit for bit; the plain scan stays beside it as the reference, chosen by the
// computation's paths (mesh/algorithm_paths.h). Merging and vertex clean-up work vertex by vertex
// on the polygons round each, in time linear in the mesh.

#include "mesh/algorithm_paths.h"
#include "mesh/csg_workspace.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// "Uklanjanje područja diskontinuiteta": discontinuity removal to its fixed point, triangulation
// and vertex compaction on workspace.meshA; workspace.result becomes workspace.meshA (the same
// mesh). Compaction leaves the reference counts and numbers exact, so that export writes every
// corner's vertex. Without a meshA nothing happens. An object A that encloses no volume
// (mesh/flat_solid.h) is only compacted. Discontinuity removal runs the given paths.
void runDiscontinuityMode(CsgWorkspace& workspace, AlgorithmPaths paths);

// "Spajanje poligona": simplifySurface on workspace.meshA; workspace.result becomes
// workspace.meshA. Without a meshA nothing happens. An object A that encloses no volume
// (mesh/flat_solid.h) is only compacted.
void runMergingMode(CsgWorkspace& workspace);

// The simplification of "Optimizacija" and of the merging mode: vertex compaction, triangulation,
// then polygon merging and vertex clean-up together until no vertex is left that the surface does
// not need, and compaction again. The result has no more triangles than the triangulated mesh,
// the same volume and closedness to rounding, and is left unchanged by a second run.
void simplifySurface(PolygonMesh& mesh);

}  // namespace solimbra
