#include "cleanup/vertex_neighbourhood.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cleanup/cleanup_test_support.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;
using test::SolidBuilder;

using VertexNeighbourhoodTest = GeometryTest;

// The vertex v = (1, 1, 0) among small pieces of surface; its star is every polygon that has it
// as a corner, and those that pass it along the edge given.
TEST_F(VertexNeighbourhoodTest, TellsWhetherTheSurfaceNeedsAVertex) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Vec3d v{1, 1, 0}, o{0, 0, 0}, x{2, 0, 0}, xy{2, 2, 0}, y{0, 2, 0};
    struct Passing {
        int polygon;  // position in `pieces`
        int edge;     // the edge's first corner
    };
    struct Case {
        const char* name;
        std::vector<std::vector<Vec3d>> pieces;
        std::vector<Passing> passing;
        VertexRole role;
        std::size_t sectors;
        bool turnedAwayEarly = false;  // mayBeUnneeded already tells that v is needed
    };
    const Case cases[] = {
        {"inside a flat fan",
         {{o, x, v}, {x, xy, v}, {xy, y, v}, {y, o, v}},
         {},
         VertexRole::Inner,
         1},
        // The fan folds at v across the diagonal from o to xy: two planes that meet along a line
        // through v, which lies straight between o and xy.
        {"on a straight crease",
         {{o, x, v}, {x, xy, v}, {xy, {0, 2, 1}, v}, {{0, 2, 1}, o, v}},
         {},
         VertexRole::Straight,
         2},
        // On the straight rim of an open piece.
        {"on a straight rim", {{o, x, v}, {x, xy, v}}, {}, VertexRole::Straight, 1},
        // Where the rim bends.
        {"on a bent rim", {{o, x, v}, {x, {3, 2, 0}, v}}, {}, VertexRole::Needed, 0, true},
        // A corner of a solid: three planes. The fan closes round v, but its rays do not lie in
        // one plane.
        {"corner of three planes",
         {{v, {2, 1, 0}, {1, 2, 0}}, {v, {1, 1, 1}, {2, 1, 0}}, {v, {1, 2, 0}, {1, 1, 1}}},
         {},
         VertexRole::Needed,
         0,
         true},
        // The tip of a low pyramid: a closed fan, bent by far more than rounding.
        {"tip of a low pyramid",
         {{{0, 0, 1e-9}, {2, 0, 1e-9}, v},
          {{2, 0, 1e-9}, {2, 2, 1e-9}, v},
          {{2, 2, 1e-9}, {0, 2, 1e-9}, v},
          {{0, 2, 1e-9}, {0, 0, 1e-9}, v}},
         {},
         VertexRole::Needed,
         0,
         true},
        // The same fan bent by less than rounding (the tolerance here is 2e-13): flat.
        {"inside a fan flat to rounding",
         {{{0, 0, 1e-14}, {2, 0, 1e-14}, v},
          {{2, 0, 1e-14}, {2, 2, -1e-14}, v},
          {{2, 2, -1e-14}, {0, 2, 1e-14}, v},
          {{0, 2, 1e-14}, {0, 0, 1e-14}, v}},
         {},
         VertexRole::Inner,
         1},
        // The upper half is one triangle whose edge from xy to o passes v: the fan closes
        // through it.
        {"fan closed by a passing edge",
         {{o, x, v}, {x, xy, v}, {xy, y, o}},
         {{2, 2}},
         VertexRole::Inner,
         1},
        // The corner m = (0.5, 0.5, 0) of one piece lies on the edge from v to o of another: the
        // two chains of the fan are glued there.
        {"fan glued at a T-junction",
         {{o, x, v}, {x, xy, v}, {xy, y, v}, {y, {0.5, 0.5, 0}, v}},
         {},
         VertexRole::Inner,
         1},
        // Two fans touching at v only (a bow tie): no single chain round v.
        {"bow tie", {{o, x, v}, {v, {3, 3, 0}, {1, 3, 0}}}, {}, VertexRole::Needed, 0},
        // v twice in one polygon.
        {"pinched polygon", {{o, x, v, xy, y, v}}, {}, VertexRole::Needed, 0},
        // A corner that is not a number.
        {"not a number nearby", {{o, x, v}, {x, {nan, 2, 0}, v}}, {}, VertexRole::Needed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseGeometry();
        SolidBuilder s;
        for (const auto& piece : c.pieces) s.face(piece);
        const PolygonMesh& mesh = s.mesh();
        const MeshVertex* vertex = nullptr;
        for (const MeshVertex* candidate : mesh.vertices) {
            if (candidate->position.x == v.x && candidate->position.y == v.y &&
                candidate->position.z == v.z)
                vertex = candidate;
        }
        ASSERT_NE(vertex, nullptr);
        std::vector<StarPolygon> star;
        for (std::size_t i = 0; i < mesh.polygons.size(); ++i) {
            for (const MeshVertex* corner : mesh.polygons[i]->vertices) {
                if (corner == vertex) {
                    star.push_back({static_cast<uint32_t>(i), mesh.polygons[i], -1});
                    break;
                }
            }
        }
        for (const Passing& p : c.passing) {
            star.push_back({static_cast<uint32_t>(p.polygon),
                            mesh.polygons[static_cast<std::size_t>(p.polygon)], p.edge});
        }
        VertexNeighbourhood around;
        analyseNeighbourhood(vertex, star, around);
        EXPECT_EQ(around.role, c.role);
        if (around.role != VertexRole::Needed) {
            EXPECT_EQ(around.sectors.size(), c.sectors);
        }
        // The early test never turns away a vertex that can go, and turns away a needed one
        // whose rays neither line up nor close round it.
        std::vector<FanRays> rays;
        double largest = 0.0;
        for (const StarPolygon& entry : star) {
            const auto& corners = entry.polygon->vertices;
            const std::size_t n = corners.size();
            std::size_t at = 0;
            while (entry.passingEdge < 0 && corners[at] != vertex) ++at;
            const MeshVertex* before =
                entry.passingEdge < 0 ? corners[(at + n - 1) % n] : corners[entry.passingEdge];
            const MeshVertex* after = entry.passingEdge < 0 ? corners[(at + 1) % n]
                                                            : corners[(entry.passingEdge + 1) % n];
            rays.push_back({before, after, before->position, after->position});
            for (const MeshVertex* corner : corners) {
                const Vec3d& q = corner->position;
                largest = std::max({largest, std::abs(q.x), std::abs(q.y), std::abs(q.z)});
            }
        }
        const bool mayGo = mayBeUnneeded(v, rays, kFlatTolerance * largest);
        if (c.role != VertexRole::Needed) {
            EXPECT_TRUE(mayGo);
        }
        if (c.turnedAwayEarly) {
            EXPECT_FALSE(mayGo);
        }
    }
}

// The loop of a sector: every corner of its polygons once, v left out, in the polygons' winding.
TEST_F(VertexNeighbourhoodTest, SectorLoopsRunRoundTheJoinedPolygons) {
    SolidBuilder s;
    const Vec3d v{1, 1, 0}, o{0, 0, 0}, x{2, 0, 0}, xy{2, 2, 0}, y{0, 2, 0};
    for (const auto& piece :
         std::vector<std::vector<Vec3d>>{{o, x, v}, {x, xy, v}, {xy, y, v}, {y, o, v}})
        s.face(piece);
    const PolygonMesh& mesh = s.mesh();
    std::vector<StarPolygon> star;
    for (std::size_t i = 0; i < mesh.polygons.size(); ++i)
        star.push_back({static_cast<uint32_t>(i), mesh.polygons[i], -1});
    VertexNeighbourhood around;
    analyseNeighbourhood(mesh.vertices[2], star, around);  // v is the third position built
    ASSERT_EQ(around.role, VertexRole::Inner);
    std::vector<MeshVertex*> loop;
    sectorLoop(around, around.sectors.front(), loop);
    ASSERT_EQ(loop.size(), 4u);
    std::vector<Vec3d> corners;
    for (const MeshVertex* corner : loop) corners.push_back(corner->position);
    // Counter-clockwise from +z, like the pieces; the start depends on the fan's first polygon.
    double doubledArea = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec3d& a = corners[i];
        const Vec3d& b = corners[(i + 1) % corners.size()];
        doubledArea += a.x * b.y - a.y * b.x;
    }
    EXPECT_EQ(doubledArea, 8.0);
}

}  // namespace
}  // namespace solimbra
