#pragma once
// Vertex clean-up: corners at which the surface runs straight on are removed. A vertex goes when it
// lies on the straight segment between two others, to rounding, with the polygons on each side of
// that line flat: on a straight crease between two faces, on the straight rim of an open piece of
// surface, or beside a neighbour's straight edge that passes it by (a T-junction). It is removed
// from every polygon that uses it, never from some only: each side's polygons are joined without
// it and triangulated again. A run of such corners is measured against the ends of the whole run,
// so that straightening it corner by corner cannot bend it. See unneeded_vertex_removal.h.

#include "mesh/mesh_model.h"

namespace solimbra {

// Removes every straight corner as above, until none is left. Polygons that take no part keep
// their records and their order; the new triangles follow them. No vertex record is created, moved
// or removed. Needs the numbering invariant (mesh_model.h).
void removeCollinearVertices(PolygonMesh& mesh);

}  // namespace solimbra
