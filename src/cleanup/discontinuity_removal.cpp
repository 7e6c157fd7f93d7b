// Discontinuity removal, accelerated.
//
// The plain pass asks, for every edge, the whole vertex list for its first vertex that may be
// inserted (mayInsertIntoEdge). Two observations make that cheap without changing one answer.
//
// Only vertices near the edge can pass: within 0.01 of the segment. A grid over the vertex
// positions hands out those near the edge, each is put to the very same exact test, and the first
// in list order is the smallest list position among those that pass (edge_vertex_finder.h).
//
// In the fixed point, an edge that received nothing in one pass receives nothing in the next: its
// ends and the vertex list are the same, and the corners that the vertex must not be have only
// grown (the polygon's corners now include everything inserted in the last pass, among them all
// that was rebuilt before the edge then). So after the first pass only the two sub-edges on either
// side of a vertex inserted in the pass before are tested again.
#include "cleanup/discontinuity_removal.h"

#include <cstddef>
#include <utility>

#include "cleanup/edge_vertex_finder.h"
#include "cleanup/point_grid.h"
#include "mesh/algorithm_paths.h"
#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

using Corners = std::vector<MeshVertex*>;

// One polygon in the fixed point: its replacement record and, per corner, whether the edge that
// starts there must be tested in the next pass.
struct PolygonInWork {
    MeshPolygon* record = nullptr;
    std::vector<char> open;
};

// One pass over one polygon: rebuilds `work.record`'s corners from its current ones, testing the
// open edges. Returns the number of corners inserted.
int rebuildPolygon(EdgeVertexFinder& finder, PolygonInWork& work, Corners& old,
                   std::vector<char>& oldOpen) {
    std::swap(old, work.record->vertices);
    std::swap(oldOpen, work.open);
    Corners& rebuilt = work.record->vertices;
    rebuilt.clear();
    work.open.clear();
    int inserted = 0;
    const std::size_t n = old.size();
    for (std::size_t k = 0; k < n; ++k) {
        MeshVertex* cur = old[k];
        const MeshVertex* next = old[(k + 1) % n];
        rebuilt.push_back(cur);
        MeshVertex* v = oldOpen[k] ? finder.find(old, rebuilt, cur, next) : nullptr;
        if (!v) {
            work.open.push_back(0);
            continue;
        }
        rebuilt.push_back(v);
        work.open.insert(work.open.end(), {1, 1});  // both sub-edges are new
        ++inserted;
    }
    return inserted;
}

// Replaces every polygon by a new record with the same corners and every edge open.
std::vector<PolygonInWork> startRebuilding(PolygonMesh& mesh) {
    std::vector<PolygonInWork> work(mesh.polygons.size());
    for (std::size_t i = 0; i < work.size(); ++i) {
        work[i].record = newPolygon();
        work[i].record->vertices = mesh.polygons[i]->vertices;
        work[i].open.assign(work[i].record->vertices.size(), 1);
        mesh.polygons[i] = work[i].record;
    }
    return work;
}

// One pass over the polygons that still have open edges; drops the others from `active`.
int passOverOpenEdges(EdgeVertexFinder& finder, std::vector<PolygonInWork>& work,
                      std::vector<std::size_t>& active) {
    Corners old;
    std::vector<char> oldOpen;
    int inserted = 0;
    std::size_t kept = 0;
    for (const std::size_t i : active) {
        const int here = rebuildPolygon(finder, work[i], old, oldOpen);
        inserted += here;
        if (here > 0) active[kept++] = i;
    }
    active.resize(kept);
    return inserted;
}

}  // namespace

int removeDiscontinuities(PolygonMesh& mesh, AlgorithmPaths paths) {
    if (paths == AlgorithmPaths::Reference) return removeDiscontinuitiesReference(mesh);
    EdgeVertexFinder finder(mesh.vertices, medianEdgeExtent(mesh.polygons));
    std::vector<PolygonInWork> work = startRebuilding(mesh);
    std::vector<std::size_t> active(work.size());
    for (std::size_t i = 0; i < active.size(); ++i) active[i] = i;
    return passOverOpenEdges(finder, work, active);
}

int removeDiscontinuitiesToFixedPoint(PolygonMesh& mesh, AlgorithmPaths paths) {
    int passes = 0;
    if (paths == AlgorithmPaths::Reference) {
        do {
            ++passes;
        } while (removeDiscontinuitiesReference(mesh) > 0);
        return passes;
    }
    EdgeVertexFinder finder(mesh.vertices, medianEdgeExtent(mesh.polygons));
    std::vector<PolygonInWork> work = startRebuilding(mesh);
    std::vector<std::size_t> active(work.size());
    for (std::size_t i = 0; i < active.size(); ++i) active[i] = i;
    do {
        ++passes;
    } while (passOverOpenEdges(finder, work, active) > 0);
    return passes;
}

}  // namespace solimbra
