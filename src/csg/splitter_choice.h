#pragma once
// The splitter choice of a classification tree node.
//
// Every record of a node is a candidate. Its score counts, over all records of the node (itself
// included), how they lie against its plane with the build tolerance: each record it would cut
// costs `splitWeight`, and the surplus of front records over back records, or the reverse, costs
// `balanceWeight` per record. The candidate with the lowest score splits the node; among equal
// scores the earliest in array order wins.
//
// Scoring every candidate against every record is quadratic in the records of a node, and chained
// results make nodes of thousands of records. The accelerated choice gets the very same choice
// with far less work:
// - candidates whose planes coincide up to rounding form a group, and groups whose planes are
//   parallel up to rounding a family (plane_families.h); a record that lies clearly on one side of
//   a group's thresholds counts the same for every member, and only records near a threshold are
//   classified exactly, member by member;
// - for a family, the node keeps its records' projection intervals onto the family's direction
//   sorted (family_tables.h), so the records on each side of a group's plane are counted by binary
//   searches, and only the records whose intervals end near the plane are looked at;
// - those counts give each group a lower bound of its members' scores before any record is looked
//   at; groups are scored best bound first, and a group whose bound cannot beat the best score
//   found so far is not scored at all.
// "Clearly" means beyond a bound of everything the members and the rounding may differ by; within
// it the exact computation decides, so no count that matters can differ from the straightforward
// one. The straightforward choice stays beside it (splitter_choice_reference.cpp) as its
// reference.

#include <cstdint>
#include <memory>
#include <vector>

#include "csg/family_tables.h"
#include "csg/plane_families.h"
#include "csg/tree_triangle.h"
#include "mesh/algorithm_paths.h"

namespace solimbra {

// How the records of a node lie against one candidate's plane.
struct SideTally {
    int64_t front = 0;     // no corner behind (also a record lying in the plane)
    int64_t back = 0;      // a corner behind and none in front
    int64_t spanning = 0;  // corners on both sides
};

// splitWeight * spanning + balanceWeight * |front - back|.
int64_t splitterScore(const SideTally& tally, int splitWeight, int balanceWeight);

// The outcome of a choice: the splitting record, and whether the node is flat, that is, no record
// has a corner behind the plane of any record (all lie in one plane within the tolerance, or in
// front of each other's planes). In a flat node every candidate scores alike and every record but
// the splitter goes to the front child, which is flat again (the accelerated build makes such a
// subtree without choosing). Only the accelerated choice reports flat nodes.
struct SplitterChoice {
    uint32_t index = 0;
    bool flat = false;
};

// Nodes of at most this many records are scored the straightforward way: for them the index
// costs more than it saves.
inline constexpr uint32_t smallNodeRecords = 24;

// The records of a node as the accelerated build holds them: a pool of records with their
// candidate planes, the node's array as pool indices, the build's catalogue and the node's family
// tables.
struct RecordPool {
    std::vector<TreeTriangle> records;
    std::vector<CandidatePlane> planes;
};

struct IndexedNode {
    const RecordPool* pool = nullptr;
    const uint32_t* ids = nullptr;  // the node's array: ids[position] indexes the pool
    uint32_t count = 0;
    const uint32_t* positionOf = nullptr;  // by pool index: the position in the node's array
    const PlaneCatalogue* catalogue = nullptr;
    const std::vector<FamilyTable>* tables = nullptr;
    double keyRounding = 0;  // projectionKeyRounding of the catalogue's bounds

    const TreeTriangle& record(uint32_t position) const { return pool->records[ids[position]]; }
    const CandidatePlane& plane(uint32_t position) const { return pool->planes[ids[position]]; }
};

// Working memory of the choices of one build, reused from node to node (its buffers are the
// choice's own, splitter_choice.cpp).
class SplitterScratch {
public:
    struct Buffers;
    SplitterScratch();
    ~SplitterScratch();
    SplitterScratch(const SplitterScratch&) = delete;
    SplitterScratch& operator=(const SplitterScratch&) = delete;
    Buffers& buffers() { return *buffers_; }

private:
    std::unique_ptr<Buffers> buffers_;
};

// A family gets a table in a node when it has at least this many groups among the node's
// candidates. Even for one group the table pays: its bound spares most groups the look at every
// record that a group without a table needs.
inline constexpr uint32_t tableGroupMinimum = 1;

// Most tables a node keeps. Solids whose faces point every way make as many families as faces;
// tables for all of them would take memory and time quadratic in the records. The families with
// the most groups get tables, the others are scored by looking at every record.
inline constexpr std::size_t tableLimit = 32;

// A build whose root has fewer records than this makes no tables at all, for the root or its
// descendants: sorting a table's two arrays costs more than the counts it spares a node that small
// (a small solid of turned primitives has a family or two per face), and its nodes are scored by
// the chunk counts. Larger roots make tables and hand them down.
inline constexpr std::size_t tableRootMinimum = 512;

// The families that get tables at the root node of a build: those with at least
// tableGroupMinimum groups among its candidates, the tableLimit families with the most groups at
// most, most groups first.
std::vector<uint32_t> tableFamilies(const IndexedNode& node);

// The tables of the root node of a build, one per family of tableFamilies, in that order; none
// where the projections could leave the single-precision range (an infinite keyRounding).
std::vector<FamilyTable> rootTables(const IndexedNode& node);

// The accelerated choice for a node of the accelerated build.
SplitterChoice chooseIndexedSplitter(const IndexedNode& node, int splitWeight, int balanceWeight,
                                     double t, SplitterScratch& scratch);

// The choice for the non-empty `records`, by the given paths (mesh/algorithm_paths.h); both give
// the same index. The accelerated path indexes the records as the root of a build.
SplitterChoice chooseSplitter(const TriangleArray& records, int splitWeight, int balanceWeight,
                              double t, AlgorithmPaths paths);

// Every candidate's tally, in array order, by the accelerated counting (no bounds, no
// shortcuts), with the records indexed as the root of a build.
void tallyCandidates(const TriangleArray& records, double t, std::vector<SideTally>& tallies);

// The straightforward choice: every candidate scored against every record; the earliest candidate
// with the lowest score below the largest 32-bit signed integer (0 when there is none).
uint32_t chooseSplitterReference(const TriangleArray& records, int splitWeight, int balanceWeight,
                                 double t);

// The straightforward tally of one candidate: every record classified against its plane.
SideTally tallyCandidateReference(const TriangleArray& records, uint32_t candidate, double t);

}  // namespace solimbra
