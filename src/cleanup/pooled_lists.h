#pragma once
// Many short lists in one pool: each owner (a vertex, a polygon) has a list of items that grows at
// its end and is read in the order of appending. The items of all owners live in one array, linked
// owner by owner, so that filling a thousand lists of two or three items costs a few growths of
// that array rather than an allocation per list. Items taken out of a list are unlinked; their
// room in the array is not used again.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace solimbra {

template <class Item>
class PooledLists {
    static constexpr uint32_t kEnd = 0xFFFFFFFFu;
    struct Node {
        Item item;
        uint32_t next = kEnd;
    };

public:
    class Iterator {
    public:
        Iterator(const std::vector<Node>& pool, uint32_t at) : pool_(&pool), at_(at) {}
        const Item& operator*() const { return (*pool_)[at_].item; }
        Iterator& operator++() {
            at_ = (*pool_)[at_].next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

    private:
        const std::vector<Node>* pool_;
        uint32_t at_;
    };
    struct Range {
        Iterator first, past;
        Iterator begin() const { return first; }
        Iterator end() const { return past; }
    };

    // Owners 0 ... owners - 1, each with an empty list; room for `items` items in all.
    void reset(std::size_t owners, std::size_t items) {
        head_.assign(owners, kEnd);
        tail_.assign(owners, kEnd);
        pool_.clear();
        pool_.reserve(items);
    }
    // Room for this many owners in all before addOwner grows the lists of owners.
    void reserveOwners(std::size_t owners) {
        head_.reserve(owners);
        tail_.reserve(owners);
    }
    // One more owner, with an empty list; its number is the previous count of owners.
    void addOwner() {
        head_.push_back(kEnd);
        tail_.push_back(kEnd);
    }
    void append(std::size_t owner, const Item& item) {
        const auto at = static_cast<uint32_t>(pool_.size());
        pool_.push_back({item, kEnd});
        if (tail_[owner] == kEnd) {
            head_[owner] = at;
        } else {
            pool_[tail_[owner]].next = at;
        }
        tail_[owner] = at;
    }
    // Takes every item for which drop(item) is true out of the owner's list.
    template <class Drop>
    void removeIf(std::size_t owner, const Drop& drop) {
        uint32_t previous = kEnd;
        for (uint32_t at = head_[owner]; at != kEnd; at = pool_[at].next) {
            if (!drop(pool_[at].item)) {
                previous = at;
                continue;
            }
            if (previous == kEnd) {
                head_[owner] = pool_[at].next;
            } else {
                pool_[previous].next = pool_[at].next;
            }
            if (tail_[owner] == at) tail_[owner] = previous;
        }
    }
    bool empty(std::size_t owner) const { return head_[owner] == kEnd; }
    // The item appended last; the list must not be empty.
    const Item& back(std::size_t owner) const { return pool_[tail_[owner]].item; }
    // The owner's items in the order appended; appending to any list while reading invalidates it.
    Range of(std::size_t owner) const {
        return {Iterator(pool_, head_[owner]), Iterator(pool_, kEnd)};
    }

private:
    std::vector<uint32_t> head_, tail_;  // per owner: first and last node, kEnd when empty
    std::vector<Node> pool_;
};

}  // namespace solimbra
