// The accelerated splitter choice (see splitter_choice.h): groups of coincident planes scored
// together, records counted through sorted projections, groups taken best bound first, exact
// classification wherever a bound leaves a doubt.
#include "csg/splitter_choice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "mesh/algorithm_paths.h"

namespace solimbra {
namespace {

void addSide(SideTally& tally, BuildSide side) {
    switch (side) {
        case BuildSide::Front: ++tally.front; break;
        case BuildSide::Back: ++tally.back; break;
        case BuildSide::Spanning: ++tally.spanning; break;
    }
}

// The weights of a choice; `bounded` when neither is negative, so that lower bounds of scores
// hold.
struct Weights {
    int split;
    int balance;
    bool bounded;
};

// The best candidate so far: the lowest score and, among equal scores, the earliest record. It
// starts as the straightforward choice does, at the largest 32-bit signed integer and record 0.
struct BestCandidate {
    int64_t score = std::numeric_limits<int32_t>::max();
    uint32_t index = 0;

    bool beatenBy(int64_t candidateScore, uint32_t candidate) const {
        return candidateScore < score || (candidateScore == score && candidate < index);
    }
};

// A group present in the node (or a candidate without a group) with what the choice knows of it.
struct ScoringUnit {
    uint32_t group = noGroup;
    uint32_t firstMember = 0;  // the members' positions are members[firstMember, + memberCount)
    uint32_t memberCount = 0;
    int32_t table = -1;  // the family's table in the node, or -1: the records are scanned
    int64_t bound = 0;   // lower bound of the members' scores
    // From the table: records with a corner clearly behind, records clearly in front, records
    // with a corner clearly in front, and the index ranges of the records near the thresholds in
    // the two sorted arrays (see TableCounts).
    int64_t behind = 0, clearFront = 0, reachFront = 0;
    uint32_t nearBackBegin = 0, nearBackEnd = 0, nearFrontBegin = 0, nearFrontEnd = 0;
};

// A group's thresholds against its family's projection, widened by its comparison margin: a
// record's corner lies clearly behind the back threshold when sign * projection + offset <
// backLow, clearly not behind above backHigh, clearly in front above frontHigh and clearly not in
// front below frontLow. In terms of the table keys b (the record's lowest signed projection) and
// f (its highest), widened once more by the keys' rounding, the record has a corner clearly
// behind when b < keyBackLow, one clearly in front when f > keyFrontHigh, none in front when
// f < keyFrontLow, and lies clearly in front when b > keyFrontHigh.
struct Thresholds {
    double backLow, backHigh, frontLow, frontHigh;
    double keyBackLow, keyFrontLow, keyFrontHigh;
};

// The key thresholds keep room for the rounding of the keys at the thresholds themselves (at about
// the plane's own projection, -offset), where it is less than that of the largest key
// (keyRounding): for the top of a slab 2.25 above the origin in a build 400 across, 3e-7 against
// 5e-5. The larger room is more than the tolerance, and left every record lying in the plane near
// both thresholds, to be classified exactly.
Thresholds thresholdsOf(const PlaneGroup& group, double t, double keyRounding) {
    const double margin = comparisonMargin(group, t);
    const double level = (std::fabs(t) + std::fabs(group.offset) + margin) * (1 + 0x1p-40);
    const double keyMargin = margin + std::min(keyRounding, keyRoundingAt(level));
    Thresholds th;
    th.backLow = -t - margin;
    th.backHigh = -t + margin;
    th.frontLow = t - margin;
    th.frontHigh = t + margin;
    th.keyBackLow = -t - group.offset - keyMargin;
    th.keyFrontLow = t - group.offset - keyMargin;
    th.keyFrontHigh = t - group.offset + keyMargin;
    return th;
}

// Class of a record for every member of a group, or Undecided when a corner lies so close to a
// threshold that some member may see it otherwise.
enum class GroupVerdict { Front, Back, Spanning, Undecided };

GroupVerdict familyVerdict(const Vec3d& direction, const PlaneGroup& group, const Thresholds& th,
                           const TreeTriangle& record) {
    int behind = 0, notBehind = 0, inFront = 0, notInFront = 0;
    for (const Vec3d* corner : {&record.a, &record.b, &record.c}) {
        const double d = group.sign * projectOnto(direction, *corner) + group.offset;
        if (d < th.backLow) {
            ++behind;
        } else if (d > th.backHigh) {
            ++notBehind;
        }
        if (d > th.frontHigh) {
            ++inFront;
        } else if (d < th.frontLow) {
            ++notInFront;
        }
    }
    if (notBehind == 3) return GroupVerdict::Front;
    if (behind > 0 && inFront > 0) return GroupVerdict::Spanning;
    if (behind > 0 && notInFront == 3) return GroupVerdict::Back;
    return GroupVerdict::Undecided;
}

// The arrays that hold a group's b and f keys: for members along the family's direction, b = lo
// (ascending in byLo) and f = hi (in byHi); against it, b = -hi and f = -lo, so the same arrays
// hold them in descending order.
const EntryArray& backArray(const FamilyTable& table, double sign) {
    return sign > 0 ? table.byLo : table.byHi;
}
const EntryArray& frontArray(const FamilyTable& table, double sign) {
    return sign > 0 ? table.byHi : table.byLo;
}
double backKey(const ProjectionInterval& interval, double sign) {
    return sign > 0 ? tableKey(interval.lo) : -tableKey(interval.hi);
}
double frontKey(const ProjectionInterval& interval, double sign) {
    return sign > 0 ? tableKey(interval.hi) : -tableKey(interval.lo);
}

// A count wanted from a sorted array: the entries with key below `value` (or, `inclusive`, not
// above it), written to *target.
struct CountQuery {
    double value;
    bool inclusive;
    uint32_t* target;
};

// A run of records of a node that lie close together, with the box of their corners:
// chunkOrder[begin, end) in the scratch holds their positions.
struct RecordChunk {
    uint32_t begin, end;
    Vec3d low, high;
};

// Records per chunk: a plane that misses a chunk's box places all of them with one test. Small
// chunks hug the surface closely, so a plane crosses few; the count of the chunks it misses costs
// little beside the records of those it crosses (4 against 16: 4-8 % fewer instructions on small
// turned solids, the same on drilled and tilted slabs).
constexpr uint32_t chunkRecords = 4;

}  // namespace

// The buffers of the choices of one build.
struct SplitterScratch::Buffers {
    std::vector<uint32_t> groupUnit;   // per catalogue group: its unit in the current node
    std::vector<int32_t> familyTable;  // per family: its table in the current node, or -1
    std::vector<uint32_t> seen;        // per position: stamp of the last group that looked at it
    uint32_t stamp = 0;
    std::vector<ScoringUnit> units;
    std::vector<uint32_t> members;
    std::vector<uint32_t> undecided;
    std::vector<std::array<uint32_t, 4>> rawCounts;
    std::vector<std::vector<CountQuery>> loQueries, hiQueries;  // per table
    std::vector<RecordChunk> chunks;      // the node's records in small boxes, when some unit needs
    std::vector<uint64_t> chunkOrder;     // them: positions in the chunks' order (low 32 bits)
    std::vector<uint32_t> crossedChunks;  // the chunks a unit's plane may cross
};

SplitterScratch::SplitterScratch() : buffers_(std::make_unique<Buffers>()) {}
SplitterScratch::~SplitterScratch() = default;

namespace {

// The first index from `from` on whose entry is not before `value` (key < value, or with
// `inclusive` key <= value): galloping from `from`, then a binary search in the last stride, so
// that ascending queries cost what a binary search costs for few of them and what a sweep costs
// for many.
std::size_t gallop(const EntryArray& entries, std::size_t from, double value, bool inclusive) {
    const std::size_t n = entries.size();
    auto before = [&](std::size_t i) {
        return inclusive ? entries[i].key <= value : entries[i].key < value;
    };
    std::size_t low = from, step = 1;
    while (low + step <= n && before(low + step - 1)) {
        low += step;
        step *= 2;
    }
    std::size_t high = std::min(n, low + step);
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (before(middle)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

// Answers the queries on one sorted array, in ascending order of their values.
void answerQueries(const EntryArray& entries, std::vector<CountQuery>& queries) {
    std::sort(queries.begin(), queries.end(),
              [](const CountQuery& p, const CountQuery& q) { return p.value < q.value; });
    std::size_t below = 0, notAbove = 0;
    for (const CountQuery& query : queries) {
        if (query.inclusive) {
            notAbove = gallop(entries, notAbove, query.value, true);
            *query.target = static_cast<uint32_t>(notAbove);
        } else {
            below = gallop(entries, below, query.value, false);
            *query.target = static_cast<uint32_t>(below);
        }
    }
}

// The table counts of every unit whose family has a table. Records with b > keyFrontHigh are
// front for every member, those with b < keyBackLow have a corner behind and are spanning or back
// by f; the records with b in [keyBackLow, keyFrontHigh] or f in [keyFrontLow, keyFrontHigh] are
// the near ones, looked at one by one. For members along the family's direction b = lo and f = hi;
// against it b = -hi and f = -lo, so their counts come from the other array, mirrored.
void countByTables(const IndexedNode& node, double t, std::vector<ScoringUnit>& units,
                   SplitterScratch::Buffers& buffers) {
    // Raw counts of the four queries per unit, and the queries by table.
    std::vector<std::array<uint32_t, 4>>& raw = buffers.rawCounts;
    raw.resize(units.size());
    std::vector<std::vector<CountQuery>>& byLo = buffers.loQueries;
    std::vector<std::vector<CountQuery>>& byHi = buffers.hiQueries;
    if (byLo.size() < node.tables->size()) {
        byLo.resize(node.tables->size());
        byHi.resize(node.tables->size());
    }
    for (std::size_t k = 0; k < node.tables->size(); ++k) {
        byLo[k].clear();
        byHi[k].clear();
    }
    for (std::size_t u = 0; u < units.size(); ++u) {
        ScoringUnit& unit = units[u];
        if (unit.table < 0) continue;
        const PlaneGroup& group = node.catalogue->group(unit.group);
        const Thresholds th = thresholdsOf(group, t, node.keyRounding);
        uint32_t* c = raw[u].data();
        std::vector<CountQuery>& lo = byLo[unit.table];
        std::vector<CountQuery>& hi = byHi[unit.table];
        if (group.sign > 0) {
            lo.push_back({th.keyBackLow, false, &c[0]});   // b < keyBackLow: behind
            lo.push_back({th.keyFrontHigh, true, &c[1]});  // b <= keyFrontHigh: not clear front
            hi.push_back({th.keyFrontHigh, true, &c[2]});  // f <= keyFrontHigh: not reaching front
            hi.push_back({th.keyFrontLow, false, &c[3]});  // f < keyFrontLow: before near front
        } else {
            hi.push_back({-th.keyBackLow, true, &c[0]});     // b >= keyBackLow: not behind
            hi.push_back({-th.keyFrontHigh, false, &c[1]});  // b > keyFrontHigh: clear front
            lo.push_back({-th.keyFrontHigh, false, &c[2]});  // f > keyFrontHigh: reaching front
            lo.push_back({-th.keyFrontLow, true, &c[3]});    // f >= keyFrontLow: from near front
        }
    }
    for (std::size_t k = 0; k < node.tables->size(); ++k) {
        answerQueries((*node.tables)[k].byLo, byLo[k]);
        answerQueries((*node.tables)[k].byHi, byHi[k]);
    }
    for (std::size_t u = 0; u < units.size(); ++u) {
        ScoringUnit& unit = units[u];
        if (unit.table < 0) continue;
        const uint32_t size = static_cast<uint32_t>((*node.tables)[unit.table].byLo.size());
        const uint32_t* c = raw[u].data();
        if (node.catalogue->group(unit.group).sign > 0) {
            unit.behind = c[0];
            unit.clearFront = size - c[1];
            unit.reachFront = size - c[2];
            unit.nearBackBegin = c[0];
            unit.nearBackEnd = c[1];
            unit.nearFrontBegin = c[3];
            unit.nearFrontEnd = c[2];
        } else {
            // In byHi (ascending hi, so descending b): near back is hi in [-keyFrontHigh,
            // -keyBackLow]; in byLo near front is lo in [-keyFrontHigh, -keyFrontLow].
            unit.behind = size - c[0];
            unit.clearFront = c[1];
            unit.reachFront = c[2];
            unit.nearBackBegin = c[1];
            unit.nearBackEnd = c[0];
            unit.nearFrontBegin = c[2];
            unit.nearFrontEnd = c[3];
        }
        if (unit.nearBackEnd < unit.nearBackBegin) unit.nearBackEnd = unit.nearBackBegin;
        if (unit.nearFrontEnd < unit.nearFrontBegin) unit.nearFrontEnd = unit.nearFrontBegin;
    }
}

// Lowest score of a tally with at least `spanning` records spanning and front and back apart by
// `imbalance`, when `open` records are still to be placed: each may narrow the imbalance by one.
int64_t scoreBound(int64_t spanning, int64_t imbalance, int64_t open, const Weights& weights) {
    return weights.split * spanning + weights.balance * std::max<int64_t>(0, imbalance - open);
}

// Lowest score any member can reach, from the counts alone: the near records may fall either way.
int64_t tableBound(const ScoringUnit& unit, const Weights& weights) {
    const int64_t nearBack = unit.nearBackEnd - unit.nearBackBegin;
    const int64_t nearFront = unit.nearFrontEnd - unit.nearFrontBegin;
    const int64_t spanHigh = unit.reachFront - unit.clearFront;
    const int64_t spanLow = std::max<int64_t>(0, spanHigh - nearBack);
    const int64_t balanceLow = unit.clearFront - unit.behind + spanLow;
    const int64_t balanceHigh = unit.clearFront - unit.behind + spanHigh + nearFront;
    const int64_t imbalance = balanceLow > 0 ? balanceLow : balanceHigh < 0 ? -balanceHigh : 0;
    const int64_t open = nearBack + nearFront;
    return scoreBound(spanLow, imbalance, open, weights);
}

// Everything a unit's evaluation needs.
struct NodeContext {
    const IndexedNode& node;
    double t;
    SplitterScratch::Buffers& scratch;
    const std::vector<uint32_t>& members;
};

// While a unit is scored for the choice: the best candidate so far and the weights, so that the
// look at the records stops as soon as no member can beat it.
struct Cutoff {
    const BestCandidate* best;
    Weights weights;

    // Whether a member may still beat the best, with `shared` decided for all members and `open`
    // records still to be placed, each of which may fall on either side.
    bool mayBeat(const SideTally& shared, int64_t open, uint32_t firstMember) const {
        const int64_t balance = shared.front - shared.back;
        const int64_t imbalance = balance < 0 ? -balance : balance;
        return best->beatenBy(scoreBound(shared.spanning, imbalance, open, weights), firstMember);
    }
};

// The class of record r for all members of the unit, exact for a group of one.
GroupVerdict unitVerdict(const NodeContext& c, const ScoringUnit& unit, const Thresholds& th,
                         uint32_t r) {
    const TreeTriangle& record = c.node.record(r);
    if (unit.memberCount == 1) {
        switch (classifyTriangle(c.node.record(c.members[unit.firstMember]), record, c.t)) {
            case BuildSide::Front: return GroupVerdict::Front;
            case BuildSide::Back: return GroupVerdict::Back;
            case BuildSide::Spanning: return GroupVerdict::Spanning;
        }
    }
    const PlaneGroup& group = c.node.catalogue->group(unit.group);
    return familyVerdict(c.node.catalogue->family(group.family).direction, group, th, record);
}

void countVerdict(GroupVerdict verdict, uint32_t r, SideTally& shared,
                  std::vector<uint32_t>& undecided) {
    switch (verdict) {
        case GroupVerdict::Front: ++shared.front; break;
        case GroupVerdict::Back: ++shared.back; break;
        case GroupVerdict::Spanning: ++shared.spanning; break;
        case GroupVerdict::Undecided: undecided.push_back(r); break;
    }
}

// The class of every record of a chunk for every member of a group, from the chunk's box alone:
// Front when every corner in the box lies clearly not behind the group's back threshold (each
// record then lies Front by familyVerdict), Back when every corner lies clearly behind it (and so
// clearly not in front), otherwise Undecided. `slack` bounds what the rounding of the box's
// extremes and of each corner's own projection may differ by from the exact values: the key
// rounding, 2^-23 of the largest projection, far beyond the few double-precision roundings
// either takes.
GroupVerdict chunkVerdict(const Vec3d& direction, const PlaneGroup& group, const Thresholds& th,
                          const RecordChunk& chunk, double slack) {
    const double along[3] = {group.sign * direction.x, group.sign * direction.y,
                             group.sign * direction.z};
    const double low[3] = {chunk.low.x, chunk.low.y, chunk.low.z};
    const double high[3] = {chunk.high.x, chunk.high.y, chunk.high.z};
    double least = group.offset, most = group.offset;
    for (int axis = 0; axis < 3; ++axis) {
        const double a = along[axis];
        least += a * (a >= 0 ? low[axis] : high[axis]);
        most += a * (a >= 0 ? high[axis] : low[axis]);
    }
    if (least - slack > th.backHigh) return GroupVerdict::Front;
    if (most + slack < th.backLow) return GroupVerdict::Back;
    return GroupVerdict::Undecided;
}

// Bits per axis of the cells by which the records are put into chunks.
constexpr int chunkCellBits = 10;

// Spreads the low 10 bits of v to every third bit, for a cell's key in Z order.
uint64_t spreadBits(uint64_t v) {
    v &= 0x3ff;
    v = (v | v << 16) & 0x30000ffull;
    v = (v | v << 8) & 0x300f00full;
    v = (v | v << 4) & 0x30c30c3ull;
    v = (v | v << 2) & 0x9249249ull;
    return v;
}

// Puts the node's records into chunks of chunkRecords that lie close together: ordered by the
// cell of their first corner along a Z-order curve over the node's box. Leaves no chunks where
// the key rounding is not finite (corners too large for the slack to bound).
void gatherChunks(const IndexedNode& node, SplitterScratch::Buffers& scratch) {
    scratch.chunks.clear();
    scratch.chunkOrder.clear();
    if (!std::isfinite(node.keyRounding)) return;
    Vec3d low = node.record(0).a, high = low;
    for (uint32_t r = 0; r < node.count; ++r) {
        const TreeTriangle& record = node.record(r);
        for (const Vec3d* corner : {&record.a, &record.b, &record.c}) widenBox(low, high, *corner);
    }
    constexpr double cells = 1 << chunkCellBits;
    auto cell = [&](double v, double lo, double hi) {
        const double scaled = hi > lo ? (v - lo) / (hi - lo) * cells : 0;
        return static_cast<uint64_t>(std::clamp(scaled, 0.0, cells - 1));
    };
    for (uint32_t r = 0; r < node.count; ++r) {
        const Vec3d& p = node.record(r).a;
        const uint64_t key = spreadBits(cell(p.x, low.x, high.x)) |
                             spreadBits(cell(p.y, low.y, high.y)) << 1 |
                             spreadBits(cell(p.z, low.z, high.z)) << 2;
        scratch.chunkOrder.push_back(key << 32 | r);
    }
    std::sort(scratch.chunkOrder.begin(), scratch.chunkOrder.end());
    for (uint32_t begin = 0; begin < node.count; begin += chunkRecords) {
        RecordChunk chunk{begin, std::min(node.count, begin + chunkRecords), {}, {}};
        chunk.low = chunk.high = node.record(static_cast<uint32_t>(scratch.chunkOrder[begin])).a;
        for (uint32_t k = chunk.begin; k < chunk.end; ++k) {
            const TreeTriangle& record = node.record(static_cast<uint32_t>(scratch.chunkOrder[k]));
            for (const Vec3d* corner : {&record.a, &record.b, &record.c})
                widenBox(chunk.low, chunk.high, *corner);
        }
        scratch.chunks.push_back(chunk);
    }
}

// The tally shared by a unit's members and the records they must classify each for themselves.
// With a cutoff (bounded weights only), a group without a table may be given up early: it
// returns false when no member can beat the cutoff's best, the tally then incomplete.
bool tallyUnit(const NodeContext& c, const ScoringUnit& unit, SideTally& shared,
               std::vector<uint32_t>& undecided, const Cutoff* cutoff = nullptr) {
    shared = {};
    undecided.clear();
    const IndexedNode& node = c.node;
    // A candidate without a group: the exact classification of every record.
    if (unit.group == noGroup) {
        const TreeTriangle& candidate = node.record(c.members[unit.firstMember]);
        for (uint32_t r = 0; r < node.count; ++r) {
            addSide(shared, classifyTriangle(candidate, node.record(r), c.t));
        }
        return true;
    }
    const PlaneGroup& group = node.catalogue->group(unit.group);
    const Thresholds th = thresholdsOf(group, c.t, node.keyRounding);
    // A group whose family has no table: every record looked at, a chunk at a time where the
    // node has chunks.
    if (unit.table < 0) {
        if (c.scratch.chunks.empty()) {
            for (uint32_t r = 0; r < node.count; ++r) {
                countVerdict(unitVerdict(c, unit, th, r), r, shared, undecided);
            }
            return true;
        }
        // The chunks the plane misses are counted whole first; the records of the others are
        // looked at one by one, chunk after chunk, as long as a member may beat the cutoff.
        const Vec3d& direction = node.catalogue->family(group.family).direction;
        std::vector<uint32_t>& crossed = c.scratch.crossedChunks;
        crossed.clear();
        int64_t open = 0;
        for (uint32_t k = 0; k < c.scratch.chunks.size(); ++k) {
            const RecordChunk& chunk = c.scratch.chunks[k];
            const GroupVerdict verdict =
                chunkVerdict(direction, group, th, chunk, node.keyRounding);
            const int64_t size = chunk.end - chunk.begin;
            if (verdict == GroupVerdict::Front) {
                shared.front += size;
            } else if (verdict == GroupVerdict::Back) {
                shared.back += size;
            } else {
                crossed.push_back(k);
                open += size;
            }
        }
        const uint32_t firstMember = c.members[unit.firstMember];
        for (const uint32_t k : crossed) {
            if (cutoff && !cutoff->mayBeat(shared, open + static_cast<int64_t>(undecided.size()),
                                           firstMember)) {
                return false;
            }
            const RecordChunk& chunk = c.scratch.chunks[k];
            for (uint32_t i = chunk.begin; i < chunk.end; ++i) {
                const uint32_t r = static_cast<uint32_t>(c.scratch.chunkOrder[i]);
                countVerdict(unitVerdict(c, unit, th, r), r, shared, undecided);
            }
            open -= chunk.end - chunk.begin;
        }
        return true;
    }
    // A group with a table: the clear records counted, the near ones looked at once each.
    const FamilyTable& table = (*node.tables)[unit.table];
    const Vec3d& direction = node.catalogue->family(group.family).direction;
    const EntryArray& back = backArray(table, group.sign);
    const EntryArray& front = frontArray(table, group.sign);
    const uint32_t stamp = ++c.scratch.stamp;
    int64_t nearBackReachingFront = 0;
    int64_t nearFrontBehind = 0;
    for (uint32_t k = unit.nearBackBegin; k < unit.nearBackEnd; ++k) {
        const uint32_t id = back[k].id;
        const uint32_t position = node.positionOf[id];
        const ProjectionInterval interval = projectRecord(direction, node.pool->records[id]);
        if (frontKey(interval, group.sign) > th.keyFrontHigh) ++nearBackReachingFront;
        c.scratch.seen[position] = stamp;
        countVerdict(unitVerdict(c, unit, th, position), position, shared, undecided);
    }
    for (uint32_t k = unit.nearFrontBegin; k < unit.nearFrontEnd; ++k) {
        const uint32_t id = front[k].id;
        const uint32_t position = node.positionOf[id];
        const ProjectionInterval interval = projectRecord(direction, node.pool->records[id]);
        if (backKey(interval, group.sign) < th.keyBackLow) ++nearFrontBehind;
        if (c.scratch.seen[position] == stamp) continue;
        countVerdict(unitVerdict(c, unit, th, position), position, shared, undecided);
    }
    const int64_t spanning = unit.reachFront - unit.clearFront - nearBackReachingFront;
    shared.front += unit.clearFront;
    shared.spanning += spanning;
    shared.back += unit.behind - spanning - nearFrontBehind;
    return true;
}

// Every member's exact tally: the shared tally plus its own classification of the undecided
// records; calls visit(position, tally) for each member.
template <typename Visit>
void tallyMembers(const NodeContext& c, const ScoringUnit& unit, const SideTally& shared,
                  const std::vector<uint32_t>& undecided, Visit&& visit) {
    for (uint32_t k = 0; k < unit.memberCount; ++k) {
        const uint32_t member = c.members[unit.firstMember + k];
        SideTally tally = shared;
        const TreeTriangle& candidate = c.node.record(member);
        for (const uint32_t r : undecided)
            addSide(tally, classifyTriangle(candidate, c.node.record(r), c.t));
        visit(member, tally);
    }
}

// The units of a node: its groups present, and its candidates without a group, each with its
// members' positions in `members`, in array order.
void gatherUnits(const IndexedNode& node, SplitterScratch::Buffers& scratch,
                 std::vector<ScoringUnit>& units, std::vector<uint32_t>& members) {
    units.clear();
    // 1. A unit per group present and per candidate without a group, members counted.
    for (uint32_t p = 0; p < node.count; ++p) {
        const CandidatePlane& plane = node.plane(p);
        if (plane.group == noGroup) {
            units.push_back({});
            units.back().memberCount = 1;
            continue;
        }
        uint32_t& slot = scratch.groupUnit[plane.group];
        if (slot == noGroup) {
            slot = static_cast<uint32_t>(units.size());
            units.push_back({});
            units.back().group = plane.group;
            units.back().table = scratch.familyTable[plane.family];
        }
        ++units[slot].memberCount;
    }
    // 2. The members laid out unit by unit, in array order within each.
    uint32_t next = 0;
    for (ScoringUnit& unit : units) {
        unit.firstMember = next;
        next += unit.memberCount;
        unit.memberCount = 0;
    }
    members.resize(next);
    uint32_t looseUnit = 0;
    for (uint32_t p = 0; p < node.count; ++p) {
        const CandidatePlane& plane = node.plane(p);
        uint32_t u;
        if (plane.group == noGroup) {
            while (units[looseUnit].group != noGroup) ++looseUnit;
            u = looseUnit++;
        } else {
            u = scratch.groupUnit[plane.group];
        }
        members[units[u].firstMember + units[u].memberCount++] = p;
    }
}

// Chunks for the node when some group of it has no table (its members would otherwise look at
// every record), none otherwise.
void prepareChunks(const IndexedNode& node, const std::vector<ScoringUnit>& units,
                   SplitterScratch::Buffers& scratch) {
    scratch.chunks.clear();
    for (const ScoringUnit& unit : units) {
        if (unit.group != noGroup && unit.table < 0) {
            gatherChunks(node, scratch);
            return;
        }
    }
}

void releaseUnits(const std::vector<ScoringUnit>& units, SplitterScratch::Buffers& scratch) {
    for (const ScoringUnit& unit : units) {
        if (unit.group != noGroup) scratch.groupUnit[unit.group] = noGroup;
    }
}

// The straightforward tallies, for small nodes.
SplitterChoice chooseAmongFew(const IndexedNode& node, const Weights& weights, double t) {
    BestCandidate best;
    bool flat = true;
    for (uint32_t candidate = 0; candidate < node.count; ++candidate) {
        SideTally tally;
        for (uint32_t r = 0; r < node.count; ++r) {
            addSide(tally, classifyTriangle(node.record(candidate), node.record(r), t));
        }
        const int64_t score = splitterScore(tally, weights.split, weights.balance);
        if (best.beatenBy(score, candidate)) best = {score, candidate};
        if (tally.front != node.count) flat = false;
    }
    return {best.index, flat};
}

// Readies the scratch for the node: room for its positions and the catalogue's groups, and the
// node's tables by family.
void prepareScratch(const IndexedNode& node, SplitterScratch::Buffers& scratch) {
    if (scratch.groupUnit.size() < node.catalogue->groupCount()) {
        scratch.groupUnit.resize(node.catalogue->groupCount(), noGroup);
    }
    if (scratch.familyTable.size() < node.catalogue->familyCount()) {
        scratch.familyTable.resize(node.catalogue->familyCount(), -1);
    }
    if (scratch.seen.size() < node.count) scratch.seen.resize(node.count, 0);
    for (std::size_t i = 0; i < node.tables->size(); ++i) {
        scratch.familyTable[(*node.tables)[i].family] = static_cast<int32_t>(i);
    }
}

void releaseScratch(const IndexedNode& node, SplitterScratch::Buffers& scratch) {
    for (const FamilyTable& table : *node.tables) scratch.familyTable[table.family] = -1;
}

// A node's index for a TriangleArray: the records as the root of a build.
struct StandaloneNode {
    RecordPool pool;
    std::vector<uint32_t> ids;  // also the positions by pool index: the identity
    PlaneCatalogue catalogue;
    std::vector<FamilyTable> tables;
    IndexedNode node;

    explicit StandaloneNode(const TriangleArray& records)
        : catalogue(boundsOf(records.data(), static_cast<uint32_t>(records.size()))) {
        pool.records = records;
        for (const TreeTriangle& record : pool.records)
            pool.planes.push_back(catalogue.add(record));
        ids.resize(records.size());
        for (uint32_t i = 0; i < ids.size(); ++i) ids[i] = i;
        const uint32_t count = static_cast<uint32_t>(ids.size());
        const double keyRounding = projectionKeyRounding(catalogue.bounds());
        node = {&pool, ids.data(), count, ids.data(), &catalogue, &tables, keyRounding};
        tables = rootTables(node);
    }
};

bool hasFiniteCorners(const TriangleArray& records) {
    for (const TreeTriangle& r : records) {
        if (!isFinite(r.a) || !isFinite(r.b) || !isFinite(r.c)) return false;
    }
    return true;
}

}  // namespace

int64_t splitterScore(const SideTally& tally, int splitWeight, int balanceWeight) {
    const int64_t balance = tally.front - tally.back;
    const int64_t imbalance = balance < 0 ? -balance : balance;
    return tally.spanning * splitWeight + balanceWeight * imbalance;
}

std::vector<uint32_t> tableFamilies(const IndexedNode& node) {
    // Groups per family among the candidates.
    const PlaneCatalogue& catalogue = *node.catalogue;
    std::vector<uint32_t> groupsOf(catalogue.familyCount(), 0);
    std::vector<char> counted(catalogue.groupCount(), 0);
    for (uint32_t p = 0; p < node.count; ++p) {
        const CandidatePlane& plane = node.plane(p);
        if (plane.group == noGroup || counted[plane.group]) continue;
        counted[plane.group] = 1;
        ++groupsOf[plane.family];
    }
    // The families with the most groups, up to the limit.
    std::vector<uint32_t> families;
    for (uint32_t f = 0; f < catalogue.familyCount(); ++f) {
        if (groupsOf[f] >= tableGroupMinimum) families.push_back(f);
    }
    std::stable_sort(families.begin(), families.end(),
                     [&](uint32_t p, uint32_t q) { return groupsOf[p] > groupsOf[q]; });
    if (families.size() > tableLimit) families.resize(tableLimit);
    return families;
}

std::vector<FamilyTable> rootTables(const IndexedNode& node) {
    std::vector<FamilyTable> tables;
    if (!std::isfinite(node.keyRounding)) return tables;
    const PlaneCatalogue& catalogue = *node.catalogue;
    TableSortScratch scratch;
    for (const uint32_t f : tableFamilies(node)) {
        tables.push_back(
            makeFamilyTable(scratch, catalogue, f, node.pool->records, node.ids, node.count));
    }
    return tables;
}

SplitterChoice chooseIndexedSplitter(const IndexedNode& node, int splitWeight, int balanceWeight,
                                     double t, SplitterScratch& scratch) {
    const Weights weights{splitWeight, balanceWeight, splitWeight >= 0 && balanceWeight >= 0};
    // 1. Small nodes: the straightforward tallies.
    if (node.count <= smallNodeRecords) return chooseAmongFew(node, weights, t);

    // 2. The units, each with its lower bound from the table counts, best bound first.
    SplitterScratch::Buffers& buffers = scratch.buffers();
    prepareScratch(node, buffers);
    std::vector<ScoringUnit>& units = buffers.units;
    std::vector<uint32_t>& members = buffers.members;
    gatherUnits(node, buffers, units, members);
    releaseScratch(node, buffers);
    countByTables(node, t, units, buffers);
    for (ScoringUnit& unit : units) {
        if (unit.table >= 0 && weights.bounded) unit.bound = tableBound(unit, weights);
    }
    prepareChunks(node, units, buffers);
    std::sort(units.begin(), units.end(), [&](const ScoringUnit& p, const ScoringUnit& q) {
        if (p.bound != q.bound) return p.bound < q.bound;
        return members[p.firstMember] < members[q.firstMember];
    });

    // 3. Each unit that may still hold a better candidate is tallied and its members scored.
    const NodeContext context{node, t, buffers, members};
    BestCandidate best;
    SideTally shared;
    std::vector<uint32_t>& undecided = buffers.undecided;
    for (const ScoringUnit& unit : units) {
        if (weights.bounded && !best.beatenBy(unit.bound, members[unit.firstMember])) continue;
        const Cutoff cutoff{&best, weights};
        if (!tallyUnit(context, unit, shared, undecided, weights.bounded ? &cutoff : nullptr))
            continue;
        tallyMembers(context, unit, shared, undecided,
                     [&](uint32_t member, const SideTally& tally) {
                         const int64_t score = splitterScore(tally, splitWeight, balanceWeight);
                         if (best.beatenBy(score, member)) best = {score, member};
                     });
    }

    // 4. A flat node scores every candidate alike, at balanceWeight times the record count; then
    //    every unit is checked to see every record in front.
    bool flat = false;
    if (best.score == static_cast<int64_t>(balanceWeight) * node.count) {
        flat = true;
        for (const ScoringUnit& unit : units) {
            tallyUnit(context, unit, shared, undecided);
            tallyMembers(context, unit, shared, undecided, [&](uint32_t, const SideTally& tally) {
                if (tally.front != node.count) flat = false;
            });
            if (!flat) break;
        }
    }
    releaseUnits(units, buffers);
    return {best.index, flat};
}

SplitterChoice chooseSplitter(const TriangleArray& records, int splitWeight, int balanceWeight,
                              double t, AlgorithmPaths paths) {
    if (paths == AlgorithmPaths::Reference || !hasFiniteCorners(records)) {
        return {chooseSplitterReference(records, splitWeight, balanceWeight, t), false};
    }
    const StandaloneNode standalone(records);
    SplitterScratch scratch;
    return chooseIndexedSplitter(standalone.node, splitWeight, balanceWeight, t, scratch);
}

void tallyCandidates(const TriangleArray& records, double t, std::vector<SideTally>& tallies) {
    tallies.assign(records.size(), SideTally{});
    if (!hasFiniteCorners(records)) {
        for (uint32_t c = 0; c < records.size(); ++c)
            tallies[c] = tallyCandidateReference(records, c, t);
        return;
    }
    const StandaloneNode standalone(records);
    const IndexedNode& node = standalone.node;
    SplitterScratch scratch;
    SplitterScratch::Buffers& buffers = scratch.buffers();
    prepareScratch(node, buffers);
    std::vector<ScoringUnit> units;
    std::vector<uint32_t> members;
    gatherUnits(node, buffers, units, members);
    releaseScratch(node, buffers);
    const NodeContext context{node, t, buffers, members};
    SideTally shared;
    std::vector<uint32_t> undecided;
    countByTables(node, t, units, buffers);
    prepareChunks(node, units, buffers);
    for (const ScoringUnit& unit : units) {
        tallyUnit(context, unit, shared, undecided);
        tallyMembers(context, unit, shared, undecided,
                     [&](uint32_t member, const SideTally& tally) { tallies[member] = tally; });
    }
    releaseUnits(units, buffers);
}

}  // namespace solimbra
