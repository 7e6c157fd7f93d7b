#pragma once
// The queue of polygon merging with its candidate search: the polygons waiting to be tried,
// indexed by where their edges start, so that the candidates of the polygon being tried are found
// without comparing its edges with every edge of every polygon in the queue.
//
// The plain search lists, for each edge a-b of P in order, every polygon Q behind P in the queue
// (in queue order, never P's own record), once for every edge c-d of Q (in Q's order) that matches
// a-b: a matches c and b matches d, or a matches d and b matches c (cornersMatch, 0.01 on x, y, z,
// u and v). A match needs c within 0.01 of a or of b on every axis, so the index files every edge
// under the grid cell of its start c (point_grid.h) and hands out, for a-b, the edges starting in
// the cells around a and around b, widened by twice the tolerance. Those are put to the very same
// exact test in queue order and then edge order, which is the order of their numbers: the entries
// are numbered by their position at the start of the pass, and the queue behind the front only
// ever loses entries (a joined polygon goes to the front and is tried at once).
//
// An edge that no waiting edge matches (whatever its polygon) never gets a match later, because
// entries only ever leave the queue and corners never move during the pass. The index remembers
// such edges by their two corner records and does not search for them again: a joined polygon
// inherits most of its edges from the polygons it was joined from.
//
// A corner with a coordinate that is not finite matches nothing. Edges with a corner beyond the
// grid's reach are compared with every waiting edge, as the plain search does.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cleanup/point_grid.h"
#include "mesh/mesh_model.h"

namespace solimbra {

class MergeCandidateIndex {
public:
    // Indexes every polygon of the list as entry i, its position there, on a grid of the given
    // cell size; all entries wait. The list must outlive the index, and the polygons' corners must
    // neither change nor move while it is used.
    MergeCandidateIndex(const std::vector<MeshPolygon*>& polygons, double cellSize);

    bool waiting(std::size_t entry) const { return waiting_[entry] != 0; }
    // The entry leaves the queue.
    void remove(std::size_t entry) { waiting_[entry] = 0; }

    // Appends the candidates that edge i of P (from corner i to the next) contributes, in the
    // plain search's order: every waiting entry other than P's record with an edge matching it,
    // by entry and then by edge, once per matching edge.
    void appendEdgeCandidates(const MeshPolygon& p, std::size_t i,
                              std::vector<MeshPolygon*>& candidates);

private:
    // An edge c-d of an entry's polygon, numbered in entry order and then edge order.
    struct Edge {
        uint32_t entry;
        const MeshVertex* c;
        const MeshVertex* d;
    };
    // Collects into found_ the numbers of the waiting edges that may match a-b, ascending.
    void collectNear(const MeshVertex& a, const MeshVertex& b);
    void collectAll();

    // A set of (first corner, second corner) pairs: open addressing in one array, a power of two
    // in size and at most half full, so that remembering an edge costs no allocation of its own.
    class CornerPairSet {
    public:
        bool contains(const MeshVertex* first, const MeshVertex* second) const;
        void insert(const MeshVertex* first, const MeshVertex* second);

    private:
        struct Slot {
            const MeshVertex* first = nullptr;  // nullptr: a free slot
            const MeshVertex* second = nullptr;
        };
        std::size_t slotOf(const MeshVertex* first, const MeshVertex* second) const;
        std::vector<Slot> slots_;
        std::size_t size_ = 0;
    };

    const std::vector<MeshPolygon*>& polygons_;
    std::vector<char> waiting_;
    std::vector<Edge> edges_;
    PointGrid grid_;
    std::vector<GridCell> cells_;  // scratch
    std::vector<uint32_t> found_;  // scratch
    // Edges (first corner, second corner) known to match no waiting edge.
    CornerPairSet unmatched_;
};

}  // namespace solimbra
