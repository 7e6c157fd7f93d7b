/*
 * Growth, hand-over and release of a move-only triangle buffer whose three fields must always
 * change together: items owns capacity constructed records and the first count are in use. Growing
 * frees the old buffer, so references to records do not outlive an append that grows.
 */
#include "csg/triangle_array.h"

#include <algorithm>
#include <utility>

namespace solimbra {

TriangleArray::TriangleArray(TriangleArray&& other) noexcept
    : capacity(std::exchange(other.capacity, 0)),
      count(std::exchange(other.count, 0)),
      items(std::move(other.items)) {}

TriangleArray& TriangleArray::operator=(TriangleArray&& other) noexcept {
    // Without this test a self-move would zero capacity and count while the storage stayed, losing
    // every record.
    if (this != &other) {
        capacity = std::exchange(other.capacity, 0);
        count = std::exchange(other.count, 0);
        items = std::move(other.items);
    }
    return *this;
}

void appendTriangle(TriangleArray& array, const TreeTriangle& triangle) {
    // A copy first: `triangle` may be an item of this array, which growing frees.
    const TreeTriangle item = triangle;
    if (array.count >= array.capacity) {
        const uint32_t grown = array.capacity == 0 ? 8 : array.capacity * 2;
        auto storage = std::make_unique<TreeTriangle[]>(grown);
        // Must run before items takes the new storage, since that assignment frees the records
        // being copied.
        std::copy(array.items.get(), array.items.get() + array.count, storage.get());
        array.items = std::move(storage);
        array.capacity = grown;
    }
    array.items[array.count++] = item;
}

void addTriangle(TriangleArray& array, const Vec3d& a, const Vec3d& b, const Vec3d& c) {
    appendTriangle(array, makeTreeTriangle(a, b, c));
}

void releaseTriangles(TriangleArray& array) {
    array.items.reset();
    array.capacity = 0;
    array.count = 0;
}

}  // namespace solimbra
