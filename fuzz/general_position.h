#pragma once
// Whether two solids meet in general position: no vertex of either comes within `gap` of a face of
// the other, and no edge of either within `gap` of an edge of the other. Every degenerate contact
// of two polyhedral surfaces (vertex on face, vertex on edge or vertex, crossing edges, overlapping
// coplanar faces) violates one of these, so two solids that pass meet only in proper crossings of
// an edge through a face, at least `gap` away from any other feature.

#include "mesh/mesh_measures.h"
#include "mesh/mesh_model.h"

namespace solimbra::fuzz {

// Polygons are taken as fans from their first corner; their edges are the polygon's sides.
bool inGeneralPosition(const PolygonMesh& a, const PolygonMesh& b, double gap);

// The measures of mesh/mesh_measures.h.
using solimbra::enclosedVolume;
using solimbra::surfaceArea;
// True when every edge, matched by exact position, is used exactly once in each direction.
bool isClosed(const PolygonMesh& mesh);
// Length of the sum of the polygons' area vectors (fans from the first corner): 0 for every closed
// surface, T-junctions included, and the amount by which the enclosed volume changes per unit of
// translation of the origin it is measured from.
double vectorAreaLength(const PolygonMesh& mesh);

}  // namespace solimbra::fuzz
