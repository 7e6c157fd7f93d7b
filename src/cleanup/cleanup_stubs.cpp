// Placeholder bodies until the clean-up passes land: a fan triangulation and no clean-up.
#include "cleanup/cleanup_sequences.h"
#include "cleanup/triangulation.h"
#include "mesh/geometry_arena.h"

namespace solimbra {

// Both modes run the same path: meshA is triangulated in place and becomes the result, while the
// piece passes change nothing.
void triangulatePolygons(PolygonMesh& mesh) {
    std::vector<MeshPolygon*> result;
    for (MeshPolygon* p : mesh.polygons) {
        if (p->vertices.size() == 3) {
            result.push_back(p);
            continue;
        }
        // Five corners give (0,1,2), (0,2,3), (0,3,4); fewer than three give nothing, so that
        // polygon drops out. Writing i + 1 avoids unsigned wrap-around at size 0.
        for (std::size_t i = 1; i + 1 < p->vertices.size(); ++i) {
            MeshPolygon* t = newPolygon();
            t->vertices = {p->vertices[0], p->vertices[i], p->vertices[i + 1]};
            result.push_back(t);
        }
    }
    mesh.polygons = result;
}

void runDiscontinuityMode(CsgWorkspace& workspace) {
    triangulatePolygons(*workspace.meshA);
    workspace.result = workspace.meshA;
}
void runMergingMode(CsgWorkspace& workspace) { runDiscontinuityMode(workspace); }
void simplifyPieces(PolygonMesh&) {}
void cleanUpPieces(PolygonMesh&) {}

}  // namespace solimbra
