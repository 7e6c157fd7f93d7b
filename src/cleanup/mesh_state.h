#pragma once
// An exact copy of everything in a mesh that a clean-up pass reads or writes: the polygon list,
// each polygon's corners and face normal, the vertex list, and every field of every vertex that
// the lists reach. Two snapshots are equal only when all of it is the same bit for bit (a NaN
// equals the same NaN, 0 and -0 differ), so a sequence of passes that leaves a mesh's snapshot
// unchanged behaves as the identity on that mesh: run again, it makes the same decisions and
// leaves the same snapshot.
//
// Polygon records are compared by what they hold and by where the list repeats them, not by
// their addresses: the passes replace polygons by new records (triangulation rebuilds every
// polygon it splits) and no decision depends on which record holds a polygon, only on its
// contents and on whether two list entries are the same record. So each polygon entry is named
// by the position of the first entry of its record. Vertex records are compared by address: no
// pass creates or replaces one.
//
// The clean-up sequences use this to stop repeating rounds that can no longer change anything.

#include <cstdint>
#include <vector>

#include "mesh/mesh_model.h"

namespace solimbra {

class MeshState {
public:
    explicit MeshState(const PolygonMesh& mesh);
    bool operator==(const MeshState&) const = default;

private:
    std::vector<const void*> records_;  // corners and the vertex list, in order
    std::vector<uint64_t> fields_;      // sizes, normals and vertex fields as bits
};

}  // namespace solimbra
