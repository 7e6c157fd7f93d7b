// Root tables carried from one build to the next held to the tables a fresh sort gives, entry for
// entry, when the next build's records are the last one's with records gone, added, repeated,
// moved or reordered.
#include "csg/kept_root_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "random_geometry.h"

namespace solimbra {
namespace {

using test::Random;

// The records of a build's root, indexed as the build indexes them.
struct RootNode {
    RecordPool pool;
    std::vector<uint32_t> ids;
    PlaneCatalogue catalogue;
    IndexedNode node;

    explicit RootNode(const TriangleArray& records)
        : catalogue(boundsOf(records.data(), static_cast<uint32_t>(records.size()))) {
        pool.records = records;
        for (const TreeTriangle& record : records) pool.planes.push_back(catalogue.add(record));
        ids.resize(records.size());
        for (uint32_t i = 0; i < ids.size(); ++i) ids[i] = i;
        node = {&pool,      ids.data(), static_cast<uint32_t>(ids.size()),        ids.data(),
                &catalogue, nullptr,    projectionKeyRounding(catalogue.bounds())};
    }
};

void expectSameEntries(const EntryArray& expected, const EntryArray& actual,
                       const std::string& what) {
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(expected[i].key, actual[i].key) << what << " entry " << i;
        ASSERT_EQ(expected[i].id, actual[i].id) << what << " entry " << i;
    }
}

void expectSameTables(const std::vector<FamilyTable>& expected,
                      const std::vector<FamilyTable>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(expected[k].family, actual[k].family);
        expectSameEntries(expected[k].byLo, actual[k].byLo, "table " + std::to_string(k) + " lo");
        expectSameEntries(expected[k].byHi, actual[k].byHi, "table " + std::to_string(k) + " hi");
    }
}

// Builds the root tables of `records` through `kept` (handing them back as a build does) and
// checks them against a fresh sort.
void expectFreshTables(KeptRootTables& kept, const TriangleArray& records) {
    const RootNode root(records);
    std::vector<FamilyTable> carried = kept.rootTables(root.node);
    expectSameTables(rootTables(root.node), carried);
    kept.keep(carried);
}

TEST(KeptRootTables, CarriedTablesAreTheFreshlySortedOnes) {
    using Change = std::function<TriangleArray(const TriangleArray&, Random&)>;
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        {"unchanged", [](const TriangleArray& r, Random&) { return r; }},
        {"some gone, some new, anywhere",
         [](const TriangleArray& r, Random& random) {
             const TriangleArray extra = test::mixedRecords(random, 200);
             TriangleArray next;
             std::size_t e = 0;
             for (const TreeTriangle& record : r) {
                 if (random.chance(0.1)) continue;
                 if (e < extra.size() && random.chance(0.2)) next.push_back(extra[e++]);
                 next.push_back(record);
             }
             return next;
         }},
        {"the first records gone, so families open with other directions",
         [](const TriangleArray& r, Random&) {
             return TriangleArray(r.begin() + static_cast<std::ptrdiff_t>(r.size() / 3), r.end());
         }},
        {"records repeated",
         [](const TriangleArray& r, Random& random) {
             TriangleArray next;
             for (const TreeTriangle& record : r) {
                 next.push_back(record);
                 if (random.chance(0.1)) next.push_back(record);
             }
             return next;
         }},
        {"pairs of records swapped",
         [](const TriangleArray& r, Random& random) {
             TriangleArray next = r;
             for (std::size_t i = 0; i + 1 < next.size(); i += 2) {
                 if (random.chance(0.3)) std::swap(next[i], next[i + 1]);
             }
             return next;
         }},
        {"reversed",
         [](const TriangleArray& r, Random&) { return TriangleArray(r.rbegin(), r.rend()); }},
        {"moved a little",
         [](const TriangleArray& r, Random&) {
             TriangleArray next = r;
             for (TreeTriangle& record : next) {
                 for (Vec3d* corner : {&record.a, &record.b, &record.c}) corner->x += 0x1p-20;
             }
             return next;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Random random(7);
        const TriangleArray first = test::mixedRecords(random, 1500);
        KeptRootTables kept;
        expectFreshTables(kept, first);
        const TriangleArray second = c.change(first, random);
        expectFreshTables(kept, second);
        // A third build carries from the second's tables, in the storage the first's gave back.
        expectFreshTables(kept, c.change(second, random));
    }
}

TEST(KeptRootTables, TablesNeverHandedBackAreNotCarried) {
    Random random(11);
    const TriangleArray records = test::mixedRecords(random, 1000);
    KeptRootTables kept;
    expectFreshTables(kept, records);
    // A build that ends before handing its tables back leaves nothing that could be carried
    // wrongly into the next: its records are kept, and the tables kept before belong to others.
    TriangleArray fewer = records;
    fewer.erase(fewer.begin(), fewer.begin() + 300);
    const RootNode interrupted(fewer);
    kept.rootTables(interrupted.node);
    expectFreshTables(kept, records);
}

}  // namespace
}  // namespace solimbra
