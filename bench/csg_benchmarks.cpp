// Benchmarks of the Boolean operations on large chained meshes, each with the accelerated and the
// straightforward paths (mesh/algorithm_paths.h) side by side: the classification tree of a drilled
// slab, and one further step of the drill chain and of the union chain.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <set>

#include "bench_scenes.h"
#include "csg/classification_tree.h"
#include "mesh/algorithm_paths.h"
#include "mesh/geometry_arena.h"
#include "mesh/mesh_import.h"

namespace solimbra::bench {
namespace {

AlgorithmPaths pathsOf(const benchmark::State& state) {
    return state.range(1) != 0 ? AlgorithmPaths::Reference : AlgorithmPaths::Accelerated;
}

// Times the classification tree of the operand as import builds it, with the storage kept between
// the builds as between the steps of a chain; the counters give its faces and what `describe`
// adds about the imported mesh.
template <typename Describe>
void timeTreeOf(benchmark::State& state, const Operand& operand, Describe&& describe) {
    releaseGeometry();
    const RenderMeshView view = operand.mesh.view();
    const PolygonMesh& mesh = *importMesh(view, operandWorld(operand.placement, 0, 0, 0));
    state.counters["faces"] = static_cast<double>(mesh.polygons.size());
    describe(mesh);
    CsgScratch scratch;
    const CsgContext context{.paths = pathsOf(state), .scratch = &scratch};
    for (auto _ : state) {
        // The root's tables are sorted afresh, as for the first step on a new object A: kept
        // from the build before, the very same records would take them all from there.
        scratch.treeBuild.rootTables.forget();
        ClassificationTree tree;
        buildClassificationTree(tree, mesh, context);
        benchmark::DoNotOptimize(tree.root.get());
    }
    releaseGeometry();
}

// The step of a chain before the one a benchmark times: object A then, and that step's operand.
struct EarlierStep {
    Operand a;
    Operand b;
};

// Times one more step of a chain: `operation` of object A, the chain so far, and `last`; the
// counter gives A's faces. Before each timed step the step before it runs untimed, so that the
// workspace keeps from one step to the next what a chain leaves it (the root tables of object
// A's tree one step earlier), not what the timed step itself left it.
void timeStep(benchmark::State& state, const Operand& a, const Operand& last, Operation operation,
              bool optimize, const EarlierStep& before) {
    state.counters["faces"] = static_cast<double>(a.mesh.faceCount());
    CsgWorkspace workspace;
    for (auto _ : state) {
        state.PauseTiming();
        benchmark::DoNotOptimize(
            computeOnce(workspace, before.a, before.b, operation, optimize, pathsOf(state)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            computeOnce(workspace, a, last, operation, optimize, pathsOf(state)));
    }
}

// The tree of a slab drilled by state.range(0) holes, the slab as the drill chain leaves it.
void treeOfDrilledSlab(benchmark::State& state) {
    const int holes = static_cast<int>(state.range(0));
    timeTreeOf(state, drilledSlab(holes, holes, false), [](const PolygonMesh&) {});
}
BENCHMARK(treeOfDrilledSlab)
    ->ArgNames({"holes", "reference"})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({200, 0})
    ->Unit(benchmark::kMillisecond);

// The directions of a mesh's face planes: the polygons' normals, opposite ones taken as one,
// counted as distinct where they differ by more than about 1e-4 radians (rounding of the corners
// leaves the facets of one turned cylinder well within that).
std::size_t planeDirections(const PolygonMesh& mesh) {
    std::set<std::array<long long, 3>> directions;
    for (const MeshPolygon* polygon : mesh.polygons) {
        const Vec3d n = newellNormal(*polygon);
        const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (!(length > 0)) continue;
        double sign = n.x != 0 ? n.x : n.y != 0 ? n.y : n.z;
        sign = sign < 0 ? -1.0 / length : 1.0 / length;
        directions.insert({std::llround(n.x * sign * 1e4), std::llround(n.y * sign * 1e4),
                           std::llround(n.z * sign * 1e4)});
    }
    return directions.size();
}

// The tree of a slab drilled by state.range(0) tilted cylinders (bench_scenes.h): faces in about
// ten times as many directions as holes, to show how the splitter choice grows with the number
// of plane directions.
void treeOfTiltedDrills(benchmark::State& state) {
    const int holes = static_cast<int>(state.range(0));
    timeTreeOf(state, tiltedDrilledSlab(holes, holes), [&state](const PolygonMesh& mesh) {
        state.counters["directions"] = static_cast<double>(planeDirections(mesh));
    });
}
BENCHMARK(treeOfTiltedDrills)
    ->ArgNames({"holes", "reference"})
    ->Args({16, 0})
    ->Args({32, 0})
    ->Args({64, 0})
    ->Args({16, 1})
    ->Unit(benchmark::kMillisecond);

// The last step of the tilted drill chain of state.range(0) holes.
void tiltedDrillStep(benchmark::State& state) {
    const int holes = static_cast<int>(state.range(0));
    timeStep(state, tiltedDrilledSlab(holes - 1, holes), tiltedDrill(holes - 1, holes),
             Operation::Difference, false,
             {tiltedDrilledSlab(holes - 2, holes), tiltedDrill(holes - 2, holes)});
}
BENCHMARK(tiltedDrillStep)
    ->ArgNames({"holes", "reference"})
    ->Args({16, 0})
    ->Args({32, 0})
    ->Args({64, 0})
    ->Unit(benchmark::kMillisecond);

// The last step of a drill chain of state.range(0) holes: the slab with one hole less, drilled
// once more.
void drillChainStep(benchmark::State& state, bool optimize) {
    const int holes = static_cast<int>(state.range(0));
    timeStep(state, drilledSlab(holes - 1, holes, optimize), drill(holes - 1, holes),
             Operation::Difference, optimize,
             {drilledSlab(holes - 2, holes, optimize), drill(holes - 2, holes)});
}
BENCHMARK_CAPTURE(drillChainStep, plain, false)
    ->ArgNames({"holes", "reference"})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({200, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drillChainStep, optimized, true)
    ->ArgNames({"holes", "reference"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond);

// The last step of a union chain of state.range(0) boxes.
void unionChainStep(benchmark::State& state, bool optimize) {
    const int count = static_cast<int>(state.range(0));
    timeStep(state, unitedBoxes(count - 1, count, optimize), unionBox(count - 1, count),
             Operation::Union, optimize,
             {unitedBoxes(count - 2, count, optimize), unionBox(count - 2, count)});
}
BENCHMARK_CAPTURE(unionChainStep, plain, false)
    ->ArgNames({"boxes", "reference"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(unionChainStep, optimized, true)
    ->ArgNames({"boxes", "reference"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace solimbra::bench
