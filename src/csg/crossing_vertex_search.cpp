#include "csg/crossing_vertex_search.h"

#include <cmath>

#include "csg/split_polygon.h"

namespace solimbra {
namespace {

static_assert(crossingMatchTolerance <= vertexGridLargestTolerance,
              "the grid's cells must be at least as wide as the crossing tolerance");

bool withinCrossingTolerance(double a, double b) {
    return std::fabs(a - b) < crossingMatchTolerance;
}

}  // namespace

bool servesAsCrossing(const MeshVertex& candidate, const Vec3d& x, double u, double v,
                      const TreeTriangle& node, AlgorithmPaths paths) {
    return nearlyEqual(candidate.position, x, crossingMatchTolerance) &&
           withinCrossingTolerance(candidate.u, u) && withinCrossingTolerance(candidate.v, v) &&
           classifyPoint(node, candidate.position, paths) == 0;
}

MeshVertex* findCrossingVertexReference(const std::vector<MeshVertex*>& vertices, const Vec3d& x,
                                        double u, double v, const TreeTriangle& node,
                                        AlgorithmPaths paths) {
    for (MeshVertex* candidate : vertices) {
        if (servesAsCrossing(*candidate, x, u, v, node, paths)) return candidate;
    }
    return nullptr;
}

MeshVertex* findCrossingVertex(const std::vector<MeshVertex*>& vertices, const Vec3d& x, double u,
                               double v, const TreeTriangle& node, const CsgContext& context) {
    if (context.crossingIndex && context.crossingIndex->indexes(vertices)) {
        return context.crossingIndex->find(x, u, v, node);
    }
    return findCrossingVertexReference(vertices, x, u, v, node, context.paths);
}

CrossingVertexIndex::CrossingVertexIndex(const std::vector<MeshVertex*>& vertices,
                                         AlgorithmPaths paths,
                                         std::vector<VertexGrid::Cell>* spareCells)
    : vertices_(&vertices), paths_(paths), grid_(spareCells) {}

void CrossingVertexIndex::catchUp() {
    const std::vector<MeshVertex*>& list = *vertices_;
    // A list that shrank broke the contract; indexing it afresh keeps the search exact.
    if (list.size() < indexed_) {
        grid_.clear();
        indexed_ = 0;
    }
    // The first search indexes the whole list at once; later ones add the few vertices the cuts
    // appended since.
    if (indexed_ == 0) grid_.reserve(list.size());
    for (; indexed_ < list.size(); ++indexed_) {
        grid_.insert(list[indexed_]->position, static_cast<uint32_t>(indexed_));
    }
}

MeshVertex* CrossingVertexIndex::find(const Vec3d& x, double u, double v,
                                      const TreeTriangle& node) {
    catchUp();
    const std::vector<MeshVertex*>& list = *vertices_;
    uint32_t first = 0xffffffffu;
    grid_.forEachNear(x, [&](uint32_t position) {
        if (position < first && servesAsCrossing(*list[position], x, u, v, node, paths_)) {
            first = position;
        }
    });
    return first == 0xffffffffu ? nullptr : list[first];
}

}  // namespace solimbra
