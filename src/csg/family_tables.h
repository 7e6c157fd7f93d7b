#pragma once
// Sorted projections of a tree node's records onto the directions of plane families, for the
// splitter choice.
//
// For a family with direction n, every record of the node has a projection interval
// [lo, hi] = [min, max] of projectOnto(n, corner) over its three corners. The table holds the
// records sorted by lo and, separately, by hi. A group of the family places a record by the
// interval alone wherever it lies clear of the group's thresholds (plane_families.h), so counting
// the records on each side of a group's plane takes a few binary searches, and only the records
// whose interval ends lie near the plane need to be looked at one by one.
//
// The keys are the interval ends rounded to single precision: half the memory to sort and hand
// down, for a rounding of at most keyRounding (projectionKeyRounding), which the splitter choice
// adds to its margins.
//
// Entries name records by their index in the build's record pool, which does not change from node
// to node: a child's tables are its parent's with the entries of the records that went elsewhere
// left out, in order, and the pieces cut for it merged in. The tables are thus sorted once per
// build, at the root, not once per node.

#include <cstdint>
#include <memory>
#include <vector>

#include "csg/plane_families.h"

namespace solimbra {

struct ProjectionEntry {
    float key;    // lo or hi, rounded to single precision (tableKey)
    uint32_t id;  // the record's index in the pool
};

// A projection as a table holds it.
inline float tableKey(double projection) { return static_cast<float>(projection); }

// Bound of |tableKey(x) - x| for every projection x of a point within the bounds onto a family's
// direction (a unit vector up to single precision): 2^-23 of the largest such projection, plus
// the smallest subnormal step. Infinite when the projections could leave the single-precision
// range; the tables are then of no use.
double projectionKeyRounding(const BuildBounds& bounds);

// Bound of how far tableKey rounds a projection x across `level`, a value of magnitude at most
// `magnitude`: x >= level gives tableKey(x) >= level - keyRoundingAt(magnitude), and x <= level
// gives tableKey(x) <= level + keyRoundingAt(magnitude), wherever x lies, as rounding never
// reverses an order and rounds `level` itself by at most 2^-24 of it. A comparison of keys with a
// level near a plane needs room for the rounding there, not for that of the largest key.
double keyRoundingAt(double magnitude);

// An array of entries whose storage is refilled node after node without being cleared first.
class EntryArray {
public:
    const ProjectionEntry* begin() const { return items_.get(); }
    const ProjectionEntry* end() const { return items_.get() + size_; }
    std::size_t size() const { return size_; }
    const ProjectionEntry& operator[](std::size_t i) const { return items_[i]; }

    // Room for `count` entries, the old ones given up; setSize then says how many were written.
    ProjectionEntry* prepare(std::size_t count);
    void setSize(std::size_t count) { size_ = count; }
    void swap(EntryArray& other) noexcept;

private:
    std::unique_ptr<ProjectionEntry[]> items_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

struct FamilyTable {
    uint32_t family = 0;
    EntryArray byLo;  // ascending lo
    EntryArray byHi;  // ascending hi
};

struct ProjectionInterval {
    double lo;
    double hi;
};

// The projection interval of a record onto a direction.
ProjectionInterval projectRecord(const Vec3d& direction, const TreeTriangle& record);

// Working lists of the sorts that make tables, kept from one table to the next.
struct TableSortScratch {
    std::vector<uint64_t> byLo, byHi, spare;
};

// The table of `family` over the records ids[0 .. count) of `pool`, sorted here in `scratch`.
FamilyTable makeFamilyTable(TableSortScratch& scratch, const PlaneCatalogue& catalogue,
                            uint32_t family, const std::vector<TreeTriangle>& pool,
                            const uint32_t* ids, uint32_t count);

// The table of `family` over a build's records (pool indices), from `kept`, a table of the same
// direction over an earlier build's records: `renumbered[i]` is the pool index of the record with
// the corners of the earlier record i, or absentRecord (an entry for every record of `kept`), and
// the indices must rise with the earlier numbers; `fresh` lists, in rising order, the records not
// in `kept`. A record's keys depend on its corners and the direction alone, so the kept entries
// keep their keys and their order; the fresh entries are sorted here and merged in, equal keys in
// rising record order. The result is entry for entry the table makeFamilyTable sorts afresh.
inline constexpr uint32_t absentRecord = 0xffffffffu;
FamilyTable carryFamilyTable(TableSortScratch& scratch, const PlaneCatalogue& catalogue,
                             uint32_t family, const std::vector<TreeTriangle>& pool,
                             const FamilyTable& kept, const std::vector<uint32_t>& renumbered,
                             const std::vector<uint32_t>& fresh);

// Working lists of the pieces' entries when tables are derived, kept from one table to the next.
struct PieceEntryScratch {
    std::vector<ProjectionEntry> byLo[2], byHi[2];
};

// Where a parent's records went, by pool index: 0 to the first child, 1 to the second, or
// goneFromNode (the splitter, a record that was cut).
inline constexpr uint8_t goneFromNode = 2;

// The two children's tables from the parent's, in one pass over each of its arrays: each child's
// entries in order, with the entries of its pieces (pool indices, projected here) merged in.
// `children[k]` is null for a child that needs no table; the vectors of the others are reused.
void deriveFamilyTables(PieceEntryScratch& scratch, const PlaneCatalogue& catalogue,
                        const FamilyTable& parent, const std::vector<TreeTriangle>& pool,
                        const std::vector<uint8_t>& sideOf, const std::vector<uint32_t>* pieces[2],
                        FamilyTable* children[2]);

}  // namespace solimbra
