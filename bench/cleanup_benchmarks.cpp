// Benchmarks of the clean-up passes on large meshes. Discontinuity removal runs on the accelerated
// and on the reference paths (mesh/algorithm_paths.h) so that one run reports both side by side;
// the other passes have one path. The input is the T-junction slab (cleanup_meshes.h), built afresh
// outside the timing for every iteration; triangulation gets it as discontinuity removal hands it
// over. The reference paths are measured on smaller slabs where they would take minutes.
//
//   build/native/bench/solimbra_benchmarks --benchmark_filter=cleanup/
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true   (one line)
#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "bench_scenes.h"
#include "cleanup/cleanup_sequences.h"
#include "cleanup/discontinuity_removal.h"
#include "cleanup/polygon_merging.h"
#include "cleanup/triangulation.h"
#include "cleanup/vertex_cleanup.h"
#include "cleanup_meshes.h"
#include "mesh/algorithm_paths.h"
#include "mesh/geometry_arena.h"

namespace solimbra::bench {
namespace {

constexpr uint32_t kSeed = 1;

// The slab as built, or as discontinuity removal hands it to triangulation.
enum class Stage {
    Raw,      // as built: T-junctions, triangles
    Inserted  // after the discontinuity fixed point: polygons with the inserted corners
};

MeshData slabAt(int cells, Stage stage) {
    static std::map<std::pair<int, Stage>, MeshData> made;
    const auto key = std::make_pair(cells, stage);
    if (const auto found = made.find(key); found != made.end()) return found->second;
    releaseGeometry();
    constexpr AlgorithmPaths fast = AlgorithmPaths::Accelerated;  // the same meshes, sooner
    PolygonMesh& mesh = tJunctionSlab(cells, kSeed).build();
    if (stage == Stage::Inserted) removeDiscontinuitiesToFixedPoint(mesh, fast);
    MeshData data = MeshData::of(mesh);
    releaseGeometry();
    return made.emplace(key, std::move(data)).first->second;
}

// Runs `pass` on a fresh copy of the slab at `stage` in every iteration.
void runOnSlab(benchmark::State& state, AlgorithmPaths paths, Stage stage,
               const std::function<void(PolygonMesh&, AlgorithmPaths)>& pass) {
    const MeshData input = slabAt(static_cast<int>(state.range(0)), stage);
    state.counters["faces"] = static_cast<double>(input.faceCount());
    for (auto _ : state) {
        state.PauseTiming();
        releaseGeometry();
        PolygonMesh& mesh = input.build();
        state.ResumeTiming();
        pass(mesh, paths);
        benchmark::DoNotOptimize(mesh.polygons.data());
    }
    releaseGeometry();
}

void discontinuityPass(benchmark::State& state, AlgorithmPaths paths) {
    runOnSlab(state, paths, Stage::Raw,
              [](PolygonMesh& m, AlgorithmPaths p) { removeDiscontinuities(m, p); });
}

void discontinuityFixedPoint(benchmark::State& state, AlgorithmPaths paths) {
    runOnSlab(state, paths, Stage::Raw,
              [](PolygonMesh& m, AlgorithmPaths p) { removeDiscontinuitiesToFixedPoint(m, p); });
}

void mergePass(benchmark::State& state, AlgorithmPaths paths) {
    runOnSlab(state, paths, Stage::Raw, [](PolygonMesh& m, AlgorithmPaths) { mergePolygons(m); });
}

void collinearRemoval(benchmark::State& state, AlgorithmPaths paths) {
    runOnSlab(state, paths, Stage::Raw,
              [](PolygonMesh& m, AlgorithmPaths) { removeCollinearVertices(m); });
}

void triangulation(benchmark::State& state, AlgorithmPaths paths) {
    runOnSlab(state, paths, Stage::Inserted,
              [](PolygonMesh& m, AlgorithmPaths) { triangulatePolygons(m); });
}

void discontinuityMode(benchmark::State& state, AlgorithmPaths paths) {
    runOnSlab(state, paths, Stage::Raw, [](PolygonMesh& m, AlgorithmPaths p) {
        CsgWorkspace workspace;
        workspace.meshA = &m;
        runDiscontinuityMode(workspace, p);
    });
}

void mergingMode(benchmark::State& state, AlgorithmPaths paths) {
    runOnSlab(state, paths, Stage::Raw, [](PolygonMesh& m, AlgorithmPaths) {
        CsgWorkspace workspace;
        workspace.meshA = &m;
        runMergingMode(workspace);
    });
}

void simplification(benchmark::State& state, AlgorithmPaths paths) {
    runOnSlab(state, paths, Stage::Raw, [](PolygonMesh& m, AlgorithmPaths) { simplifySurface(m); });
}

using Pass = void (*)(benchmark::State&, AlgorithmPaths);

// Registers a pass as cleanup/<name>/accelerated on slabs of 12, 24 and 48 cells a side (about
// 2 500, 10 000 and 40 000 faces) and as cleanup/<name>/reference on the slabs of referenceCells.
int registerPaths(const char* name, Pass pass, std::initializer_list<int> referenceCells) {
    const std::string prefix = std::string("cleanup/") + name;
    auto* accelerated = benchmark::RegisterBenchmark((prefix + "/accelerated").c_str(), pass,
                                                     AlgorithmPaths::Accelerated);
    for (const int cells : {12, 24, 48}) accelerated->Arg(cells);
    accelerated->Unit(benchmark::kMillisecond);
    if (referenceCells.size() == 0) return 0;
    auto* reference = benchmark::RegisterBenchmark((prefix + "/reference").c_str(), pass,
                                                   AlgorithmPaths::Reference);
    for (const int cells : referenceCells) reference->Arg(cells);
    reference->Unit(benchmark::kMillisecond);
    return 0;
}

// Discontinuity removal has a reference path; merging, vertex clean-up, triangulation and the
// simplification that "Optimizacija" and the merging mode run have one path only.
const int registered[] = {
    registerPaths("discontinuityPass", discontinuityPass, {12, 24}),
    registerPaths("discontinuityFixedPoint", discontinuityFixedPoint, {12, 24}),
    registerPaths("mergePass", mergePass, {}),
    registerPaths("collinearRemoval", collinearRemoval, {}),
    registerPaths("triangulation", triangulation, {}),
    registerPaths("discontinuityMode", discontinuityMode, {12, 24}),
    registerPaths("mergingMode", mergingMode, {}),
    registerPaths("simplification", simplification, {}),
};

// The simplification that "Optimizacija" adds to a step, alone: on the default scene's plain
// result of each operation, which is exactly what the optimized step hands to it.
void defaultResultSimplification(benchmark::State& state, Operation operation) {
    CsgWorkspace workspace;
    computeOnce(workspace, defaultObjectA(), defaultObjectB(), operation, false);
    const MeshData input = MeshData::of(*workspace.result);
    for (auto _ : state) {
        state.PauseTiming();
        releaseGeometry();
        PolygonMesh& mesh = input.build();
        state.ResumeTiming();
        simplifySurface(mesh);
        benchmark::DoNotOptimize(mesh.polygons.data());
    }
    releaseGeometry();
}
BENCHMARK_CAPTURE(defaultResultSimplification, difference, Operation::Difference);
BENCHMARK_CAPTURE(defaultResultSimplification, union, Operation::Union);

}  // namespace
}  // namespace solimbra::bench
