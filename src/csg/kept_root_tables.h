#pragma once
// The root tables of one accelerated tree build kept for the next. A chain of operations builds
// the tree of object A step after step, and most of A's triangles come back from one step to the
// next with the very same corners. A table's order depends on nothing but each record's corners
// and its family's direction (family_tables.h), so the next build's table of a direction kept
// here is the kept one with the records that are gone taken out and the new ones sorted and
// merged in (carryFamilyTable): entry for entry the table a fresh sort gives, for the price of a
// pass or two over it instead of the sorts.

#include <array>
#include <cstdint>
#include <vector>

#include "csg/family_tables.h"
#include "csg/splitter_choice.h"

namespace solimbra {

class KeptRootTables {
public:
    // The tables of the root `node` of a build (its array the pool's records 0, 1, ... in order),
    // as rootTables makes them, carried from the kept ones where their directions match. The
    // node's records are then kept in place of the earlier ones, and its tables once the build
    // hands them back (keep): the build reads them first, and no copy is made.
    std::vector<FamilyTable> rootTables(const IndexedNode& node);

    // Keeps `tables`, the ones rootTables returned last, unchanged, and gives `tables` the storage
    // of the tables kept before, to be used again. Until it is called, nothing can be carried.
    void keep(std::vector<FamilyTable>& tables);

    // Keeps nothing.
    void forget();

private:
    using Corners = std::array<Vec3d, 3>;

    // The earliest kept record not taken yet with the corners of `record` (whose cornerHash is
    // `hash`), now taken; absentRecord when there is none.
    uint32_t takeKeptRecord(const TreeTriangle& record, uint64_t hash);
    void keepRisingMatches(uint32_t count);

    struct Table {
        Vec3d direction;
        FamilyTable table;
    };
    std::vector<Table> tables_;
    std::vector<Vec3d> directions_;     // of the tables rootTables returned last, until keep
    std::vector<FamilyTable> retired_;  // the tables kept before them, until keep
    std::vector<Corners> corners_;      // the kept records' corners, by number
    std::vector<uint64_t> hashes_;      // their hashes
    std::vector<uint32_t> slots_;       // open addressing by hash: 1 + a record's number, 0 empty
    // Working lists of a build.
    std::vector<uint32_t> renumbered_;
    std::vector<uint32_t> fresh_;
    std::vector<uint64_t> presentHashes_;
    std::vector<uint32_t> match_;   // by present record: the kept one it is, or absentRecord
    std::vector<uint8_t> taken_;    // by kept record
    std::vector<uint32_t> tails_;   // keepRisingMatches'
    std::vector<uint32_t> before_;  // keepRisingMatches'
    std::vector<uint8_t> inRun_;    // keepRisingMatches'
    TableSortScratch scratch_;
};

}  // namespace solimbra
