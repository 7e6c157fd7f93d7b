// Discontinuity removal, one pass, as the plain algorithm runs it: for every edge, the whole vertex
// list is scanned in order for the first vertex that may be inserted.
#include <cstddef>
#include <utility>

#include "cleanup/discontinuity_removal.h"
#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

MeshVertex* firstVertexOnEdge(const PolygonMesh& mesh, const MeshPolygon& p,
                              const std::vector<MeshVertex*>& rebuilt, const MeshVertex* cur,
                              const MeshVertex* next) {
    for (MeshVertex* v : mesh.vertices) {
        if (mayInsertIntoEdge(v, p.vertices, rebuilt, cur, next)) return v;
    }
    return nullptr;
}

}  // namespace

int removeDiscontinuitiesReference(PolygonMesh& mesh) {
    int inserted = 0;
    std::vector<MeshPolygon*> rebuiltPolygons;
    rebuiltPolygons.reserve(mesh.polygons.size());
    for (const MeshPolygon* p : mesh.polygons) {
        MeshPolygon* r = newPolygon();
        const std::size_t n = p->vertices.size();
        for (std::size_t k = 0; k < n; ++k) {
            MeshVertex* cur = p->vertices[k];
            const MeshVertex* next = p->vertices[(k + 1) % n];
            r->vertices.push_back(cur);
            if (MeshVertex* v = firstVertexOnEdge(mesh, *p, r->vertices, cur, next)) {
                r->vertices.push_back(v);
                ++inserted;
            }
        }
        rebuiltPolygons.push_back(r);
    }
    mesh.polygons = std::move(rebuiltPolygons);
    return inserted;
}

}  // namespace solimbra
