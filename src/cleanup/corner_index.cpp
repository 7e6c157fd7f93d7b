// The corner index of one polygon: two hash tables with chains of positions, and a box.
#include "cleanup/corner_index.h"

#include <algorithm>

namespace solimbra {
namespace {

std::size_t mix(uint64_t bits) {
    return static_cast<std::size_t>((bits ^ (bits >> 29)) * 0x9E3779B97F4A7C15ull >> 17);
}

}  // namespace

CornerIndex::CornerIndex(const MeshPolygon& polygon)
    : polygon_(polygon), next_(2 * polygon.vertices.size(), npos) {
    const auto& corners = polygon.vertices;
    const std::size_t n = corners.size();
    tableSize_ = 4;
    while (tableSize_ < 2 * n) tableSize_ *= 2;
    slots_.resize(2 * tableSize_);
    // From the last position to the first, so that each chain starts at its first position.
    for (std::size_t k = n; k-- > 0;) {
        const MeshVertex* corner = corners[k];
        Slot& r = slots_[recordSlot(corner)];
        if (r.first != npos) distinct_ = false;
        r.record = corner;
        next_[k] = r.first;
        r.first = k;
        Slot& i = slots_[indexSlot(corner->index)];
        i.index = corner->index;
        next_[n + k] = i.first;
        i.first = k;
    }
    if (corners.empty()) return;
    lo_ = hi_ = corners.front()->position;
    for (const MeshVertex* corner : corners) {
        const Vec3d& p = corner->position;
        finite_ = finite_ && isFinite(p);
        lo_ = {std::min(lo_.x, p.x), std::min(lo_.y, p.y), std::min(lo_.z, p.z)};
        hi_ = {std::max(hi_.x, p.x), std::max(hi_.y, p.y), std::max(hi_.z, p.z)};
    }
}

std::size_t CornerIndex::recordSlot(const MeshVertex* record) const {
    const std::size_t mask = tableSize_ - 1;
    std::size_t i = mix(reinterpret_cast<std::uintptr_t>(record)) & mask;
    while (slots_[i].first != npos && slots_[i].record != record) i = (i + 1) & mask;
    return i;
}

std::size_t CornerIndex::indexSlot(int32_t index) const {
    const std::size_t mask = tableSize_ - 1;
    const Slot* table = slots_.data() + tableSize_;
    std::size_t i = mix(static_cast<uint64_t>(static_cast<uint32_t>(index))) & mask;
    while (table[i].first != npos && table[i].index != index) i = (i + 1) & mask;
    return tableSize_ + i;
}

std::size_t CornerIndex::firstOf(const MeshVertex* record) const {
    return slots_[recordSlot(record)].first;
}

std::size_t CornerIndex::firstOfIndex(int32_t index) const {
    return slots_[indexSlot(index)].first;
}

MeshVertex* CornerIndex::successorOf(const MeshVertex* corner) const {
    const std::size_t first = firstOf(corner);
    if (first == npos) return nullptr;  // not a corner
    return polygon_.vertices[first + 1 == size() ? 0 : first + 1];
}

bool CornerIndex::walk(MeshVertex* start, const MeshVertex* stop,
                       std::vector<MeshVertex*>& out) const {
    const auto& corners = polygon_.vertices;
    const std::size_t n = corners.size();
    if (!distinct_) {
        // Successors by first occurrence, one lookup each.
        MeshVertex* c = start;
        for (std::size_t steps = 0; steps < n; ++steps) {
            if (c == stop) return true;
            if (c == nullptr) return false;
            out.push_back(c);
            c = successorOf(c);
        }
        return c == stop;
    }
    // Every corner is its own first occurrence, so successors follow the loop position by
    // position.
    if (start == stop) return true;
    std::size_t position = firstOf(start);
    if (position == npos) return false;  // not a corner: it has no successor
    for (std::size_t steps = 0; steps < n; ++steps) {
        if (corners[position] == stop) return true;
        out.push_back(corners[position]);
        position = position + 1 == n ? 0 : position + 1;
    }
    return corners[position] == stop;
}

}  // namespace solimbra
