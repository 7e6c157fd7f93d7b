#include "csg/family_tables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <utility>

namespace solimbra {
namespace {

constexpr auto lowerKey = [](const ProjectionEntry& p, const ProjectionEntry& q) {
    return p.key < q.key;
};

// The bits of a float as an unsigned key in the same order (-0 and 0 alike). NaN never occurs:
// the records' corners are finite and the keys within range (projectionKeyRounding).
uint32_t orderedBits(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value + 0.0f);
    return bits >> 31 ? ~bits : bits | 0x80000000u;
}

// The float whose orderedBits are `bits` (0 for -0).
float fromOrderedBits(uint32_t bits) {
    return std::bit_cast<float>(bits >> 31 ? bits & 0x7fffffffu : ~bits);
}

// An entry as the sort moves it: the key's orderedBits above the record's id, so that one word
// carries both and the order of the words' upper halves is the order of the keys.
uint64_t sortWord(float key, uint32_t id) {
    return static_cast<uint64_t>(orderedBits(key)) << 32 | id;
}

// Sorts the words by their upper halves, least significant digit first, `digitBits` bits a
// pass; entries with equal keys keep their order. The counts of every digit are taken in one pass
// over the words, and a pass whose digit is the same for every word is skipped. `spare` is working
// storage of the same size.
template <int digitBits>
void radixSortByDigits(std::vector<uint64_t>& words, std::vector<uint64_t>& spare) {
    constexpr uint32_t digits = 1u << digitBits;
    constexpr int passes = (32 + digitBits - 1) / digitBits;
    const std::size_t n = words.size();
    spare.resize(n);
    std::array<uint32_t, passes * digits> count{};  // 4 or 24 KiB: the stack spares an allocation
    for (const uint64_t word : words) {
        const uint32_t key = static_cast<uint32_t>(word >> 32);
        for (int pass = 0; pass < passes; ++pass)
            ++count[pass * digits + ((key >> (pass * digitBits)) & (digits - 1))];
    }
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = 32 + pass * digitBits;
        uint32_t* const slots = &count[pass * digits];
        if (slots[(words[0] >> shift) & (digits - 1)] == n) continue;
        uint32_t sum = 0;
        for (uint32_t d = 0; d < digits; ++d) {
            const uint32_t here = slots[d];
            slots[d] = sum;
            sum += here;
        }
        uint64_t* const target = spare.data();
        for (const uint64_t word : words) target[slots[(word >> shift) & (digits - 1)]++] = word;
        words.swap(spare);
    }
}

// Fewest words sorted by 11-bit digits (3 passes); fewer go by 8-bit digits (4 passes), whose
// 4 * 256 counts cost little to clear and sum, where the 3 * 2048 of the wider digits would cost
// more than the pass they save: clearing and summing 5 120 counts more costs about as much as a
// pass over 10 000 words, and the wide counts fill a good part of the data cache.
constexpr std::size_t wideDigitMinimum = 8192;

// Up to this many words an insertion sort costs less than the counts of even the narrow digits.
constexpr std::size_t insertionSortMaximum = 32;

// Sorts the words by their upper halves; entries with equal keys keep their order.
void insertionSortByKeys(std::vector<uint64_t>& words) {
    for (std::size_t i = 1; i < words.size(); ++i) {
        const uint64_t word = words[i];
        std::size_t j = i;
        for (; j > 0 && (words[j - 1] >> 32) > (word >> 32); --j) words[j] = words[j - 1];
        words[j] = word;
    }
}

// Sorts the words by their upper halves (the keys); entries with equal keys keep their order.
void radixSort(std::vector<uint64_t>& words, std::vector<uint64_t>& spare) {
    if (words.size() < 2) return;
    if (words.size() <= insertionSortMaximum) {
        insertionSortByKeys(words);
    } else if (words.size() < wideDigitMinimum) {
        radixSortByDigits<8>(words, spare);
    } else {
        radixSortByDigits<11>(words, spare);
    }
}

// Sorts the words (sortWord) and writes them out as the entries of `array`.
void sortInto(std::vector<uint64_t>& words, std::vector<uint64_t>& spare, EntryArray& array) {
    radixSort(words, spare);
    ProjectionEntry* const entries = array.prepare(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        entries[i] = {fromOrderedBits(static_cast<uint32_t>(words[i] >> 32)),
                      static_cast<uint32_t>(words[i])};
    }
    array.setSize(words.size());
}

// Merges the sorted pieces into the first `kept` entries of `entries` (sorted, with room for the
// pieces after them), from the back, so that entries before the first piece stay in place.
void mergePieces(ProjectionEntry* entries, std::size_t kept,
                 const std::vector<ProjectionEntry>& pieces) {
    std::size_t write = kept + pieces.size();
    std::size_t read = kept;
    for (std::size_t p = pieces.size(); p-- > 0;) {
        while (read > 0 && entries[read - 1].key > pieces[p].key)
            entries[--write] = entries[--read];
        entries[--write] = pieces[p];
    }
}

// Fills the children's arrays in one pass over the parent's: the entries that went to each child,
// in order, then the child's pieces (sorted) merged in. The sides of consecutive entries follow no
// pattern a processor could predict, so the pass has no branch on them: each entry is written to
// both arrays and only its own array's end moves on (a child that needs no table writes to a
// sink).
void keepChildEntries(const EntryArray& parent, const std::vector<uint8_t>& sideOf,
                      const std::vector<ProjectionEntry>* pieces[2], EntryArray* children[2]) {
    ProjectionEntry sink[1];
    ProjectionEntry* out[2] = {sink, sink};
    for (int k = 0; k < 2; ++k) {
        if (children[k]) out[k] = children[k]->prepare(parent.size() + pieces[k]->size() + 1);
    }
    // Steps of the two ends by side (0 front, 1 back, 2 gone).
    const std::size_t step0[3] = {children[0] ? 1u : 0u, 0, 0};
    const std::size_t step1[3] = {0, children[1] ? 1u : 0u, 0};
    ProjectionEntry* const out0 = out[0];
    ProjectionEntry* const out1 = out[1];
    std::size_t n0 = 0, n1 = 0;
    const uint8_t* side = sideOf.data();
    for (const ProjectionEntry& entry : parent) {
        const uint8_t s = side[entry.id];
        out0[n0] = entry;
        out1[n1] = entry;
        n0 += step0[s];
        n1 += step1[s];
    }
    const std::size_t kept[2] = {n0, n1};
    for (int k = 0; k < 2; ++k) {
        if (!children[k]) continue;
        mergePieces(out[k], kept[k], *pieces[k]);
        children[k]->setSize(kept[k] + pieces[k]->size());
    }
}

}  // namespace

ProjectionEntry* EntryArray::prepare(std::size_t count) {
    if (count > capacity_) {
        items_.reset(new ProjectionEntry[count]);
        capacity_ = count;
    }
    size_ = 0;
    return items_.get();
}

void EntryArray::swap(EntryArray& other) noexcept {
    items_.swap(other.items_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
}

double projectionKeyRounding(const BuildBounds& bounds) {
    // |projection| <= |direction| (|x| + |y| + |z|), with |direction| below 1.001.
    const Vec3d& m = bounds.magnitude;
    const double largest = 1.001 * (m.x + m.y + m.z);
    if (!(largest < 1e37)) return std::numeric_limits<double>::infinity();
    return keyRoundingAt(largest);
}

double keyRoundingAt(double magnitude) { return 0x1p-23 * magnitude + 0x1p-149; }

ProjectionInterval projectRecord(const Vec3d& direction, const TreeTriangle& record) {
    const double pa = projectOnto(direction, record.a);
    const double pb = projectOnto(direction, record.b);
    const double pc = projectOnto(direction, record.c);
    return {std::min(pa, std::min(pb, pc)), std::max(pa, std::max(pb, pc))};
}

FamilyTable makeFamilyTable(TableSortScratch& scratch, const PlaneCatalogue& catalogue,
                            uint32_t family, const std::vector<TreeTriangle>& pool,
                            const uint32_t* ids, uint32_t count) {
    FamilyTable table;
    table.family = family;
    std::vector<uint64_t>& byLo = scratch.byLo;
    std::vector<uint64_t>& byHi = scratch.byHi;
    byLo.resize(count);
    byHi.resize(count);
    const Vec3d& direction = catalogue.family(family).direction;
    for (uint32_t i = 0; i < count; ++i) {
        const ProjectionInterval interval = projectRecord(direction, pool[ids[i]]);
        byLo[i] = sortWord(tableKey(interval.lo), ids[i]);
        byHi[i] = sortWord(tableKey(interval.hi), ids[i]);
    }
    sortInto(byLo, scratch.spare, table.byLo);
    sortInto(byHi, scratch.spare, table.byHi);
    return table;
}

namespace {

// The entries of `kept` whose records are still present, renumbered, merged with the `fresh`
// entries by key and, among equal keys, by record. The kept entries are taken in one pass without
// a branch on whether each is present (every entry is written, only a present one moves the end
// on); the few fresh ones are then merged in from the back, so that the kept entries before the
// first of them stay where they are.
void mergeCarried(const EntryArray& kept, const std::vector<uint32_t>& renumbered,
                  const EntryArray& fresh, EntryArray& array) {
    ProjectionEntry* const out = array.prepare(kept.size() + fresh.size());
    std::size_t n = 0;
    for (const ProjectionEntry& entry : kept) {
        const uint32_t id = renumbered[entry.id];
        out[n] = {entry.key, id};
        n += id != absentRecord ? 1 : 0;
    }
    std::size_t write = n + fresh.size();
    std::size_t read = n;
    for (std::size_t f = fresh.size(); f-- > 0;) {
        const ProjectionEntry& entry = fresh[f];
        while (read > 0 && (out[read - 1].key > entry.key ||
                            (out[read - 1].key == entry.key && out[read - 1].id > entry.id))) {
            out[--write] = out[--read];
        }
        out[--write] = entry;
    }
    array.setSize(n + fresh.size());
}

}  // namespace

FamilyTable carryFamilyTable(TableSortScratch& scratch, const PlaneCatalogue& catalogue,
                             uint32_t family, const std::vector<TreeTriangle>& pool,
                             const FamilyTable& kept, const std::vector<uint32_t>& renumbered,
                             const std::vector<uint32_t>& fresh) {
    // The fresh records' entries, sorted as makeFamilyTable sorts (rising record order within
    // equal keys).
    FamilyTable freshTable = makeFamilyTable(scratch, catalogue, family, pool, fresh.data(),
                                             static_cast<uint32_t>(fresh.size()));
    FamilyTable table;
    table.family = family;
    mergeCarried(kept.byLo, renumbered, freshTable.byLo, table.byLo);
    mergeCarried(kept.byHi, renumbered, freshTable.byHi, table.byHi);
    return table;
}

void deriveFamilyTables(PieceEntryScratch& scratch, const PlaneCatalogue& catalogue,
                        const FamilyTable& parent, const std::vector<TreeTriangle>& pool,
                        const std::vector<uint8_t>& sideOf, const std::vector<uint32_t>* pieces[2],
                        FamilyTable* children[2]) {
    // The pieces' entries, each child's sorted by lo and by hi.
    const Vec3d& direction = catalogue.family(parent.family).direction;
    std::vector<ProjectionEntry>* const lo = scratch.byLo;
    std::vector<ProjectionEntry>* const hi = scratch.byHi;
    for (int k = 0; k < 2; ++k) {
        lo[k].clear();
        hi[k].clear();
        if (!children[k]) continue;
        children[k]->family = parent.family;
        for (const uint32_t id : *pieces[k]) {
            const ProjectionInterval interval = projectRecord(direction, pool[id]);
            lo[k].push_back({tableKey(interval.lo), id});
            hi[k].push_back({tableKey(interval.hi), id});
        }
        std::sort(lo[k].begin(), lo[k].end(), lowerKey);
        std::sort(hi[k].begin(), hi[k].end(), lowerKey);
    }
    const std::vector<ProjectionEntry>* piecesByLo[2] = {&lo[0], &lo[1]};
    const std::vector<ProjectionEntry>* piecesByHi[2] = {&hi[0], &hi[1]};
    EntryArray* childLo[2] = {children[0] ? &children[0]->byLo : nullptr,
                              children[1] ? &children[1]->byLo : nullptr};
    EntryArray* childHi[2] = {children[0] ? &children[0]->byHi : nullptr,
                              children[1] ? &children[1]->byHi : nullptr};
    keepChildEntries(parent.byLo, sideOf, piecesByLo, childLo);
    keepChildEntries(parent.byHi, sideOf, piecesByHi, childHi);
}

}  // namespace solimbra
