#pragma once
// The weld of the union: B's pieces stitched to A's vertices.

#include "csg/csg_context.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// Largest difference in x, y, z, u and v (each, strictly less) at which weldPieces replaces a
// corner of B's pieces by a vertex of A's pieces.
inline constexpr double weldTolerance = 1e-7;

// Stitches B's pieces to A's: every corner of piecesB's polygons that lies within weldTolerance of
// a vertex of piecesA's vertex list (position and texture coordinates) is replaced by that vertex;
// when several match, the last in list order wins. Only corner lists change. The context's
// accelerated paths find the matches through a hash grid of A's vertices (vertex_grid.h), its
// reference paths by scanning A's list for every corner.
void weldPieces(const PolygonMesh& piecesA, PolygonMesh& piecesB, const CsgContext& context);

// The straightforward weld: every corner compared with every vertex of A's list.
void weldPiecesReference(const PolygonMesh& piecesA, PolygonMesh& piecesB);

// The test: corner `w` of B's pieces may be replaced by A's vertex `c`.
bool weldsTo(const MeshVertex& w, const MeshVertex& c);

}  // namespace solimbra
