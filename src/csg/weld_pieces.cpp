// The accelerated weld: A's vertices near B's pieces held in a hash grid, each corner of B's pieces
// compared only with the vertices near it, the one latest in A's list kept.
#include "csg/weld_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "csg/vertex_grid.h"

namespace solimbra {

static_assert(weldTolerance <= vertexGridLargestTolerance,
              "the grid's cells must be at least as wide as the weld tolerance");

bool weldsTo(const MeshVertex& w, const MeshVertex& c) {
    auto close = [](double a, double b) { return std::fabs(a - b) < weldTolerance; };
    return close(w.position.x, c.position.x) && close(w.position.y, c.position.y) &&
           close(w.position.z, c.position.z) && close(w.u, c.u) && close(w.v, c.v);
}

namespace {

// The box of the corners of B's pieces, widened by twice the weld tolerance: a vertex of A that
// welds to a corner lies within the tolerance of it in x, y and z, so inside this box. A corner
// that is not finite widens the box to everything (it welds to nothing anyway).
struct CornerBox {
    Vec3d lo{0, 0, 0};
    Vec3d hi{0, 0, 0};
    bool empty = true;

    bool holds(const Vec3d& p) const {
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
};

CornerBox cornerBoxOf(const PolygonMesh& pieces) {
    constexpr double margin = 2 * weldTolerance;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    CornerBox box;
    for (const MeshPolygon* polygon : pieces.polygons) {
        for (const MeshVertex* corner : polygon->vertices) {
            const Vec3d& p = corner->position;
            if (!isFinite(p)) {
                box.lo = {-infinity, -infinity, -infinity};
                box.hi = {infinity, infinity, infinity};
                box.empty = false;
                return box;
            }
            if (box.empty) {
                box.lo = p;
                box.hi = p;
                box.empty = false;
            }
            widenBox(box.lo, box.hi, p);
        }
    }
    box.lo = {box.lo.x - margin, box.lo.y - margin, box.lo.z - margin};
    box.hi = {box.hi.x + margin, box.hi.y + margin, box.hi.z + margin};
    return box;
}

}  // namespace

void weldPieces(const PolygonMesh& piecesA, PolygonMesh& piecesB, const CsgContext& context) {
    if (context.paths == AlgorithmPaths::Reference) {
        weldPiecesReference(piecesA, piecesB);
        return;
    }
    const std::vector<MeshVertex*>& listA = piecesA.vertices;
    // Only A's vertices near B's corners can take a corner: B's pieces are local, A's list is the
    // whole of a possibly large result.
    const CornerBox box = cornerBoxOf(piecesB);
    if (box.empty) return;
    VertexGrid grid(context.scratch ? &context.scratch->gridCells : nullptr);
    for (std::size_t i = 0; i < listA.size(); ++i) {
        if (box.holds(listA[i]->position))
            grid.insert(listA[i]->position, static_cast<uint32_t>(i));
    }
    for (MeshPolygon* polygon : piecesB.polygons) {
        for (MeshVertex*& corner : polygon->vertices) {
            const MeshVertex& w = *corner;
            int64_t last = -1;
            grid.forEachNear(w.position, weldTolerance, [&](uint32_t position) {
                if (position > last && weldsTo(w, *listA[position])) last = position;
            });
            if (last >= 0) corner = listA[static_cast<std::size_t>(last)];
        }
    }
}

}  // namespace solimbra
