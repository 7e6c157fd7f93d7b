// The straightforward weld: every corner of B's pieces compared with every vertex of A's list, the
// last match kept. The accelerated weld (weld_pieces.cpp) must choose exactly its vertices.
#include "csg/weld_pieces.h"

namespace solimbra {

void weldPiecesReference(const PolygonMesh& piecesA, PolygonMesh& piecesB) {
    for (MeshPolygon* polygon : piecesB.polygons) {
        for (MeshVertex*& corner : polygon->vertices) {
            // The comparisons use the corner as it was, not a vertex it was replaced by.
            const MeshVertex& w = *corner;
            MeshVertex* match = nullptr;
            for (MeshVertex* c : piecesA.vertices) {
                if (weldsTo(w, *c)) match = c;
            }
            if (match) corner = match;
        }
    }
}

}  // namespace solimbra
