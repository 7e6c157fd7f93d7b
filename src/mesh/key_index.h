#pragma once
// Keys to numbers by open addressing: a flat table of slots, probed one after another from the
// slot the key's hash picks, that doubles when it is half full. Finding and inserting allocate
// nothing until the table grows, and a reset table keeps its storage.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace solimbra {

// A hash of a few numbers, mixed in one after another from hashSeed: the bits of each, so that
// equal numbers hash alike (a caller that takes -0 and 0 as one mixes in part + 0.0).
inline constexpr uint64_t hashSeed = 0x9e3779b97f4a7c15ull;
inline uint64_t mixHash(uint64_t h, double part) {
    h ^= std::bit_cast<uint64_t>(part);
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

// Hash gives a key's 64-bit hash (equal keys hash alike); Key needs ==.
template <class Key, class Hash>
class KeyIndex {
public:
    static constexpr uint32_t kAbsent = 0xFFFFFFFFu;

    // The number held for `key`, or `fresh`, held for it from now on when the key is new
    // (`inserted` then set).
    uint32_t findOrInsert(const Key& key, uint32_t fresh, bool& inserted) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        for (std::size_t i = firstSlot(key);; i = (i + 1) & mask()) {
            Slot& slot = slots_[i];
            if (!slot.used) {
                slot = {key, fresh, true};
                ++used_;
                inserted = true;
                return fresh;
            }
            if (slot.key == key) {
                inserted = false;
                return slot.value;
            }
        }
    }

    // The number held for `key`, or kAbsent.
    uint32_t find(const Key& key) const {
        if (slots_.empty()) return kAbsent;
        for (std::size_t i = firstSlot(key);; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (!slot.used) return kAbsent;
            if (slot.key == key) return slot.value;
        }
    }

    // Forgets every key. A table that grew well past its first size is given up, so that
    // forgetting stays cheap for the small tables that follow.
    void reset() {
        if (slots_.size() > 4 * kFirstSize) std::vector<Slot>().swap(slots_);
        for (Slot& slot : slots_) slot.used = false;
        used_ = 0;
    }

private:
    static constexpr std::size_t kFirstSize = 64;

    struct Slot {
        Key key{};
        uint32_t value = 0;
        bool used = false;
    };

    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t firstSlot(const Key& key) const {
        return static_cast<std::size_t>(Hash{}(key)) & mask();
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? kFirstSize : 2 * old.size(), Slot{});
        used_ = 0;
        for (const Slot& slot : old) {
            bool inserted = false;
            if (slot.used) findOrInsert(slot.key, slot.value, inserted);
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace solimbra
