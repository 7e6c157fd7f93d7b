// Benchmarks of whole computations: every operation and mode on the default scene, and the clean-up
// modes on a large chained result.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"

namespace solimbra::bench {
namespace {

void defaultScene(benchmark::State& state, Operation operation, bool optimize) {
    const Operand a = defaultObjectA();
    const Operand b = defaultObjectB();
    CsgWorkspace workspace;
    for (auto _ : state)
        benchmark::DoNotOptimize(computeOnce(workspace, a, b, operation, optimize));
}
BENCHMARK_CAPTURE(defaultScene, difference, Operation::Difference, false);
BENCHMARK_CAPTURE(defaultScene, difference_optimized, Operation::Difference, true);
BENCHMARK_CAPTURE(defaultScene, union, Operation::Union, false);
BENCHMARK_CAPTURE(defaultScene, union_optimized, Operation::Union, true);
BENCHMARK_CAPTURE(defaultScene, intersection, Operation::Intersection, false);
BENCHMARK_CAPTURE(defaultScene, intersection_optimized, Operation::Intersection, true);
BENCHMARK_CAPTURE(defaultScene, discontinuity_mode, Operation::Discontinuity, false);
BENCHMARK_CAPTURE(defaultScene, merging_mode, Operation::Merging, false);

// The clean-up modes on a slab drilled by many holes (state.range(0) holes).
void cleanUpLargeMesh(benchmark::State& state, Operation operation) {
    const Operand slab = drilledSlab(static_cast<int>(state.range(0)), false);
    const Operand unused = defaultObjectB();
    state.counters["faces"] = static_cast<double>(slab.mesh.faceCount());
    CsgWorkspace workspace;
    for (auto _ : state)
        benchmark::DoNotOptimize(computeOnce(workspace, slab, unused, operation, false));
}
BENCHMARK_CAPTURE(cleanUpLargeMesh, discontinuity_mode, Operation::Discontinuity)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cleanUpLargeMesh, merging_mode, Operation::Merging)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace solimbra::bench
