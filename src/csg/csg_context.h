#pragma once
// What the geometry work of one Boolean operation depends on besides its operands. compute()
// (compute/computation.h) makes one context per computation and hands it down explicitly, so a
// routine's parameters say whether its work depends on it:
//
// - the paths (mesh/algorithm_paths.h): which implementation the accelerated routines run;
// - the storage kept from one computation to the next (CsgScratch): a chain of operations builds
//   trees and grids of about the same size step after step, and memory fetched afresh from the
//   system costs a page fault per page on first touch;
// - the index of the vertex list being clipped (crossing_vertex_search.h), set for one clip and
//   used by the crossing-vertex searches of its cuts.
//
// Nothing here changes a result: the paths give the same results bit for bit, the storage lends
// its capacity and tables that are entry for entry those a build would sort afresh, and the index
// finds the vertex the straightforward search finds.

#include <cstdint>
#include <memory>
#include <vector>

#include "csg/kept_root_tables.h"
#include "csg/plane_families.h"
#include "csg/tree_triangle.h"
#include "csg/vertex_grid.h"
#include "mesh/algorithm_paths.h"
#include "mesh/csg_workspace.h"

namespace solimbra {

class CrossingVertexIndex;

// The largest per-record arrays of an accelerated tree build (classification_tree.cpp), handed
// from one build to the next, bounded by the largest build; and the root tables of the last build
// that made tables, from which the next build carries the tables of the records it shares with it
// (kept_root_tables.h).
struct TreeBuildStorage {
    std::vector<TreeTriangle> records;
    std::vector<CandidatePlane> planes;
    std::vector<uint32_t> positionOf;
    std::vector<uint8_t> sideOf;
    KeptRootTables rootTables;
};

// Storage the Boolean operations keep between computations; its contents mean nothing.
struct CsgScratch {
    TreeBuildStorage treeBuild;
    std::vector<VertexGrid::Cell> gridCells;  // the cells of the largest vertex grid that died
};

struct CsgContext {
    AlgorithmPaths paths = AlgorithmPaths::Accelerated;
    // Storage lent to trees and grids; null: they fetch their own and release it.
    CsgScratch* scratch = nullptr;
    // The index of the vertex list being clipped, null outside an indexed clip.
    CrossingVertexIndex* crossingIndex = nullptr;
    // An operand of the computation reaches beyond 2^36 from the origin: both solids' trees build
    // with farTreeTolerance (tree_triangle.h), as a far solid's cuts of the other's pieces carry
    // the rounding of the far coordinates too.
    bool beyondReach = false;
};

// The workspace's scratch storage, made on first use; it lives as long as the workspace.
CsgScratch& keptScratch(CsgWorkspace& workspace);

}  // namespace solimbra
