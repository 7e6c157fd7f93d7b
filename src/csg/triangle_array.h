#pragma once
// A growable array of tree triangles held by value, with the growth rule the build relies on:
// an append to a full array raises its capacity to 8 when it was 0 and doubles it otherwise, and
// the records move, in order, into the new storage.

#include <cstdint>
#include <memory>

#include "csg/tree_triangle.h"

namespace solimbra {

struct TriangleArray {
    uint32_t capacity = 0;  // records the storage holds
    uint32_t count = 0;     // records in use, items[0 .. count)
    std::unique_ptr<TreeTriangle[]> items;

    TriangleArray() = default;
    // Moving hands the storage over and leaves the source empty (all three fields zero).
    TriangleArray(TriangleArray&& other) noexcept;
    TriangleArray& operator=(TriangleArray&& other) noexcept;
};

// Appends a copy of `triangle`, growing the storage first when the array is full.
void appendTriangle(TriangleArray& array, const TreeTriangle& triangle);

// Appends the triangle (a, b, c) with its plane computed and zero planePoint and rawNormal.
void addTriangle(TriangleArray& array, const Vec3d& a, const Vec3d& b, const Vec3d& c);

// Releases the storage; the array is empty afterwards.
void releaseTriangles(TriangleArray& array);

}  // namespace solimbra
