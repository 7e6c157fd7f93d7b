/*
 * Runs difference, union and intersection on small scenes whose outcome can be worked out by hand,
 * and checks the workspace's result mesh by volume, open area, winding and element counts. Scene
 * tests place two operands, let computeScene fill a CsgWorkspace, then read the result, which
 * stays reachable only while that workspace lives. Welding and polygon reversal are called
 * directly on hand-built meshes, so their exact rules show without a whole operation around them.
 * Degenerate input is covered too: operands without a mesh, and corners that are NaN or infinite.
 */
#include "csg/boolean_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "csg_scene.h"
#include "mesh/mesh_import.h"
#include "render/primitive_tables.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::boxOperand;
using test::computeScene;
using test::cylinderOperand;
using test::GeometryTest;
using test::MeshBuilder;
using test::openArea;
using test::operandVolume;
using test::SceneOperand;
using test::SceneRotation;
using test::signedVolume;

using BooleanOperations = GeometryTest;

constexpr Operation kOperations[] = {Operation::Difference, Operation::Union,
                                     Operation::Intersection};

// Used only to label traces, so a failure inside nested loops names the operation. The default
// covers enumerators other than the three tested here.
const char* operationName(Operation operation) {
    switch (operation) {
        case Operation::Difference: return "difference";
        case Operation::Union: return "union";
        case Operation::Intersection: return "intersection";
        default: return "other";
    }
}

// The result's own promises: triangles, vertices numbered by position, every used vertex counted.
void expectWellFormedResult(const PolygonMesh& result) {
    EXPECT_TRUE(test::allTriangles(result));
    // Index and list position must agree, so a vertex's number can be used to find it in the list.
    // A reference count of zero would mean a vertex that no polygon uses was left in the result.
    for (std::size_t i = 0; i < result.vertices.size(); ++i) {
        EXPECT_EQ(result.vertices[i]->index, static_cast<int32_t>(i));
        EXPECT_GT(result.vertices[i]->refCount, 0);
    }
}

// The default scene: object A a slab 100 x 10 x 100 at the origin, object B a post 20 x 100 x 20
// at (20, 20, 20) that passes through it.
SceneOperand defaultA() { return boxOperand({0, 0, 0}, {0, 0, 0}, {100, 10, 100}); }
SceneOperand defaultB() { return boxOperand({20, 20, 20}, {0, 0, 0}, {20, 100, 20}); }

bool insideDefaultScene(Operation operation, const Vec3d& p) {
    const bool inSlab = std::fabs(p.x) < 50 && std::fabs(p.y) < 5 && std::fabs(p.z) < 50;
    const bool inPost = p.x > 10 && p.x < 30 && p.y > -30 && p.y < 70 && p.z > 10 && p.z < 30;
    switch (operation) {
        case Operation::Difference: return inSlab && !inPost;
        case Operation::Union: return inSlab || inPost;
        default: return inSlab && inPost;
    }
}

TEST_F(BooleanOperations, DefaultSceneGivesTheSlabWithAHoleTheUnionAndTheBlock) {
    struct Case {
        Operation operation;
        double volume;
    };
    // The slab holds 100000 and the post 20 x 100 x 20 = 40000. Their common block is 4000, so the
    // union is 100000 + 40000 - 4000 = 136000.
    const Case cases[] = {
        {Operation::Difference, 96000},   // 100 x 10 x 100 less the 20 x 10 x 20 hole
        {Operation::Union, 136000},       // slab and post, the block counted once
        {Operation::Intersection, 4000},  // the 20 x 10 x 20 block
    };
    for (const Case& c : cases) {
        for (const bool optimize : {false, true}) {
            SCOPED_TRACE(std::string(operationName(c.operation)) + (optimize ? ", optimized" : ""));
            // A new workspace for each case, so no result depends on storage or meshes left by the
            // case before it.
            CsgWorkspace workspace;
            const auto exported =
                computeScene(workspace, defaultA(), defaultB(), c.operation, optimize);
            ASSERT_TRUE(exported.has_value());
            const PolygonMesh& result = *workspace.result;
            expectWellFormedResult(result);
            EXPECT_NEAR(signedVolume(result), c.volume, 1e-6);
            // Volume alone could look right on a surface with gaps, so closedness is checked
            // separately. The scene is axis-aligned with whole-number faces, which permits a far
            // tighter bound than turned operands would.
            EXPECT_LT(openArea(result), 1e-9);
            // Every triangle winds outward: just in front of it is outside the solid, just behind
            // it inside. For the difference this makes the hole's walls face into the hole.
            for (const MeshPolygon* triangle : result.polygons) {
                const auto& k = triangle->vertices;
                const Vec3d centre =
                    scaled(add(add(k[0]->position, k[1]->position), k[2]->position), 1.0 / 3.0);
                const Vec3d n = faceNormal(*triangle);
                // Dividing by the normal's length makes the step 0.001 units long whatever the
                // triangle's size. On the slab's top at y = 5 the probes sit at 5.001 and 4.999;
                // on the hole wall at x = 10 they sit at 10.001, inside the post, and 9.999,
                // inside the slab.
                const Vec3d step = scaled(n, 1e-3 / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z));
                EXPECT_FALSE(insideDefaultScene(c.operation, add(centre, step)));
                EXPECT_TRUE(insideDefaultScene(c.operation, subtract(centre, step)));
            }
        }
    }
}

TEST_F(BooleanOperations, DisjointAndEnclosingBoxes) {
    const SceneOperand a = boxOperand({0, 0, 0}, {0, 0, 0}, {100, 100, 100});
    // Spans 250 to 350 in x while A ends at 50, so the boxes neither touch nor come within welding
    // reach.
    const SceneOperand far = boxOperand({300, 200, 150}, {0, 0, 0}, {100, 100, 100});
    const SceneOperand around = boxOperand({0, 0, 0}, {0, 0, 0}, {200, 200, 200});
    struct Case {
        const char* name;
        const SceneOperand& b;
        Operation operation;
        std::size_t triangles, vertices;
    };
    // A box has 12 triangles and 24 vertices, four for each of its six faces, because corners are
    // not shared between faces. Two untouched boxes therefore give 24 and 48. An empty result has
    // no exported mesh, which the last check ties to the triangle count.
    const Case cases[] = {
        {"disjoint difference: A alone", far, Operation::Difference, 12, 24},
        {"disjoint union: both, no corner welded", far, Operation::Union, 24, 48},
        {"disjoint intersection: empty", far, Operation::Intersection, 0, 0},
        {"B encloses A: empty difference", around, Operation::Difference, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CsgWorkspace workspace;
        const auto exported = computeScene(workspace, a, c.b, c.operation, false);
        EXPECT_EQ(workspace.result->polygons.size(), c.triangles);
        EXPECT_EQ(workspace.result->vertices.size(), c.vertices);
        EXPECT_EQ(exported.has_value(), c.triangles > 0);
    }
}

TEST_F(BooleanOperations, OperandsKeepOnlyTheirKeptPartsAndShareRecordsWithTheResult) {
    CsgWorkspace workspace;
    computeScene(workspace, defaultA(), defaultB(), Operation::Difference, false);
    // The slab's faces outside the post, as pieces, not the imported twelve triangles.
    EXPECT_NE(workspace.meshA->polygons.size(), 12u);
    // Top and bottom are 10000 each, less a 20 x 20 opening in both, plus four sides of 100 x 10:
    // 23200 in total. The hole's walls are missing from the sum because they come from B's
    // surface, not A's.
    EXPECT_NEAR(test::surfaceArea(*workspace.meshA), 2 * 10000 - 2 * 400 + 4 * 1000, 1e-9);
    const auto& shared = workspace.result->vertices;
    for (const MeshVertex* v : workspace.meshA->vertices) {
        // Vertices no longer used by a polygon may remain in the operand's list and need not be in
        // the result. The search compares pointers, so an equal copy would fail: the result must
        // hold the same records.
        if (v->refCount > 0) {
            EXPECT_NE(std::find(shared.begin(), shared.end(), v), shared.end());
        }
    }
}

// A corner of B is replaced by one of A's when x, y, z, u and v each differ by less than the
// tolerance. Each failing case puts one coordinate exactly at the limit. The first corner is at
// zero, so the difference equals the tolerance without rounding.
TEST_F(BooleanOperations, WeldingMatchesStrictlyWithinTheToleranceAndTheLastMatchWins) {
    const double t = weldTolerance;
    const double in = 0.999 * t;
    MeshBuilder a;
    a.vertex(0, 0, 0, 0, 0);
    a.vertex(7, 7, 7, 0, 0);
    a.vertex(7 + 0.5 * t, 7, 7, 0, 0);  // also within reach of the second corner below: wins
    struct Case {
        const char* name;
        double dx, dy, dz, du, dv;
        bool welded;
    };
    const Case cases[] = {
        {"inside in all five", in, -in, in, -in, in, true},
        {"x at the tolerance", t, 0, 0, 0, 0, false},
        {"y at the tolerance", 0, t, 0, 0, 0, false},
        {"z at the tolerance", 0, 0, -t, 0, 0, false},
        {"u at the tolerance", 0, 0, 0, t, 0, false},
        {"v at the tolerance", 0, 0, 0, 0, -t, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        MeshVertex* w = b.vertex(c.dx, c.dy, c.dz, c.du, c.dv);
        // Lies 0.6 of the tolerance from A's second vertex and 0.1 from its third, so both match.
        // The corner at 9 matches nothing and must keep its own record.
        b.vertex(7 + 0.6 * t, 7, 7);
        b.vertex(9, 9, 9);
        MeshPolygon* polygon = b.polygon({0, 1, 2});
        weldPieces(a.mesh(), b.mesh(), {.paths = builtInAlgorithmPaths()});
        EXPECT_EQ(polygon->vertices[0], c.welded ? a.mesh().vertices[0] : w);
        EXPECT_EQ(polygon->vertices[1], a.mesh().vertices[2]);  // the last of two matches
        EXPECT_EQ(polygon->vertices[2], b.mesh().vertices[2]);
    }
}

TEST_F(BooleanOperations, ReversedPolygonsFaceTheOtherWay) {
    MeshBuilder b;
    b.vertex(0, 0, 0);
    b.vertex(1, 0, 0);
    b.vertex(1, 1, 0);
    b.vertex(0, 1, 0);
    MeshPolygon* quad = b.polygon({0, 1, 2, 3});
    // A copy of the pointers, needed because the reversal reorders the polygon's own list in
    // place.
    const std::vector<MeshVertex*> before = quad->vertices;
    reversePolygon(*quad);
    EXPECT_EQ(quad->vertices,
              (std::vector<MeshVertex*>{before[3], before[2], before[1], before[0]}));
    // The quad runs counter-clockwise seen from +z, so it faces +z before the call. Both the
    // polygon's normal and its corners' normals must flip, or shading would disagree with the new
    // winding.
    EXPECT_EQ(quad->normal.z, -1.0);
    EXPECT_EQ(before[0]->normal.z, -1.0);
}

TEST_F(BooleanOperations, AnEmptyOperandIsAnEmptySolid) {
    const SceneOperand solid = boxOperand({10, 0, 0}, {20, 30, 0}, {50, 60, 70});
    const double solidVolume = 50 * 60 * 70;
    SceneOperand none = solid;
    none.mesh = RenderMesh{};  // an operand without a mesh, as an empty result made object A
    struct Case {
        const char* name;
        bool emptyA;
        Operation operation;
        double volume;  // 0: no polygons at all
    };
    const Case cases[] = {
        {"A - nothing = A", false, Operation::Difference, solidVolume},
        {"A + nothing = A", false, Operation::Union, solidVolume},
        {"A & nothing = nothing", false, Operation::Intersection, 0},
        {"nothing - B = nothing", true, Operation::Difference, 0},
        {"nothing + B = B", true, Operation::Union, solidVolume},
        {"nothing & B = nothing", true, Operation::Intersection, 0},
    };
    for (const Case& c : cases) {
        for (const bool optimize : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (optimize ? ", optimized" : ""));
            CsgWorkspace workspace;
            computeScene(workspace, c.emptyA ? none : solid, c.emptyA ? solid : none, c.operation,
                         optimize);
            EXPECT_NEAR(signedVolume(*workspace.result), c.volume, 1e-6 * solidVolume);
            // Exact comparison with zero is sound here: the field is either the literal 0 or the
            // solid's volume, never a computed value.
            EXPECT_EQ(workspace.result->polygons.empty(), c.volume == 0);
        }
    }
}

// The same operand without the faces that use its first vertex.
SceneOperand withoutFirstVertexFaces(SceneOperand operand) {
    std::vector<uint32_t> kept;
    // The bound f + 2 < size also handles an empty list and ignores an incomplete last triple.
    // Vertices are left in place, so the remaining indices still point to the right ones.
    for (std::size_t f = 0; f + 2 < operand.mesh.indices.size(); f += 3) {
        const uint32_t* face = &operand.mesh.indices[f];
        if (face[0] == 0 || face[1] == 0 || face[2] == 0) continue;
        kept.insert(kept.end(), face, face + 3);
    }
    operand.mesh.indices = kept;
    return operand;
}

TEST_F(BooleanOperations, NonFiniteCornersLeaveTheirFacesOutAndPoisonNothing) {
    const SceneOperand a = boxOperand({0, 0, 0}, {10, 20, 30}, {100, 100, 100});
    const SceneOperand b = cylinderOperand({30, 10, 0}, {40, 0, 20}, {30, 120, 30});
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        for (const bool badInA : {true, false}) {
            SceneOperand poisoned = badInA ? a : b;
            // Only vertex 0 is spoiled, so just the faces naming index 0 should drop out. The
            // operands are turned, so the bad y would spread into the other coordinates if it were
            // let through.
            poisoned.mesh.vertices[0].position[1] = bad;
            const SceneOperand holed = withoutFirstVertexFaces(badInA ? a : b);
            for (const Operation operation : kOperations) {
                SCOPED_TRACE(std::string(operationName(operation)) + (badInA ? " A" : " B") +
                             (std::isnan(bad) ? " NaN" : " infinity"));
                CsgWorkspace workspace;
                computeScene(workspace, badInA ? poisoned : a, badInA ? b : poisoned, operation,
                             true);
                const std::size_t triangles = workspace.result->polygons.size();
                const double volume = signedVolume(*workspace.result);
                for (const MeshVertex* v : workspace.result->vertices) {
                    EXPECT_TRUE(std::isfinite(v->position.x) && std::isfinite(v->position.y) &&
                                std::isfinite(v->position.z));
                }
                CsgWorkspace reference;
                computeScene(reference, badInA ? holed : a, badInA ? b : holed, operation, true);
                EXPECT_EQ(triangles, reference.result->polygons.size());
                // Exact equality, not a tolerance: once the bad faces are left out, the run must
                // do the same arithmetic as one that never had them.
                EXPECT_EQ(volume, signedVolume(*reference.result));
            }
        }
    }
}

}  // namespace
}  // namespace solimbra
