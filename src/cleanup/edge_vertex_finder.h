#pragma once
// The search of discontinuity removal: the first vertex of the mesh's vertex list that may be
// inserted into an edge (mayInsertIntoEdge), found without testing the whole list.
//
// Only vertices within the on-edge distance of the segment can pass the test. A grid over the
// vertex positions (point_grid.h) hands out the vertices of the cells along the segment, widened by
// twice that distance; each is put to the very same exact test, and the first in list order is the
// smallest list position among those that pass. The grid only ever leaves out vertices too far from
// the segment to pass. Edges with an end beyond the grid's reach, and edges so long that the cells
// along them would outnumber the vertices, are served by the plain scan of the list.

#include <vector>

#include "cleanup/point_grid.h"
#include "mesh/mesh_model.h"

namespace solimbra {

class EdgeVertexFinder {
public:
    // Grids the vertices' positions with cells of the given size. The list must outlive the
    // finder and keep its order and its vertices' positions.
    EdgeVertexFinder(const std::vector<MeshVertex*>& vertices, double cellSize);

    // The first vertex of the list for which mayInsertIntoEdge(v, corners, rebuilt, cur, next)
    // holds; null when there is none.
    MeshVertex* find(const std::vector<MeshVertex*>& corners,
                     const std::vector<MeshVertex*>& rebuilt, const MeshVertex* cur,
                     const MeshVertex* next);

private:
    MeshVertex* scan(const std::vector<MeshVertex*>& corners,
                     const std::vector<MeshVertex*>& rebuilt, const MeshVertex* cur,
                     const MeshVertex* next) const;
    bool collectCellsAlong(const Vec3d& a, const Vec3d& b, double margin);

    const std::vector<MeshVertex*>& vertices_;
    std::vector<Vec3d> positions_;  // of the vertices, in list order, close together
    PointGrid grid_;
    std::vector<GridCell> cells_;  // scratch of collectCellsAlong
};

}  // namespace solimbra
