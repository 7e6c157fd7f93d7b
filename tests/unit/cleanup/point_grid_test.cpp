/*
 * Compares the grid's answers with a direct scan over the same points, for 200 seeds. Each seed
 * builds one grid, then asks for boxes spanned by two of its points, gathers the items of the
 * cells each box covers, and tests them against the points one by one. The comparison is
 * one-sided: a cell may also hand out points in reach that lie outside the box.
 */
#include "cleanup/point_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace solimbra {
namespace {

// A coordinate on or beside cell boundaries and the grid's reach, or anywhere.
double coordinate(std::mt19937& random, double cellSize) {
    // The cast comes before the subtraction because an unsigned remainder below 10 would wrap
    // round instead of going negative.
    const double boundary = cellSize * static_cast<double>(static_cast<int>(random() % 21) - 10);
    switch (random() % 6) {
        case 0: return boundary;
        case 1: return std::nextafter(boundary, -1e300);
        case 2: return std::nextafter(boundary, 1e300);
        // Exactly at the reach, or one or two cells inside it, on either side of zero.
        case 3: return (random() % 2 ? 1.0 : -1.0) * (kGridReach - cellSize * (random() % 3));
        default: return 20.0 * cellSize * (static_cast<double>(random()) / 4294967296.0 - 0.5);
    }
}

// Every point in reach that lies in a box is handed out by one of the box's cells, once; no point
// out of reach is gridded.
TEST(PointGrid, BoxesHandOutEveryPointInside) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        // Seed 7 gives 0.05 and seed 1 gives 0.55.
        const double cellSize = seed % 3 == 0 ? 0.0 : 0.05 + 0.5 * (seed % 7);  // 0: raised
        std::vector<Vec3d> points;
        for (int i = 0; i < 200; ++i)
            points.push_back({coordinate(random, cellSize), coordinate(random, cellSize),
                              coordinate(random, cellSize)});
        // These follow the 200 drawn points, so a query never takes them as a box corner, yet the
        // check below covers them.
        points.push_back({nan, 0, 0});
        points.push_back({0, inf, 0});
        points.push_back({0, 0, 2 * kGridReach});
        const PointGrid grid(points, cellSize);
        EXPECT_GE(grid.cellSize(), kMinGridCellSize);

        for (int query = 0; query < 50; ++query) {
            const Vec3d a = points[random() % 200], b = points[random() % 200];
            const Vec3d lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
            const Vec3d hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
            // Bounds the work: a box between distant points can span too many cells to list.
            if (grid.cellCount(lo, hi) > 1e5) continue;
            std::vector<GridCell> cells;
            grid.appendCells(lo, hi, cells);
            std::vector<uint32_t> handedOut;
            for (const GridCell& cell : cells) {
                const auto items = grid.itemsIn(cell);
                EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
                handedOut.insert(handedOut.end(), items.begin(), items.end());
            }
            std::sort(handedOut.begin(), handedOut.end());
            // Sorting brings repeats together, so an index handed out twice, by one cell or by
            // two, shows up here.
            EXPECT_EQ(std::adjacent_find(handedOut.begin(), handedOut.end()), handedOut.end());
            for (uint32_t i = 0; i < points.size(); ++i) {
                const Vec3d& p = points[i];
                const bool inside = p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y &&
                                    p.z >= lo.z && p.z <= hi.z;
                const bool found = std::binary_search(handedOut.begin(), handedOut.end(), i);
                // NaN fails each comparison above, so such a point counts as not inside; reach is
                // therefore tested first and on its own.
                if (!PointGrid::inReach(p)) {
                    EXPECT_FALSE(found) << "point " << i;
                } else if (inside) {
                    EXPECT_TRUE(found) << "point " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace solimbra
