#include "csg/kept_root_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mesh/key_index.h"

namespace solimbra {
namespace {

// Corners are compared bit for bit: a record whose corners differ only in the sign of a zero is
// taken as new, which costs its sort and nothing else.
uint64_t cornerHash(const TreeTriangle& record) {
    uint64_t h = hashSeed;
    for (const Vec3d* corner : {&record.a, &record.b, &record.c}) {
        for (const double part : {corner->x, corner->y, corner->z}) h = mixHash(h, part);
    }
    return h;
}

bool sameCorners(const std::array<Vec3d, 3>& kept, const TreeTriangle& record) {
    const Vec3d present[3] = {record.a, record.b, record.c};
    return std::memcmp(kept.data(), present, sizeof present) == 0;
}

bool sameDirection(const Vec3d& p, const Vec3d& q) { return std::memcmp(&p, &q, sizeof p) == 0; }

// Carrying the kept tables pays when at least this share of the kept records come back; with
// fewer, the passes over the kept entries would cost about what sorting the records afresh does.
constexpr double carriedShareMinimum = 0.5;

}  // namespace

uint32_t KeptRootTables::takeKeptRecord(const TreeTriangle& record, uint64_t hash) {
    if (slots_.empty()) return absentRecord;
    const std::size_t mask = slots_.size() - 1;
    uint32_t first = absentRecord;
    for (std::size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const uint32_t kept = slots_[slot] - 1;
        if (kept >= first || taken_[kept] || hashes_[kept] != hash) continue;
        if (sameCorners(corners_[kept], record)) first = kept;
    }
    if (first != absentRecord) taken_[first] = 1;
    return first;
}

// The longest run of matches (not necessarily adjacent) whose kept numbers rise with the present
// ones, by patience sorting: tails_[k] is the present record that ends the run of k + 1 matches
// found so far whose last kept number is least, before_ links each match to the one before it in
// its run. Matches outside the longest run are dropped: a record that comes back out of order is
// sorted afresh instead.
void KeptRootTables::keepRisingMatches(uint32_t count) {
    // Mostly every match already rises: then the run is all of them.
    uint32_t last = absentRecord;
    bool rising = true;
    for (uint32_t p = 0; p < count && rising; ++p) {
        if (match_[p] == absentRecord) continue;
        rising = last == absentRecord || match_[p] > last;
        last = match_[p];
    }
    if (rising) return;
    tails_.clear();
    before_.resize(count);
    for (uint32_t p = 0; p < count; ++p) {
        if (match_[p] == absentRecord) continue;
        const auto place =
            std::lower_bound(tails_.begin(), tails_.end(), match_[p],
                             [&](uint32_t tail, uint32_t kept) { return match_[tail] < kept; });
        before_[p] = place == tails_.begin() ? absentRecord : *(place - 1);
        if (place == tails_.end()) {
            tails_.push_back(p);
        } else {
            *place = p;
        }
    }
    // Mark the run, then drop every match not in it.
    uint32_t p = tails_.empty() ? absentRecord : tails_.back();
    inRun_.assign(count, 0);
    for (; p != absentRecord; p = before_[p]) inRun_[p] = 1;
    for (uint32_t q = 0; q < count; ++q) {
        if (!inRun_[q]) match_[q] = absentRecord;
    }
}

std::vector<FamilyTable> KeptRootTables::rootTables(const IndexedNode& node) {
    for (uint32_t p = 0; p < node.count; ++p) {
        if (node.ids[p] != p) {  // not a root: nothing to carry, and nothing worth keeping
            forget();
            return solimbra::rootTables(node);
        }
    }
    // 1. The kept records that come back, renumbered, and the fresh ones.
    const std::vector<TreeTriangle>& pool = node.pool->records;
    const uint32_t count = node.count;
    presentHashes_.resize(count);
    match_.resize(count);
    taken_.assign(corners_.size(), 0);
    for (uint32_t p = 0; p < count; ++p) {
        presentHashes_[p] = cornerHash(node.record(p));
        match_[p] = takeKeptRecord(node.record(p), presentHashes_[p]);
    }
    keepRisingMatches(count);
    renumbered_.assign(corners_.size(), absentRecord);
    fresh_.clear();
    for (uint32_t p = 0; p < count; ++p) {
        if (match_[p] == absentRecord) {
            fresh_.push_back(p);
        } else {
            renumbered_[match_[p]] = p;
        }
    }
    const bool carry = static_cast<double>(count - fresh_.size()) >=
                       carriedShareMinimum * static_cast<double>(corners_.size());

    // 2. Each table carried where a kept table has its direction, sorted afresh otherwise.
    std::vector<FamilyTable> tables;
    if (std::isfinite(node.keyRounding)) {
        const PlaneCatalogue& catalogue = *node.catalogue;
        for (const uint32_t family : tableFamilies(node)) {
            const Vec3d& direction = catalogue.family(family).direction;
            const auto kept = std::find_if(tables_.begin(), tables_.end(), [&](const Table& t) {
                return sameDirection(t.direction, direction);
            });
            if (carry && kept != tables_.end()) {
                tables.push_back(carryFamilyTable(scratch_, catalogue, family, pool, kept->table,
                                                  renumbered_, fresh_));
            } else {
                tables.push_back(
                    makeFamilyTable(scratch_, catalogue, family, pool, node.ids, count));
            }
        }
    }

    // 3. This build's records and tables kept for the next.
    corners_.resize(count);
    hashes_.swap(presentHashes_);
    for (uint32_t p = 0; p < count; ++p) {
        const TreeTriangle& record = node.record(p);
        corners_[p] = {record.a, record.b, record.c};
    }
    std::size_t size = 64;
    while (size < 2 * static_cast<std::size_t>(count)) size *= 2;
    slots_.assign(size, 0);
    for (uint32_t p = 0; p < count; ++p) {
        std::size_t slot = hashes_[p] & (size - 1);
        while (slots_[slot] != 0) slot = (slot + 1) & (size - 1);
        slots_[slot] = p + 1;
    }
    // The kept tables have served; the new ones take their place when the build is done with
    // them (keep).
    retired_.clear();
    for (Table& table : tables_) retired_.push_back(std::move(table.table));
    tables_.clear();
    directions_.clear();
    for (const FamilyTable& table : tables)
        directions_.push_back(node.catalogue->family(table.family).direction);
    return tables;
}

void KeptRootTables::keep(std::vector<FamilyTable>& tables) {
    if (tables.size() != directions_.size()) {
        forget();
        return;
    }
    for (std::size_t k = 0; k < tables.size(); ++k)
        tables_.push_back({directions_[k], std::move(tables[k])});
    directions_.clear();
    tables = std::move(retired_);
    retired_.clear();
}

void KeptRootTables::forget() {
    corners_.clear();
    hashes_.clear();
    slots_.clear();
    tables_.clear();
    directions_.clear();
}

}  // namespace solimbra
