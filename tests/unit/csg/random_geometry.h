#pragma once
// Deterministic random geometry for the tests that hold the accelerated paths of the Boolean
// operations to their straightforward references, and the comparison of whole trees.

#include <cstdint>
#include <random>
#include <string>

#include "csg/classification_tree.h"
#include "csg/tree_triangle.h"

namespace solimbra::test {

// Numbers from a fixed seed, the same on every platform (the engine's output is specified; the
// conversions are our own).
class Random {
public:
    explicit Random(uint64_t seed) : engine_(seed) {}
    double uniform() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }  // [0, 1)
    double between(double low, double high) { return low + (high - low) * uniform(); }
    int below(int n) { return static_cast<int>(engine_() % static_cast<uint64_t>(n)); }
    bool chance(double p) { return uniform() < p; }

private:
    std::mt19937_64 engine_;
};

// Records as chained results make them, in random order: faces of many triangles whose planes
// agree up to rounding (coordinates rounded to 1/64), parallel faces at distances of the build
// tolerance and of one ulp around it, axis-aligned faces with corners exactly at the tolerance
// and one ulp either side of it, faces along the directions of the cylinder's walls, loose
// triangles, and duplicated records. Only records the build would keep (isTrustworthyPlane).
TriangleArray mixedRecords(Random& random, int count);

// Whether the trees are the same node by node: the same shape and every splitter the same bit
// for bit. `difference` names the first difference found.
bool sameTree(const TreeNode* a, const TreeNode* b, std::string& difference);

}  // namespace solimbra::test
