// The exact reference's one translation unit with the exact-geometry library's headers, which
// compile slowly; everything else of the comparison sees only exact_reference.h.
#include "exact_reference.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/manifoldness.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/transform.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <array>
#include <cmath>
#include <ctime>
#include <map>
#include <new>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "cli/mesh_statistics.h"
#include "cli/output_mesh.h"
#include "mesh/flat_solid.h"
#include "mesh/mesh_measures.h"
#include "mesh/geometry_arena.h"
#include "mesh/mesh_import.h"
#include "render/placement.h"
#include "render/primitive_tables.h"

namespace solimbra::reference {
namespace {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Point = Kernel::Point_3;
using Mesh = CGAL::Surface_mesh<Point>;
namespace PMP = CGAL::Polygon_mesh_processing;

// A step that cannot be computed exactly; the message says why.
class NoReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program's shared primitive meshes, as the command-line tool builds them: box 100 x 100 x
// 100, cylinder of radius 100 and height 100.
struct Primitives {
    RenderMesh box = boxTables(100.0f, 100.0f, 100.0f);
    RenderMesh cylinder = cylinderTables(100.0f, 100.0f);

    const RenderMesh& of(PrimitiveKind kind) const {
        return kind == PrimitiveKind::Box ? box : cylinder;
    }
};

// A solid held exactly, with its exact volume. No faces: the empty solid.
struct ExactSolid {
    Mesh mesh;
    double volume = 0.0;

    bool empty() const { return mesh.number_of_faces() == 0; }
};

// Releases the geometry arena's records when it goes: import allocates there.
struct ArenaScope {
    ArenaScope() = default;
    ArenaScope(const ArenaScope&) = delete;
    ArenaScope& operator=(const ArenaScope&) = delete;
    ~ArenaScope() { releaseGeometry(); }
};

// The width, relative to the volume, below which the interval bracket of a volume is taken as its
// value: far below any error the comparison judges (1e-6), far above the bracket's usual width
// (about 1e-14).
constexpr double kVolumeBracket = 1e-12;

// The tetrahedron of a face and a reference point, six times its signed volume:
// (p - o) . ((q - o) x (r - o)).
// (Each difference is held as an FT first: the exact number type builds expression templates.)
template <typename FT, typename Point>
FT sixfoldVolume(const Point& o, const Point& p, const Point& q, const Point& r) {
    const FT px = p.x() - o.x(), py = p.y() - o.y(), pz = p.z() - o.z();
    const FT qx = q.x() - o.x(), qy = q.y() - o.y(), qz = q.z() - o.z();
    const FT rx = r.x() - o.x(), ry = r.y() - o.y(), rz = r.z() - o.z();
    return CGAL::determinant<FT>(px, py, pz, qx, qy, qz, rx, ry, rz);
}

// The three corners of a triangle.
std::array<Mesh::Vertex_index, 3> cornersOf(const Mesh& mesh, Mesh::Face_index f) {
    std::array<Mesh::Vertex_index, 3> corners;
    std::size_t k = 0;
    for (const Mesh::Vertex_index v : CGAL::vertices_around_face(mesh.halfedge(f), mesh)) {
        if (k < 3) corners[k] = v;
        ++k;
    }
    return corners;
}

// The enclosed volume, as the sum over the faces of the tetrahedra they span with the first
// vertex. The sum is evaluated in interval arithmetic first, which brackets the exact value; only
// where the bracket is wider than kVolumeBracket of it is the sum evaluated in exact rationals,
// which on a mesh of ten thousand faces takes longer than the Boolean operation itself.
double exactVolume(const Mesh& mesh) {
    if (mesh.number_of_faces() == 0) return 0.0;
    const Mesh::Vertex_index origin = *mesh.vertices().begin();
    {
        const CGAL::Protect_FPU_rounding<true> upward;
        const auto o = CGAL::approx(mesh.point(origin));
        CGAL::Interval_nt<false> sum = 0;
        for (const Mesh::Face_index f : mesh.faces()) {
            const auto c = cornersOf(mesh, f);
            sum += sixfoldVolume<CGAL::Interval_nt<false>>(o, CGAL::approx(mesh.point(c[0])),
                                                           CGAL::approx(mesh.point(c[1])),
                                                           CGAL::approx(mesh.point(c[2])));
        }
        const double middle = (sum.inf() + sum.sup()) / 2.0;
        if (sum.sup() - sum.inf() <= kVolumeBracket * std::fabs(middle)) return middle / 6.0;
    }
    const auto o = CGAL::exact(mesh.point(origin));
    Kernel::Exact_kernel::FT sum = 0;
    for (const Mesh::Face_index f : mesh.faces()) {
        const auto c = cornersOf(mesh, f);
        sum += sixfoldVolume<Kernel::Exact_kernel::FT>(o, CGAL::exact(mesh.point(c[0])),
                                                       CGAL::exact(mesh.point(c[1])),
                                                       CGAL::exact(mesh.point(c[2])));
    }
    return CGAL::to_double(sum) / 6.0;
}

// Whether a solid of this volume encloses no volume by the operations' contract whatever its shape,
// for a result that was not built: of all solids of one volume the ball has the least surface
// (S^3 >= 36 pi V^2), and so the greatest mean thickness 2V/S, and a ball thinner than the bound t
// has a volume below 36 pi (t/2)^3, 1.4e-11.
bool flatWhateverItsShape(double volume) {
    const double half = flatThickness / 2;
    return std::fabs(volume) < 36.0 * std::numbers::pi * half * half * half;
}

// Collapses each vertex's record of how it was constructed into its exact value. Without this the
// lazy exact numbers would keep, step after step, the whole history of intersections that made
// them, and memory and time would grow with the length of the chain.
void settleExactValues(Mesh& mesh) {
    for (const Mesh::Vertex_index v : mesh.vertices()) mesh.point(v).exact();
}

// The flat-solid test of the operations' contract on an exact solid: its exact volume over the area
// of its surface in doubles. The volume measured on the corners rounded to double would carry the
// rounding of where the solid lies: a speck 1e-47 in volume 150 units from the origin measured
// 1e-10, a thousand times its area, and came out as a solid.
bool enclosesNoVolume(const ExactSolid& solid) {
    const Mesh& mesh = solid.mesh;
    if (mesh.number_of_faces() == 0) return true;
    const ArenaScope arena;
    PolygonMesh* polygons = newMesh();
    std::vector<MeshVertex*> vertices(mesh.number_of_vertices() +
                                      mesh.number_of_removed_vertices());
    for (const Mesh::Vertex_index v : mesh.vertices()) {
        MeshVertex* vertex = newVertex();
        const Point& p = mesh.point(v);
        vertex->position = {CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z())};
        vertices[v.idx()] = vertex;
        polygons->vertices.push_back(vertex);
    }
    for (const Mesh::Face_index f : mesh.faces()) {
        MeshPolygon* polygon = newPolygon();
        for (const Mesh::Vertex_index v : cornersOf(mesh, f))
            polygon->vertices.push_back(vertices[v.idx()]);
        polygons->polygons.push_back(polygon);
    }
    return solimbra::enclosesNoVolume(solid.volume, surfaceArea(*polygons));
}

// The operand as import builds it, with its corners merged where their positions are equal
// (import gives every face corners of its own), so that it is one closed triangle surface.
ExactSolid importedSolid(const RenderMesh& primitive, const OperandWorld& world,
                         const std::string& name) {
    ExactSolid solid;
    {
        const ArenaScope arena;
        const PolygonMesh* imported = importMesh(primitive.view(), world);
        for (const MeshVertex* vertex : imported->vertices) {
            const Vec3d& p = vertex->position;
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                throw NoReference(name + " lies beyond the range of single precision");
            }
        }
        // The operations' contract: a solid without thickness is the empty solid.
        if (solimbra::enclosesNoVolume(*imported)) return solid;

        std::map<std::array<double, 3>, Mesh::Vertex_index> merged;
        for (const MeshPolygon* polygon : imported->polygons) {
            std::array<Mesh::Vertex_index, 3> corners;
            for (std::size_t k = 0; k < 3; ++k) {
                const Vec3d& p = polygon->vertices[k]->position;
                // +0.0 makes -0 and +0 one position.
                const std::array<double, 3> key{p.x + 0.0, p.y + 0.0, p.z + 0.0};
                auto found = merged.find(key);
                if (found == merged.end()) {
                    found =
                        merged.emplace(key, solid.mesh.add_vertex(Point(key[0], key[1], key[2])))
                            .first;
                }
                corners[k] = found->second;
            }
            if (corners[0] == corners[1] || corners[1] == corners[2] || corners[2] == corners[0]) {
                throw NoReference(name + " has corners that coincide where import places them");
            }
            if (solid.mesh.add_face(corners[0], corners[1], corners[2]) == Mesh::null_face()) {
                throw NoReference(name + " is not a 2-manifold surface where import places it");
            }
        }
    }
    if (!CGAL::is_closed(solid.mesh)) throw NoReference(name + " is not closed");
    if (PMP::does_self_intersect(solid.mesh)) {
        throw NoReference(name + " intersects itself where import places it");
    }
    if (!PMP::does_bound_a_volume(solid.mesh)) {
        throw NoReference(name + " does not bound a volume with outward faces");
    }
    solid.volume = exactVolume(solid.mesh);
    return solid;
}

// The exact transformation of the world matrix that import applies (row vectors, p x M, affine:
// its last column is 0, 0, 0, 1).
Kernel::Aff_transformation_3 exactTransformation(const Matrix4d& world) {
    using FT = Kernel::FT;
    const auto& m = world.m;
    return Kernel::Aff_transformation_3(FT(m[0][0]), FT(m[1][0]), FT(m[2][0]), FT(m[3][0]),
                                        FT(m[0][1]), FT(m[1][1]), FT(m[2][1]), FT(m[3][1]),
                                        FT(m[0][2]), FT(m[1][2]), FT(m[2][2]), FT(m[3][2]), FT(1));
}

// Object A placed anew by a step: the solid that the world matrix `from` placed, moved exactly to
// where `to` places it (back into A's own space by the exact inverse of `from`, out again by
// `to`), and turned outward again when the move mirrors it, as import turns a mirrored operand.
void moveExactly(ExactSolid& solid, const Matrix4d& from, const Matrix4d& to,
                 const std::string& name) {
    if (solid.empty()) return;
    const Kernel::Aff_transformation_3 back = exactTransformation(from);
    if (CGAL::determinant(back.m(0, 0), back.m(0, 1), back.m(0, 2), back.m(1, 0), back.m(1, 1),
                          back.m(1, 2), back.m(2, 0), back.m(2, 1), back.m(2, 2)) == 0) {
        throw NoReference(name + " places object A anew, and its former placement has no inverse");
    }
    const Kernel::Aff_transformation_3 move = exactTransformation(to) * back.inverse();
    PMP::transform(move, solid.mesh);
    if (move.is_odd()) PMP::reverse_face_orientations(solid.mesh);
    settleExactValues(solid.mesh);
    solid.volume = exactVolume(solid.mesh);
}

// Corefinement reports a result that is not a 2-manifold along an edge, but a result whose only
// fault is a vertex where two sheets of it touch comes back as a mesh that the mesh structure
// cannot hold (the vertex is reached from one sheet only), and nothing may work on it. Such a
// result is split at those vertices, which leaves its faces, and so its volume, as they are.
// Returns whether there were any: the result is then no 2-manifold either.
bool splitTouchingVertices(Mesh& mesh) {
    if (CGAL::is_valid_polygon_mesh(mesh)) return false;
    PMP::duplicate_non_manifold_vertices(mesh);
    if (!CGAL::is_valid_polygon_mesh(mesh)) {
        throw NoReference("the exact result is not a valid surface");
    }
    return true;
}

// The volume of A op B from the other operations of the same (corefined) operands, for a result
// that is not a 2-manifold along an edge and so was not built:
//   V(A u B) = V(A) + V(B) - V(A n B),  V(A n B) = V(A) + V(B) - V(A u B),
//   V(A - B) = V(A) - V(A n B).
double volumeFromOtherOperations(ExactSolid& a, ExactSolid& b, Operation operation) {
    namespace C = PMP::Corefinement;
    Mesh unionMesh, intersectionMesh;
    std::array<boost::optional<Mesh*>, 4> outputs;
    outputs[C::UNION] = &unionMesh;
    outputs[C::INTERSECTION] = &intersectionMesh;
    const std::array<bool, 4> built =
        PMP::corefine_and_compute_boolean_operations(a.mesh, b.mesh, outputs);
    const double sum = a.volume + b.volume;
    if (operation == Operation::Intersection && built[C::UNION]) {
        splitTouchingVertices(unionMesh);
        return sum - exactVolume(unionMesh);
    }
    if (operation != Operation::Intersection && built[C::INTERSECTION]) {
        splitTouchingVertices(intersectionMesh);
        const double common = exactVolume(intersectionMesh);
        return operation == Operation::Union ? sum - common : a.volume - common;
    }
    throw NoReference(
        "the exact result is not a 2-manifold, nor is the result that gives its volume");
}

// A op B exactly. `result` is nothing when the exact result is not a 2-manifold (two of its
// sheets touch along an edge or at a vertex); `volume` is exact in every case.
struct BooleanOutcome {
    std::optional<ExactSolid> result;
    double volume = 0.0;
};

BooleanOutcome exactBoolean(ExactSolid& a, ExactSolid& b, Operation operation) {
    // An empty operand: A - {} = A u {} = A, {} u B = B, and otherwise nothing.
    if (a.empty() || b.empty()) {
        ExactSolid result;
        if (operation == Operation::Union) result = a.empty() ? b : a;
        if (operation == Operation::Difference) result = a;
        const double volume = result.volume;
        return {std::move(result), volume};
    }
    ExactSolid result;
    bool manifold = false;
    switch (operation) {
        case Operation::Union:
            manifold = PMP::corefine_and_compute_union(a.mesh, b.mesh, result.mesh);
            break;
        case Operation::Intersection:
            manifold = PMP::corefine_and_compute_intersection(a.mesh, b.mesh, result.mesh);
            break;
        default:
            manifold = PMP::corefine_and_compute_difference(a.mesh, b.mesh, result.mesh);
            break;
    }
    if (!manifold) return {std::nullopt, volumeFromOtherOperations(a, b, operation)};
    settleExactValues(result.mesh);
    const bool touching = splitTouchingVertices(result.mesh);
    result.volume = exactVolume(result.mesh);
    const double volume = result.volume;
    if (touching) return {std::nullopt, volume};
    return {std::move(result), volume};
}

// The result with its vertices rounded to float, as the tool's statistics see a result.
cli::OutputMesh roundedToFloat(const Mesh& mesh) {
    cli::OutputMesh rounded;
    std::vector<uint32_t> numbers(mesh.number_of_vertices() + mesh.number_of_removed_vertices());
    for (const Mesh::Vertex_index v : mesh.vertices()) {
        const Point& p = mesh.point(v);
        numbers[v.idx()] = static_cast<uint32_t>(rounded.positions.size());
        rounded.positions.push_back(Vec3f{static_cast<float>(CGAL::to_double(p.x())),
                                          static_cast<float>(CGAL::to_double(p.y())),
                                          static_cast<float>(CGAL::to_double(p.z()))});
        rounded.texCoords.push_back({0.0f, 0.0f});
    }
    for (const Mesh::Face_index f : mesh.faces()) {
        const auto c = cornersOf(mesh, f);
        rounded.triangles.push_back(
            {numbers[c[0].idx()], numbers[c[1].idx()], numbers[c[2].idx()]});
    }
    return rounded;
}

void describeResult(const ExactSolid& solid, ReferenceStep& step) {
    step.volume = solid.volume;
    step.triangles = solid.mesh.number_of_faces();
    step.vertices = solid.mesh.number_of_vertices();
    step.roundedVolume = solid.empty() ? 0.0 : cli::measureMesh(roundedToFloat(solid.mesh)).volume;
    step.flat = !solid.empty() && enclosesNoVolume(solid);
}

std::string stepName(std::size_t index) { return "steps[" + std::to_string(index) + "]"; }

}  // namespace

void runReferenceChain(const cli::Scene& scene,
                       const std::function<void(const ReferenceStep&)>& onStep) {
    const Primitives primitives;
    // Each step places object A and object B itself (a scene without per-step placements
    // repeats the scene's own at every step).
    const auto placeAOf = [](const cli::SceneStep& step) {
        return operandWorld(step.a, step.angles.yaw, step.angles.pitch, 0.0f);
    };
    const auto placeBOf = [](const cli::SceneStep& step) {
        return operandWorld(step.b.placement, step.bAngles.yaw, step.bAngles.pitch, 0.0f);
    };
    // Where object A stood at the step before, and at the first step where the scene puts it.
    OperandWorld placedA = operandWorld(scene.a.placement, scene.sceneYaw, scene.scenePitch, 0.0f);

    // Object A exactly; nothing once a step could not be computed, with the reason in `lost`.
    std::optional<ExactSolid> a;
    std::string lost;
    const auto attempt = [&](const std::function<void()>& work) {
        try {
            work();
            return true;
        } catch (const NoReference& error) {
            lost = error.what();
        } catch (const CGAL::Failure_exception& error) {
            lost = std::string("the exact computation failed: ") + error.what();
        } catch (const std::bad_alloc&) {
            lost = "out of memory";
        } catch (const std::exception& error) {
            lost = std::string("the exact computation failed: ") + error.what();
        }
        return false;
    };
    // Processor time: the machines that run long comparisons are shared, and wall-clock time
    // would measure the neighbours.
    const auto cpuMilliseconds = [] {
        return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    };
    const double importStart = cpuMilliseconds();
    attempt([&] { a = importedSolid(primitives.of(scene.a.kind), placedA, "object A"); });
    const double importMilliseconds = cpuMilliseconds() - importStart;

    for (std::size_t i = 0; i < scene.steps.size(); ++i) {
        const cli::SceneStep& step = scene.steps[i];
        ReferenceStep reference;
        reference.index = i;
        if (!a) {
            reference.reason = lost;
            onStep(reference);
            continue;
        }
        const double start = cpuMilliseconds();
        const OperandWorld placeA = placeAOf(step);
        const bool computed = attempt([&] {
            if (!sameMatrix(placeA.world, placedA.world)) {
                moveExactly(*a, placedA.exact, placeA.exact, stepName(i));
            }
            if (cli::isCleanUpMode(step.operation)) {
                // The clean-up modes leave the solid as it is.
                reference.operandVolume = a->volume;
                describeResult(*a, reference);
                return;
            }
            ExactSolid b =
                importedSolid(primitives.of(step.b.kind), placeBOf(step), stepName(i) + ".b");
            // The operations' contract for object A, as for B on import.
            if (!a->empty() && enclosesNoVolume(*a)) *a = ExactSolid{};
            reference.operandVolume = std::max(a->volume, b.volume);
            BooleanOutcome outcome = exactBoolean(*a, b, step.operation);
            if (outcome.result) {
                describeResult(*outcome.result, reference);
                a = std::move(outcome.result);
            } else {
                reference.volume = outcome.volume;
                reference.manifold = false;
                reference.flat = flatWhateverItsShape(outcome.volume);
                a.reset();
                lost = stepName(i) +
                       "'s exact result is not a 2-manifold (its sheets touch along an "
                       "edge or at a vertex), so no later step has one";
            }
        });
        placedA = placeA;
        reference.milliseconds = cpuMilliseconds() - start + (i == 0 ? importMilliseconds : 0.0);
        reference.computed = computed;
        if (!computed) {
            reference.reason = lost;
            lost = "no reference since " + stepName(i) + ": " + lost;
            a.reset();
        }
        onStep(reference);
    }
}

}  // namespace solimbra::reference
