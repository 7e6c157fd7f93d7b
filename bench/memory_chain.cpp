// Memory over a long chain of computations.
//
// Runs a chain of computations through the command-line tool's scene runner, each result becoming
// object A as "Postavi kao A" makes it, and reports the peak resident memory of the process after
// the first few computations and at the end. Every computation releases the geometry of the one
// before it, and the chain keeps object A bounded (see round), so after the first few
// computations the peak must not move.
//
// usage: solimbra_memory_chain [COMPUTATIONS [WARM_UP]]   (defaults 10000 and 20)
// Prints the peak after WARM_UP computations, at every tenth of the run and at the end, with
// object A's triangle count; exits with status 1 when the peak grew by more than
// kAllowedGrowthKiB after the warm-up.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cli/scene.h"
#include "cli/scene_run.h"

namespace {

using solimbra::Operation;
using solimbra::PrimitiveKind;
using solimbra::Vec3f;
using solimbra::cli::Scene;
using solimbra::cli::SceneOperand;
using solimbra::cli::SceneStep;

// Growth of the peak after the warm-up that still counts as flat: allocator pages that a slightly
// larger intermediate mesh touches once, far below one leaked result per computation (a result of
// this chain takes a few tens of KiB).
constexpr long kAllowedGrowthKiB = 1024;

// The process's peak resident set (VmHWM), in KiB; -1 where /proc is not there.
long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

SceneOperand operand(PrimitiveKind kind, Vec3f position, Vec3f scale) {
    SceneOperand o;
    o.kind = kind;
    o.placement.position = position;
    o.placement.scale = scale;
    return o;
}

// One round of the chain, at one of four places. A union with the slab 100 x 10 x 100 around the
// origin makes object A that slab, whatever it held (it lies inside the slab); a cylinder drills a
// hole through it and a cylinder exactly as high as the slab fills the hole again; the two
// clean-up modes run; and the intersection with a box inside the slab makes object A that box.
// So object A stays bounded however long the chain. "Optimizacija" alternates from round to round.
std::vector<SceneStep> round(int index) {
    static const Vec3f places[] = {{20, 0, 20}, {-20, 0, 20}, {-20, 0, -20}, {20, 0, -20}};
    const Vec3f at = places[index % 4];
    const bool optimize = index % 2 == 1;
    const SceneOperand slab = operand(PrimitiveKind::Box, {0, 0, 0}, {100, 10, 100});
    const SceneOperand drill = operand(PrimitiveKind::Cylinder, at, {10, 100, 10});
    const SceneOperand plug = operand(PrimitiveKind::Cylinder, at, {10, 10, 10});
    const SceneOperand inner = operand(PrimitiveKind::Box, {0, 0, 0}, {80, 6, 80});
    return {{slab, Operation::Union, optimize},
            {drill, Operation::Difference, optimize},
            {plug, Operation::Union, optimize},
            {slab, Operation::Merging, false},
            {slab, Operation::Discontinuity, false},
            {inner, Operation::Intersection, optimize}};
}

}  // namespace

int main(int argc, char** argv) {
    const long computations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    const long warmUp = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 20;
    if (computations < 1 || warmUp < 1 || warmUp > computations) {
        std::fprintf(stderr, "usage: solimbra_memory_chain [COMPUTATIONS [WARM_UP]]\n");
        return 2;
    }

    Scene scene;
    scene.a = operand(PrimitiveKind::Box, {0, 0, 0}, {80, 6, 80});
    for (int r = 0; static_cast<long>(scene.steps.size()) < computations; ++r) {
        for (const SceneStep& step : round(r)) scene.steps.push_back(step);
    }
    scene.steps.resize(static_cast<std::size_t>(computations));

    long afterWarmUp = -1;
    long last = -1;
    solimbra::cli::runScene(
        scene, solimbra::builtInAlgorithmPaths(), [&](const solimbra::cli::StepOutcome& outcome) {
            const long done = static_cast<long>(outcome.index) + 1;
            const bool report = done == warmUp || done == computations ||
                                (computations >= 10 && done % (computations / 10) == 0);
            if (!report) return;
            last = peakResidentKiB();
            if (done == warmUp) afterWarmUp = last;
            const std::size_t triangles =
                outcome.exported ? outcome.exported->indices.size() / 3 : 0;
            std::printf("after %6ld computations: peak resident %6ld KiB, object A %zu triangles\n",
                        done, last, triangles);
            std::fflush(stdout);
        });
    const long growth = last - afterWarmUp;
    std::printf("peak growth after %ld computations: %ld KiB (allowed %ld KiB)\n", warmUp, growth,
                kAllowedGrowthKiB);
    return growth <= kAllowedGrowthKiB ? 0 : 1;
}
