#pragma once
// Sorted projections of a tree node's records onto the directions of plane families, for the
// splitter choice.
//
// For a family with direction n, every record of the node has a projection interval
// [lo, hi] = [min, max] of projectOnto(n, corner) over its three corners. The table holds the
// intervals twice, sorted by lo and sorted by hi. A group of the family places a record by the
// interval alone wherever it lies clear of the group's thresholds (plane_families.h), so counting
// the records on each side of a group's plane takes a few binary searches, and only the records
// whose interval ends lie near the plane need to be looked at one by one.
//
// A child node's tables come from its parent's by keeping, in order, the entries of the records
// that went to the child and merging in the pieces cut for it, so the tables are sorted once per
// build, not once per node.

#include <cstdint>
#include <vector>

#include "csg/plane_families.h"

namespace solimbra {

struct ProjectionEntry {
    double lo;
    double hi;
    uint32_t position;  // the record's index in the node's array
};

struct FamilyTable {
    uint32_t family = 0;
    std::vector<ProjectionEntry> byLo;  // ascending lo
    std::vector<ProjectionEntry> byHi;  // ascending hi
};

// The projection interval of a record onto a direction.
ProjectionEntry projectRecord(const Vec3d& direction, const TreeTriangle& record,
                              uint32_t position);

// Fills byHi from byLo and sorts both.
void sortProjections(FamilyTable& table);

// A table of `family` over records[0 .. count), sorted here. `record(i)` gives the i-th record.
template <typename RecordAt>
FamilyTable makeFamilyTable(const PlaneCatalogue& catalogue, uint32_t family, uint32_t count,
                            const RecordAt& record) {
    FamilyTable table;
    table.family = family;
    table.byLo.reserve(count);
    const Vec3d& direction = catalogue.family(family).direction;
    for (uint32_t i = 0; i < count; ++i) table.byLo.push_back(projectRecord(direction, record(i), i));
    sortProjections(table);
    return table;
}

// Where a parent's record went: a position in one child, or nowhere (the splitter, a record that
// was cut).
inline constexpr uint32_t goneFromNode = 0xffffffffu;

// A piece cut for a child, to be merged into the child's tables.
struct PieceEntry {
    uint32_t position;  // in the child
    const TreeTriangle* record;
};

// Where the parent's records went: `sideOf[parent position]` is 0 for the first child, 1 for the
// second, or goneFromNode, and `positionOf[parent position]` the position in that child.
struct ChildPlacement {
    std::vector<uint32_t> sideOf;
    std::vector<uint32_t> positionOf;
};

// The two children's tables from the parent's, in one pass over it: each child's entries in order,
// renumbered, with the entries of its pieces (projected here) merged in. `wanted[k]` says whether
// child k needs the table; the vectors of the children's tables are reused.
void deriveFamilyTables(const PlaneCatalogue& catalogue, const FamilyTable& parent,
                        const ChildPlacement& placement, const std::vector<PieceEntry>* pieces[2],
                        const bool wanted[2], FamilyTable* children[2]);

}  // namespace solimbra
