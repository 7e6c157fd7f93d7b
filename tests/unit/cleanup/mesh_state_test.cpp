#include "cleanup/mesh_state.h"

#include <gtest/gtest.h>

#include <functional>

#include "mesh/geometry_arena.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::GeometryTest;
using test::MeshBuilder;

using MeshStateTest = GeometryTest;

// Two triangles over four vertices; the cases change one thing and say whether the snapshot
// must still compare equal. An equal snapshot lets the merging mode skip rounds, so a change
// that a pass could see must never compare equal.
TEST_F(MeshStateTest, EqualExactlyWhenNoPassCouldTellTheMeshesApart) {
    struct Case {
        const char* name;
        std::function<void(PolygonMesh&)> change;
        bool equal;
    };
    const Case cases[] = {
        {"nothing changed", [](PolygonMesh&) {}, true},
        // Triangulation replaces records; the contents are what the passes read.
        {"polygon replaced by a copy of itself",
         [](PolygonMesh& m) { m.polygons[0] = copyPolygon(*m.polygons[0]); }, true},
        // One record listed twice is not two records with the same corners.
        {"second entry is the first record again",
         [](PolygonMesh& m) {
             *m.polygons[1] = *m.polygons[0];
             m.polygons[1] = m.polygons[0];
         },
         false},
        {"corners rotated",
         [](PolygonMesh& m) {
             auto& c = m.polygons[0]->vertices;
             c.push_back(c.front());
             c.erase(c.begin());
         },
         false},
        {"polygons swapped", [](PolygonMesh& m) { std::swap(m.polygons[0], m.polygons[1]); },
         false},
        // 0 and -0 compare equal as numbers but are different bits.
        {"zero position becomes minus zero",
         [](PolygonMesh& m) { m.vertices[0]->position.x = -0.0; }, false},
        {"tried marker written", [](PolygonMesh& m) { m.vertices[3]->normal.y = -1.0; }, false},
        {"index renumbered", [](PolygonMesh& m) { m.vertices[2]->index = 7; }, false},
        {"reference count", [](PolygonMesh& m) { m.vertices[2]->refCount += 1; }, false},
        {"texture coordinate", [](PolygonMesh& m) { m.vertices[1]->v = 0.5; }, false},
        {"vertex dropped from the list", [](PolygonMesh& m) { m.vertices.pop_back(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseGeometry();
        MeshBuilder b;
        b.vertex(0, 0, 0);
        b.vertex(1, 0, 0);
        b.vertex(1, 1, 0);
        b.vertex(0, 1, 0);
        b.polygon({0, 1, 2});
        b.polygon({0, 2, 3});
        const MeshState before(b.mesh());
        c.change(b.mesh());
        EXPECT_EQ(MeshState(b.mesh()) == before, c.equal);
    }
}

}  // namespace
}  // namespace solimbra
