#pragma once
// The search for an existing crossing vertex when a polygon is cut (split_polygon.h): the first
// vertex of the mesh's vertex list, in list order, whose x, y, z, u and v each differ from the
// crossing's by less than crossingMatchTolerance and which lies in the node's plane.
//
// Straightforwardly every cut scans the whole list. The accelerated search keeps a hash grid
// (vertex_grid.h) of the list while a clip runs: a CrossingSearchScope indexes one vertex list,
// and every search in that list while the scope lives asks the grid for the vertices near the
// crossing, applies the exact test to each and takes the one earliest in the list. The list only
// grows during a clip, so the grid takes in the appended vertices as the searches meet them.

#include <cstdint>
#include <vector>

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

// The first vertex of `vertices` that serves as the crossing vertex (x, u, v), or null: through
// the scope's grid when one indexes `vertices` and the accelerated paths are selected
// (mesh/algorithm_paths.h), by the straightforward scan otherwise.
MeshVertex* findCrossingVertex(const std::vector<MeshVertex*>& vertices, const Crossing& crossing,
                               const TreeTriangle& node);

// The straightforward search: the whole list scanned in order.
MeshVertex* findCrossingVertexReference(const std::vector<MeshVertex*>& vertices,
                                        const Crossing& crossing, const TreeTriangle& node);

// Indexes `vertices` for the crossing searches made while it lives (one scope at a time; a scope
// made while another lives replaces it until it ends). While it lives the list may only grow by
// appending, and the positions and texture coordinates of its vertices must not change.
class CrossingSearchScope {
public:
    explicit CrossingSearchScope(const std::vector<MeshVertex*>& vertices);
    ~CrossingSearchScope();
    CrossingSearchScope(const CrossingSearchScope&) = delete;
    CrossingSearchScope& operator=(const CrossingSearchScope&) = delete;

    // The first vertex that serves as the crossing (x, u, v), the grid first brought up to date.
    MeshVertex* find(const Crossing& crossing, const TreeTriangle& node);
    bool indexes(const std::vector<MeshVertex*>& vertices) const { return &vertices == vertices_; }

private:
    void catchUp();

    const std::vector<MeshVertex*>* vertices_;
    CrossingSearchScope* previous_;
    VertexGrid grid_;
    std::size_t indexed_ = 0;  // vertices_[0 .. indexed_) are in the grid
};

}  // namespace solimbra
