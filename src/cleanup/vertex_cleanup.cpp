/*
 * Hands the mesh to the shared removal, restricted to straight corners.
 */
#include "cleanup/vertex_cleanup.h"

#include "cleanup/unneeded_vertex_removal.h"

namespace solimbra {

void removeCollinearVertices(PolygonMesh& mesh) {
    // The returned count is dropped.
    removeUnneededVertices(mesh, UnneededVertices::Straight);
}

}  // namespace solimbra
