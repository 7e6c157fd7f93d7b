#pragma once
// Mesh clean-up: the passes that turn clipped pieces back into a clean triangle mesh.
//
// Clipping a solid against another cuts its polygons into convex pieces. Where a cut ends in the
// middle of a neighbour's edge, the neighbour does not know the new corner: the two no longer meet
// edge for edge (a T-junction, or discontinuity). And a flat face ends up in many small pieces.
// Five passes repair this, each on one PolygonMesh in place:
//
//   discontinuity removal (discontinuity_removal.h)  inserts every vertex that lies on an edge
//       into that edge, one per edge and pass, repeated until nothing more is found;
//   polygon merging (polygon_merging.h, shared_edge_chains.h)  joins neighbours that lie in one
//       plane, face the same way and share one connected run of edges;
//   vertex clean-up (vertex_cleanup.h)  drops corners at which the boundary runs straight on;
//   vertex compaction (compactVertices, mesh_model.h)  recounts, drops unused vertices, renumbers;
//   triangulation (triangulation.h, ear_clipping.h)  ear-clips every polygon back to triangles,
//       because export writes triangles only.
//
// The passes never run alone but in the fixed sequences below; the results depend on their order
// and on their counts. No pass creates, moves or deletes a vertex record: they change corner lists,
// and only compaction changes a mesh's vertex list. So the numbering that triangulation relies on
// (a vertex's `index` is its position in the list) holds from import or the last compaction on.
//
// Every sequence terminates on any input: each pass is a bounded loop, and the repetition of
// discontinuity removal ends because every insertion gives a polygon a corner it did not have
// (see discontinuity_removal.h).
//
// The plain passes scan whole lists: every edge against every vertex, every edge against every
// edge. Discontinuity removal and merging therefore also come accelerated, with spatial indexes
// over the mesh (point_grid.h, edge_vertex_finder.h, merge_candidate_index.h) and with work
// limited to what can still change. The accelerated paths make the same decisions in the same
// order, bit for bit, and fall back to the exact tests wherever an index could be in doubt; the
// plain passes stay beside them as the reference. Every sequence takes the paths of the
// computation (mesh/algorithm_paths.h) and runs its passes on them.

#include "mesh/algorithm_paths.h"
#include "mesh/csg_workspace.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// Cycles of runMergingMode.
inline constexpr int mergingRounds = 15;
// Merge cycles inside simplifyPieces.
inline constexpr int simplifyRounds = 5;

// Discontinuity removal to its fixed point, triangulation and vertex compaction on
// workspace.meshA; workspace.result becomes workspace.meshA (the same mesh). Compaction leaves the
// reference counts and numbers exact, so that export writes every corner's vertex. Without a
// meshA nothing happens. An object A that encloses no volume (mesh/flat_solid.h) is only compacted.
void runDiscontinuityMode(CsgWorkspace& workspace, AlgorithmPaths paths);
// mergingRounds cycles of: discontinuity fixed point, triangulation, merging, compaction, vertex
// clean-up, compaction, triangulation, on workspace.meshA; workspace.result becomes
// workspace.meshA. Without a meshA nothing happens. An object A that encloses no volume
// (mesh/flat_solid.h) is only compacted.
void runMergingMode(CsgWorkspace& workspace, AlgorithmPaths paths);
// Discontinuity fixed point, then simplifyRounds cycles of: merging, compaction, vertex clean-up,
// triangulation. Requires the numbering invariant, as triangulation does.
void simplifyPieces(PolygonMesh& mesh, AlgorithmPaths paths);
// compactVertices, triangulatePolygons, then simplifyPieces.
void cleanUpPieces(PolygonMesh& mesh, AlgorithmPaths paths);

// How often a sequence ran each pass; add up over the calls it is passed to. For tests and
// measurements: the overloads below run exactly the same sequences.
struct CleanupPassCounts {
    int discontinuityPasses = 0;  // calls of removeDiscontinuities
    int merges = 0;               // calls of mergePolygons
    int collinearRemovals = 0;    // calls of removeCollinearVertices
    int compactions = 0;          // calls of compactVertices
    int triangulations = 0;       // calls of triangulatePolygons
};

void runDiscontinuityMode(CsgWorkspace& workspace, AlgorithmPaths paths, CleanupPassCounts& counts);
void runMergingMode(CsgWorkspace& workspace, AlgorithmPaths paths, CleanupPassCounts& counts);
void simplifyPieces(PolygonMesh& mesh, AlgorithmPaths paths, CleanupPassCounts& counts);
void cleanUpPieces(PolygonMesh& mesh, AlgorithmPaths paths, CleanupPassCounts& counts);

}  // namespace solimbra
