// The accelerated weld: A's vertices held in a hash grid, each corner of B's pieces compared only
// with the vertices near it, the one latest in A's list kept.
#include "csg/weld_pieces.h"

#include <cmath>
#include <cstdint>

#include "csg/csg_paths.h"
#include "csg/vertex_grid.h"

namespace solimbra {

static_assert(weldTolerance <= vertexGridLargestTolerance,
              "the grid's cells must be at least as wide as the weld tolerance");

bool weldsTo(const MeshVertex& w, const MeshVertex& c) {
    auto close = [](double a, double b) { return std::fabs(a - b) < weldTolerance; };
    return close(w.position.x, c.position.x) && close(w.position.y, c.position.y) &&
           close(w.position.z, c.position.z) && close(w.u, c.u) && close(w.v, c.v);
}

void weldPieces(const PolygonMesh& piecesA, PolygonMesh& piecesB) {
    if (selectedCsgPaths() == CsgPaths::Reference) {
        weldPiecesReference(piecesA, piecesB);
        return;
    }
    const std::vector<MeshVertex*>& listA = piecesA.vertices;
    VertexGrid grid;
    for (std::size_t i = 0; i < listA.size(); ++i) {
        grid.insert(listA[i]->position, static_cast<uint32_t>(i));
    }
    for (MeshPolygon* polygon : piecesB.polygons) {
        for (MeshVertex*& corner : polygon->vertices) {
            const MeshVertex& w = *corner;
            int64_t last = -1;
            grid.forEachNear(w.position, [&](uint32_t position) {
                if (position > last && weldsTo(w, *listA[position])) last = position;
            });
            if (last >= 0) corner = listA[static_cast<std::size_t>(last)];
        }
    }
}

}  // namespace solimbra
