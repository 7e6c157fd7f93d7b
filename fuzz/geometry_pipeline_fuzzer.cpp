// Fuzz target: the geometry pipeline, as the program's compute command and the command-line tool
// run it. The bytes decode to object A and a chain of steps (object B, operation, optimize); each
// step is one compute() on the current object A, whose result becomes object A, as in a scene.
//
// Two kinds of input, chosen by the first byte:
// - adversarial: coordinates on coarse grids (coincident vertices, coplanar and touching faces),
//   grid values nudged by about the core's tolerances, and special values (zero, negative, tiny,
//   huge, infinite, NaN, raw bit patterns) in any field;
// - general position: continuous placements with moderate scales and no optimize, on which the
//   volume identities V(A u B) + V(A n B) = V(A) + V(B) and V(A - B) = V(A) - V(A n B) must hold.
//
// Invariants: no crash, no sanitizer report, no computation beyond libFuzzer's -timeout, finite
// world-space results from finite world-space operands, and the identities wherever the
// operands meet in general position and every mesh involved has a defined volume: closed, or closed
// up to T-junctions, which results without optimize keep (open results, which the on-plane test
// leaves now and then, are counted, not checked). Set
// SOLIMBRA_FUZZ_STATS to a file name to have each process append its tally of identity checks at
// exit, and SOLIMBRA_FUZZ_PRINT to have the decoded chain printed (to triage an input).

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "compute/computation.h"
#include "general_position.h"
#include "mesh/csg_workspace.h"
#include "mesh/geometry_arena.h"
#include "mesh/mesh_import.h"
#include "render/placement.h"
#include "render/primitive_tables.h"

namespace {

using namespace solimbra;

// Longest chain: enough for results of results, short enough for thousands of runs a second.
constexpr int kMaxSteps = 4;

// Smallest distance between features of A and B for a general-position check: ten times the
// largest distance by which any pass of the core snaps or merges vertices (0.1, the clean-up's
// coincidence tolerance), so that no tolerance of the core can join a feature of A to one of B.
constexpr double kGeneralPositionGap = 1.0;

// Largest polygon count of an operand for which the general-position test (quadratic) is run.
constexpr std::size_t kMaxCheckedPolygons = 600;

// Relative tolerance of the volume identities, against V(A) + V(B). In general position every
// result vertex is an operand vertex or a proper crossing of an edge with a face at least
// kGeneralPositionGap from any other feature, computed in double: the only error left is the
// rounding of those crossings (about 1e-16 relative, times the conditioning of crossings at
// small angles). 1e-9 leaves several orders of magnitude for that and still catches a missing or
// misclassified piece, which changes the volume by far more.
constexpr double kIdentityTolerance = 1e-9;

[[noreturn]] void fault(const char* what, double detail = 0.0) {
    std::fprintf(stderr, "geometry pipeline fault: %s (%.17g)\n", what, detail);
    std::abort();
}

// Tally of the identity checks, appended to $SOLIMBRA_FUZZ_STATS at exit.
struct Tally {
    long notGeneral = 0;         // operands too close somewhere (or too large to test)
    long openOperand = 0;        // object A (an earlier result) or B without a defined volume
    long openResult = 0;         // a result without a defined volume
    long checked = 0;            // identities checked
    long checkedTJunctions = 0;  // of those, with a mesh closed only up to T-junctions
    double worstRelative = 0.0;
    // Over the open results, for the figures only: the identities' worst relative error, and the
    // largest summed area vector relative to the surface area (how open they are).
    double worstRelativeOpen = 0.0;
    double worstOpening = 0.0;

    ~Tally() {
        const char* path = std::getenv("SOLIMBRA_FUZZ_STATS");
        if (!path || (notGeneral + openOperand + openResult + checked) == 0) return;
        if (FILE* file = std::fopen(path, "a")) {
            std::fprintf(file,
                         "notGeneral %ld openOperand %ld openResult %ld checked %ld "
                         "checkedTJunctions %ld worstRelative %.3g worstRelativeOpen %.3g "
                         "worstOpening %.3g\n",
                         notGeneral, openOperand, openResult, checked, checkedTJunctions,
                         worstRelative, worstRelativeOpen, worstOpening);
            std::fclose(file);
        }
    }
};
Tally tally;

struct Primitives {
    RenderMesh box = primitiveTables(PrimitiveKind::Box);
    RenderMesh cylinder = primitiveTables(PrimitiveKind::Cylinder);
    const RenderMesh& of(bool isCylinder) const { return isCylinder ? cylinder : box; }
};
const Primitives primitives;

enum class Field { Position, Rotation, Scale };

// A value for an adversarial input: mostly on a coarse grid, sometimes a grid value nudged by a
// few times the core's tree tolerance, a special value, or any bit pattern.
float adversarialValue(FuzzedDataProvider& in, Field field) {
    // clang-format off
    static constexpr float kSpecial[] = {
        0.0f, -0.0f, 1e-30f, -1e-7f, 1e-7f, 1e-45f /* subnormal */, 1e20f, -1e20f, 1e30f,
        3.4e38f, -3.4e38f, std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 100.0f,
        0.5f};
    // clang-format on
    const float gridStep = field == Field::Position   ? 25.0f
                           : field == Field::Rotation ? 45.0f
                                                      : 50.0f;
    const int selector = in.ConsumeIntegralInRange<int>(0, 15);
    const float grid = gridStep * static_cast<float>(in.ConsumeIntegralInRange<int>(-8, 8));
    if (selector < 8) return field == Field::Scale && selector < 4 ? std::abs(grid) + 50.0f : grid;
    if (selector < 12)
        return kSpecial[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kSpecial) - 1)];
    if (selector < 14)
        return grid + 1e-4f * static_cast<float>(in.ConsumeIntegralInRange<int>(-3, 3));
    return std::bit_cast<float>(in.ConsumeIntegral<uint32_t>());
}

// A value for a general-position input: continuous, in a moderate range.
float generalValue(FuzzedDataProvider& in, Field field) {
    const double t = in.ConsumeProbability<double>();
    switch (field) {
        case Field::Position: return static_cast<float>(-60.0 + 120.0 * t);
        case Field::Rotation: return static_cast<float>(-180.0 + 360.0 * t);
        case Field::Scale: return static_cast<float>(50.0 + 150.0 * t);
    }
    return 0.0f;
}

Vec3f vectorOf(FuzzedDataProvider& in, Field field, bool general) {
    Vec3f v;
    for (float* c : {&v.x, &v.y, &v.z})
        *c = general ? generalValue(in, field) : adversarialValue(in, field);
    return v;
}

Placement placementOf(FuzzedDataProvider& in, bool general) {
    Placement p;
    p.position = vectorOf(in, Field::Position, general);
    p.rotation = vectorOf(in, Field::Rotation, general);
    p.scale = vectorOf(in, Field::Scale, general);
    return p;
}

// Prints a decoded operand or step when SOLIMBRA_FUZZ_PRINT is set.
void print(const char* what, bool isCylinder, const Placement& p) {
    static const bool enabled = std::getenv("SOLIMBRA_FUZZ_PRINT") != nullptr;
    if (!enabled) return;
    std::fprintf(stderr, "%s %s pos %.9g %.9g %.9g rot %.9g %.9g %.9g scale %.9g %.9g %.9g\n", what,
                 isCylinder ? "cylinder" : "box", p.position.x, p.position.y, p.position.z,
                 p.rotation.x, p.rotation.y, p.rotation.z, p.scale.x, p.scale.y, p.scale.z);
}

bool finiteWorld(const RenderMesh* mesh, const Matrix4f& world) {
    if (!mesh) return true;
    for (const RenderVertex& v : mesh->vertices) {
        if (!isFinite(transformPoint(world, Vec3f{v.position[0], v.position[1], v.position[2]}))) {
            return false;
        }
    }
    return true;
}

void requireFiniteResult(const PolygonMesh& result) {
    for (const MeshVertex* v : result.vertices) {
        if (v->refCount <= 0) continue;
        if (!isFinite(v->position)) fault("non-finite result from finite operands");
    }
}

// Largest length of a mesh's summed area vectors, relative to its surface area, for its volume to
// count as defined: a surface closed up to T-junctions sums to 0 up to rounding (about 1e-16 per
// term); a hole of even 1e-6 of the area does not.
constexpr double kClosureTolerance = 1e-9;

struct Measured {
    double volume = 0.0;
    double opening = 0.0;       // summed area vector relative to the surface area
    bool closed = true;         // every edge matched exactly
    bool volumeDefined = true;  // closed, or closed up to T-junctions
};

Measured measure(const PolygonMesh* mesh) {
    if (!mesh) return {};
    const bool closed = fuzz::isClosed(*mesh);
    const double area = fuzz::surfaceArea(*mesh);
    const double opening = area > 0.0 ? fuzz::vectorAreaLength(*mesh) / area : 0.0;
    return {fuzz::enclosedVolume(*mesh), opening, closed, closed || opening <= kClosureTolerance};
}

// One computation as the tool runs it; checks finiteness and returns the result's measures.
std::optional<RenderMesh> computeStep(CsgWorkspace& workspace, const OperandInput& a,
                                      const OperandInput& b, Operation operation, bool optimize,
                                      bool finiteInput, Measured* measured = nullptr) {
    std::optional<RenderMesh> result = compute(workspace, a, b, operation, optimize);
    if (finiteInput && workspace.result) requireFiniteResult(*workspace.result);
    if (measured) *measured = result ? measure(workspace.result) : Measured{};
    return result;
}

// The three Boolean operations on A and B, with the identities checked where they apply. Returns
// the result of `operation`.
std::optional<RenderMesh> checkIdentities(CsgWorkspace& workspace, const OperandInput& a,
                                          const OperandInput& b, Operation operation) {
    beginComputation(workspace);
    importObjectA(workspace, a.mesh, a.world);
    importObjectB(workspace, b.mesh, b.world);
    const Measured ma = measure(workspace.meshA), mb = measure(workspace.meshB);
    const bool general =
        workspace.meshA && workspace.meshB &&
        workspace.meshA->polygons.size() <= kMaxCheckedPolygons &&
        workspace.meshB->polygons.size() <= kMaxCheckedPolygons &&
        fuzz::inGeneralPosition(*workspace.meshA, *workspace.meshB, kGeneralPositionGap);

    Measured mu, mi, md;
    std::optional<RenderMesh> chosen;
    for (Operation op : {Operation::Union, Operation::Intersection, Operation::Difference}) {
        Measured& m = op == Operation::Union ? mu : op == Operation::Intersection ? mi : md;
        std::optional<RenderMesh> result = computeStep(workspace, a, b, op, false, true, &m);
        if (op == operation) chosen = std::move(result);
    }
    const double scale = std::abs(ma.volume) + std::abs(mb.volume);
    const double sumError = std::abs(mu.volume + mi.volume - ma.volume - mb.volume) / scale;
    const double differenceError = std::abs(md.volume - (ma.volume - mi.volume)) / scale;
    if (!general) {
        ++tally.notGeneral;
    } else if (!(ma.volumeDefined && mb.volumeDefined)) {
        ++tally.openOperand;
    } else if (!(mu.volumeDefined && mi.volumeDefined && md.volumeDefined)) {
        ++tally.openResult;
        tally.worstRelativeOpen = std::max({tally.worstRelativeOpen, sumError, differenceError});
        tally.worstOpening = std::max({tally.worstOpening, mu.opening, mi.opening, md.opening});
    } else {
        ++tally.checked;
        if (!(ma.closed && mb.closed && mu.closed && mi.closed && md.closed))
            ++tally.checkedTJunctions;
        tally.worstRelative = std::max({tally.worstRelative, sumError, differenceError});
        if (!(sumError <= kIdentityTolerance))
            fault("V(A u B) + V(A n B) != V(A) + V(B)", sumError);
        if (!(differenceError <= kIdentityTolerance))
            fault("V(A - B) != V(A) - V(A n B)", differenceError);
    }
    return chosen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const uint8_t header = in.ConsumeIntegral<uint8_t>();
    const bool general = (header & 1) != 0;
    const int steps = 1 + (header >> 1) % kMaxSteps;

    const bool aIsCylinder = in.ConsumeBool();
    const float sceneYaw =
        general ? generalValue(in, Field::Rotation) : adversarialValue(in, Field::Rotation);
    const float scenePitch =
        general ? generalValue(in, Field::Rotation) : adversarialValue(in, Field::Rotation);
    const Placement placementA = placementOf(in, general);
    const OperandWorld worldA = operandWorld(placementA, sceneYaw, scenePitch, 0.0f);
    print(general ? "general: scene angles, then A" : "adversarial: scene angles, then A",
          aIsCylinder, Placement{Vec3f{sceneYaw, scenePitch, 0.0f}, {}, {}});
    print("A", aIsCylinder, placementA);

    std::optional<RenderMesh> resultAsA;
    const RenderMesh* meshA = &primitives.of(aIsCylinder);
    CsgWorkspace workspace;
    for (int step = 0; step < steps; ++step) {
        const bool bIsCylinder = in.ConsumeBool();
        const RenderMesh& meshB = primitives.of(bIsCylinder);
        const Placement placementB = placementOf(in, general);
        const OperandWorld worldB = operandWorld(placementB, sceneYaw, scenePitch, 0.0f);
        const bool optimize = !general && in.ConsumeBool();
        const auto operation =
            static_cast<Operation>(in.ConsumeIntegralInRange<int>(0, general ? 2 : 4));
        static constexpr const char* kOperationNames[] = {
            "B (difference)", "B (union)", "B (intersection)", "B (discontinuity)", "B (merge)"};
        print(kOperationNames[static_cast<int>(operation)], bIsCylinder, placementB);

        const RenderMeshView viewA = meshA ? meshA->view() : RenderMeshView{};
        const RenderMeshView viewB = meshB.view();
        const OperandInput a{meshA ? &viewA : nullptr, worldA};
        const OperandInput b{&viewB, worldB};
        const bool finiteInput =
            finiteWorld(meshA, worldA.world) && finiteWorld(&meshB, worldB.world);

        std::optional<RenderMesh> result =
            general && finiteInput ? checkIdentities(workspace, a, b, operation)
                                   : computeStep(workspace, a, b, operation, optimize, finiteInput);
        resultAsA = std::move(result);
        meshA = resultAsA ? &*resultAsA : nullptr;
    }
    releaseGeometry();
    return 0;
}
