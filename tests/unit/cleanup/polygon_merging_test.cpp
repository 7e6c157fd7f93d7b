#include "cleanup/polygon_merging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cleanup/cleanup_test_support.h"
#include "cleanup/surface_checks.h"
#include "cleanup/vertex_cleanup.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;
using test::hasCornerAt;
using test::SolidBuilder;

using PolygonMerging = GeometryTest;

// Small pieces of surface round the point c = (1, 1, 0) of the square [0, 2]^2 in z = 0, facing
// +z: whether merging removes c, and what is left.
TEST_F(PolygonMerging, JoinsThePolygonsRoundAVertexInsideAFlatRegion) {
    const Vec3d o{0, 0, 0}, x{2, 0, 0}, xy{2, 2, 0}, y{0, 2, 0};
    struct Case {
        const char* name;
        Vec3d c;                                 // the vertex inside
        std::vector<std::vector<Vec3d>> pieces;  // filled in below from c
        bool removed;
    };
    auto fan = [&](const Vec3d& c) {
        return std::vector<std::vector<Vec3d>>{{o, x, c}, {x, xy, c}, {xy, y, c}, {y, o, c}};
    };
    const Vec3d flat{1, 1, 0}, lifted{1, 1, 1e-9}, rounding{1, 1, 1e-15};
    std::vector<Case> cases{
        // Four triangles round c, all in one plane: c goes, two triangles cover the square.
        {"fan in one plane", flat, fan(flat), true},
        // c stands 1e-9 off the plane: the fan is a very flat pyramid, and stays.
        {"fan lifted by 1e-9", lifted, fan(lifted), false},
        // c off the plane by rounding only: it goes.
        {"fan lifted by rounding", rounding, fan(rounding), true},
        // One triangle turned over: the fan folds, and stays.
        {"fan with a reversed triangle",
         flat,
         {{o, x, flat}, {x, xy, flat}, {y, xy, flat}, {y, o, flat}},
         false},
        // The upper half is one triangle whose edge from (2, 2) to (0, 0) passes through c: c is
        // no corner of it (a T-junction), yet the region round c is flat, and c goes.
        {"fan closed by a neighbour's edge", flat, {{o, x, flat}, {x, xy, flat}, {xy, y, o}}, true},
        // Three triangles round c and a fourth that misses: c lies on the region's rim.
        {"fan open at one side", flat, {{o, x, flat}, {x, xy, flat}, {xy, y, flat}}, false},
    };
    // One triangle of the fan split by a corner m on the edge from c to o: m lies on the edge
    // of the other triangle there. The fan round c is whole across m, and c goes.
    const Vec3d m{0.5, 0.5, 0};
    cases.push_back({"fan with a corner on one of its edges",
                     flat,
                     {{o, x, flat}, {x, xy, flat}, {xy, y, flat}, {y, o, m}, {y, m, flat}},
                     true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseGeometry();
        SolidBuilder s;
        for (const auto& piece : c.pieces) s.face(piece);
        const test::SurfaceSummary before = test::summarize(s.mesh());
        mergePolygons(s.mesh());
        const test::SurfaceSummary after = test::summarize(s.mesh());
        EXPECT_EQ(hasCornerAt(s.mesh(), c.c), !c.removed);
        EXPECT_NEAR(after.area, before.area, 1e-12);
        EXPECT_LE(after.triangles, before.triangles);
        EXPECT_EQ(after.flatPolygons, 0u);
        if (c.removed) {
            EXPECT_LT(after.triangles, before.triangles);
        }
    }
}

// Two squares in different planes, meeting along an edge that a corner of each splits: the corner
// lies on a crease, not inside a flat region, so merging leaves it; it is straight, so vertex
// clean-up takes it.
TEST_F(PolygonMerging, LeavesStraightCornersToVertexCleanUp) {
    SolidBuilder s;
    const Vec3d mid{1, 0, 0};
    s.face({{0, 0, 0}, mid, {1, 2, 0}, {0, 2, 0}});
    s.face({mid, {2, 0, 0}, {2, 2, 0}, {1, 2, 0}});
    s.face({{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}, mid});
    mergePolygons(s.mesh());
    EXPECT_TRUE(hasCornerAt(s.mesh(), mid));
    removeCollinearVertices(s.mesh());
    EXPECT_FALSE(hasCornerAt(s.mesh(), mid));
}

// Polygons that take no part keep their records, in their order; the new triangles follow.
TEST_F(PolygonMerging, KeepsThePolygonsItLeavesInTheirOrder) {
    SolidBuilder s;
    MeshPolygon* apart = s.face({{5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
    s.face({{0, 0, 0}, {2, 0, 0}, {1, 1, 0}});
    s.face({{2, 0, 0}, {2, 2, 0}, {1, 1, 0}});
    MeshPolygon* alsoApart = s.face({{5, 0, 1}, {6, 0, 1}, {5, 1, 1}, {4, 1, 1}});
    s.face({{2, 2, 0}, {0, 2, 0}, {1, 1, 0}});
    s.face({{0, 2, 0}, {0, 0, 0}, {1, 1, 0}});
    mergePolygons(s.mesh());
    const auto& polygons = s.mesh().polygons;
    ASSERT_EQ(polygons.size(), 4u);
    EXPECT_EQ(polygons[0], apart);
    EXPECT_EQ(polygons[1], alsoApart);
    EXPECT_EQ(s.mesh().vertices.size(), 12u);  // the vertex list is left alone
}

TEST_F(PolygonMerging, LeavesEmptyAndLonePolygonsAlone) {
    PolygonMesh empty;
    mergePolygons(empty);
    EXPECT_TRUE(empty.polygons.empty());

    SolidBuilder s;
    MeshPolygon* lone = s.face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mergePolygons(s.mesh());
    ASSERT_EQ(s.mesh().polygons.size(), 1u);
    EXPECT_EQ(s.mesh().polygons[0], lone);
}

}  // namespace
}  // namespace solimbra
