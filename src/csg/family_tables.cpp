#include "csg/family_tables.h"

#include <algorithm>

namespace solimbra {
namespace {

constexpr auto lowerLo = [](const ProjectionEntry& p, const ProjectionEntry& q) {
    return p.lo < q.lo;
};
constexpr auto lowerHi = [](const ProjectionEntry& p, const ProjectionEntry& q) {
    return p.hi < q.hi;
};

// Keeps, in order, the entries that went to the wanted children, renumbered.
void keepChildEntries(const std::vector<ProjectionEntry>& parent, const ChildPlacement& placement,
                      const bool wanted[2], std::vector<ProjectionEntry>* children[2]) {
    for (int k = 0; k < 2; ++k) {
        if (!wanted[k]) continue;
        children[k]->clear();
        children[k]->reserve(parent.size());
    }
    for (const ProjectionEntry& entry : parent) {
        const uint32_t side = placement.sideOf[entry.position];
        if (side > 1 || !wanted[side]) continue;
        children[side]->push_back({entry.lo, entry.hi, placement.positionOf[entry.position]});
    }
}

template <typename Less>
void mergeIn(std::vector<ProjectionEntry>& entries, std::vector<ProjectionEntry>& pieces, Less less) {
    if (pieces.empty()) return;
    std::sort(pieces.begin(), pieces.end(), less);
    const std::size_t kept = entries.size();
    entries.insert(entries.end(), pieces.begin(), pieces.end());
    std::inplace_merge(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept),
                       entries.end(), less);
}

}  // namespace

ProjectionEntry projectRecord(const Vec3d& direction, const TreeTriangle& record,
                              uint32_t position) {
    const double pa = projectOnto(direction, record.a);
    const double pb = projectOnto(direction, record.b);
    const double pc = projectOnto(direction, record.c);
    return {std::min(pa, std::min(pb, pc)), std::max(pa, std::max(pb, pc)), position};
}

void sortProjections(FamilyTable& table) {
    table.byHi = table.byLo;
    std::sort(table.byLo.begin(), table.byLo.end(),
              [](const ProjectionEntry& p, const ProjectionEntry& q) { return p.lo < q.lo; });
    std::sort(table.byHi.begin(), table.byHi.end(),
              [](const ProjectionEntry& p, const ProjectionEntry& q) { return p.hi < q.hi; });
}

void deriveFamilyTables(const PlaneCatalogue& catalogue, const FamilyTable& parent,
                        const ChildPlacement& placement, const std::vector<PieceEntry>* pieces[2],
                        const bool wanted[2], FamilyTable* children[2]) {
    std::vector<ProjectionEntry>* byLo[2] = {&children[0]->byLo, &children[1]->byLo};
    std::vector<ProjectionEntry>* byHi[2] = {&children[0]->byHi, &children[1]->byHi};
    keepChildEntries(parent.byLo, placement, wanted, byLo);
    keepChildEntries(parent.byHi, placement, wanted, byHi);
    const Vec3d& direction = catalogue.family(parent.family).direction;
    std::vector<ProjectionEntry> pieceEntries;
    for (int k = 0; k < 2; ++k) {
        if (!wanted[k]) continue;
        children[k]->family = parent.family;
        pieceEntries.clear();
        for (const PieceEntry& piece : *pieces[k]) {
            pieceEntries.push_back(projectRecord(direction, *piece.record, piece.position));
        }
        mergeIn(children[k]->byLo, pieceEntries, lowerLo);
        mergeIn(children[k]->byHi, pieceEntries, lowerHi);
    }
}

}  // namespace solimbra
