#pragma once
// One polygon's corners looked up by record and by vertex index, with the box around their
// positions. Polygon merging asks these questions of the polygon P being tried about every
// candidate: where a candidate's corners occur in P's loop (shared edges and shared vertices),
// which corner follows a given one (the chain's direction, the walk off the chain), and whether P
// lies in the candidate's plane. Searching P's loop for each costs P's size per candidate; with
// the index built once per turn, in time linear in P's corners, they cost the candidate's size.
//
// Positions are 0 ... n-1 in the loop. Each record's positions, and each index value's, are
// chained in ascending order: firstOf gives the first, nextOf the one after a given position.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "mesh/mesh_model.h"

namespace solimbra {

class CornerIndex {
public:
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

    // Indexes the polygon's corners (no null corner), which must not change while the index is
    // used.
    explicit CornerIndex(const MeshPolygon& polygon);

    const MeshPolygon& polygon() const { return polygon_; }
    std::size_t size() const { return polygon_.vertices.size(); }
    const MeshVertex* at(std::size_t position) const { return polygon_.vertices[position]; }

    // The first position of the record in the loop, npos when it is no corner; the next position
    // of the same record after `position`, npos after the last.
    std::size_t firstOf(const MeshVertex* record) const;
    std::size_t nextOf(std::size_t position) const { return next_[position]; }
    // The same by the corners' `index` values.
    std::size_t firstOfIndex(int32_t index) const;
    std::size_t nextOfIndex(std::size_t position) const { return next_[size() + position]; }

    // The same as successorCorner(polygon(), corner).
    MeshVertex* successorOf(const MeshVertex* corner) const;
    // Appends the corners met walking by successorOf from `start` until `stop` (excluded), at most
    // one lap; true when `stop` was met. On failure `out` may hold part of the walk.
    bool walk(MeshVertex* start, const MeshVertex* stop, std::vector<MeshVertex*>& out) const;

    // True when every coordinate of every corner is finite; lo and hi then bound the positions.
    bool finite() const { return finite_; }
    const Vec3d& lo() const { return lo_; }
    const Vec3d& hi() const { return hi_; }

private:
    struct Slot {
        const MeshVertex* record = nullptr;
        int32_t index = 0;
        std::size_t first = npos;  // npos: a free slot
    };
    std::size_t recordSlot(const MeshVertex* record) const;
    std::size_t indexSlot(int32_t index) const;

    const MeshPolygon& polygon_;
    // Two hash tables in one array, by record and then by index value: open addressing, each a
    // power of two (tableSize_) in size and at most half full.
    std::vector<Slot> slots_;
    std::size_t tableSize_ = 0;
    // The chains: the next position of the same record at [k], of the same index at [n + k].
    std::vector<std::size_t> next_;
    bool distinct_ = true;  // no record occurs twice
    bool finite_ = true;
    Vec3d lo_, hi_;
};

}  // namespace solimbra
