/*
 * Polygon merging runs as unneeded-vertex removal limited to the Inner kind.
 */
#include "cleanup/polygon_merging.h"

#include "cleanup/unneeded_vertex_removal.h"

namespace solimbra {

void mergePolygons(PolygonMesh& mesh) { removeUnneededVertices(mesh, UnneededVertices::Inner); }

}  // namespace solimbra
