#pragma once
// The search for an existing crossing vertex when a polygon is cut (split_polygon.h): the first
// vertex of the mesh's vertex list, in list order, whose x, y, z, u and v each differ from the
// crossing's by less than crossingMatchTolerance, which lies in the node's plane and which lies on
// the edge being cut (between its ends, within pointOnPlaneTolerance of its line).
//
// Two kinds of vertex pass: the crossing that a neighbour computed when it was cut along the same
// edge, and a neighbour's corner that lies on the edge (a T-junction) and in the plane, which the
// neighbour's own cut treated as lying in the plane and so cut there. Sharing either keeps the two
// sides of the edge meeting. A vertex that is merely near the crossing but off the edge never
// passes: taking it would move a corner of the piece off the edge it lies on.
//
// Straightforwardly every cut scans the whole list. On the accelerated paths a clip indexes the
// list it cuts with a hash grid (vertex_grid.h), a CrossingVertexIndex carried by the clip's
// context (csg_context.h): every search in that list asks the grid for the vertices near the
// crossing, applies the exact test to each and takes the one earliest in the list. The list only
// grows during a clip, so the index takes in the appended vertices as the searches meet them.

#include <cstdint>
#include <vector>

#include "csg/csg_context.h"
#include "csg/tree_triangle.h"
#include "csg/vertex_grid.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// A cut's crossing: the point `x` where the edge from `from` to `to` meets the node's plane, with
// its texture coordinates.
struct Crossing {
    Vec3d x;
    double u = 0;
    double v = 0;
    Vec3d from;
    Vec3d to;
};

// The test: `candidate` serves as the crossing of a cut by `node`.
bool servesAsCrossing(const MeshVertex& candidate, const Crossing& crossing,
                      const TreeTriangle& node);

// The first vertex of `vertices` that serves as the crossing, or null: through the context's index
// when it indexes `vertices`, by the straightforward scan otherwise.
MeshVertex* findCrossingVertex(const std::vector<MeshVertex*>& vertices, const Crossing& crossing,
                               const TreeTriangle& node, const CsgContext& context);

// The straightforward search: the whole list scanned in order.
MeshVertex* findCrossingVertexReference(const std::vector<MeshVertex*>& vertices,
                                        const Crossing& crossing, const TreeTriangle& node);

// An index of `vertices` for the crossing searches of one clip. While it lives the list may only
// grow by appending, and the positions and texture coordinates of its vertices must not change.
class CrossingVertexIndex {
public:
    // `spareCells` lends storage to the grid (VertexGrid); may be null.
    CrossingVertexIndex(const std::vector<MeshVertex*>& vertices,
                        std::vector<VertexGrid::Cell>* spareCells);
    CrossingVertexIndex(const CrossingVertexIndex&) = delete;
    CrossingVertexIndex& operator=(const CrossingVertexIndex&) = delete;

    // The first vertex that serves as the crossing, the grid first brought up to date.
    MeshVertex* find(const Crossing& crossing, const TreeTriangle& node);
    bool indexes(const std::vector<MeshVertex*>& vertices) const { return &vertices == vertices_; }

private:
    void catchUp();

    const std::vector<MeshVertex*>* vertices_;
    VertexGrid grid_;
    std::size_t indexed_ = 0;  // vertices_[0 .. indexed_) are in the grid
};

}  // namespace solimbra
