#pragma once
// Results of Boolean operations as the clean-up meets them: chains of steps computed as the program
// computes them (compute(), each result made object A again with the positions it was computed
// at, as "Postavi kao A" and solimbra-cli do), drawn from the seeded scene generator's random
// family, and the two long chains of the benchmarks, the drill chain and the union chain. After
// each Boolean step the visitor gets the step's world-space result while it is still in the
// workspace (the next computation releases it), with the operands it was computed from.
//
// A random chain is a generated scene: its name ("random-0123456789abcdef") gives it back, as a
// scene file, with `solimbra-scenegen --scene NAME`, and one seed gives the same chains on every
// platform.

#include <cstdint>
#include <functional>
#include <string>

#include "cli/scene.h"
#include "compute/computation.h"
#include "mesh/csg_workspace.h"

namespace solimbra::test {

// One Boolean step of a chain. The operands stay valid during the visit, so the visitor can
// compute the step again (compute(workspace, step.a, step.b, step.operation, optimize)).
struct ChainStep {
    std::string chain;  // the scene's name
    int step = 0;       // the step's number in the scene
    Operation operation = Operation::Difference;
    bool optimize = false;
    OperandInput a;  // object A as the step took it (no mesh: the empty solid)
    OperandInput b;
    // The result as the next step, or a clean-up mode, takes object A; null for an empty result.
    const OperandInput* resultAsA = nullptr;
};

using StepVisitor = std::function<void(const ChainStep&, CsgWorkspace&)>;

// Runs every step of the scene in order (clean-up modes too) and calls visit(step, workspace)
// after every Boolean step, with the step's result in workspace.result. The visitor may compute
// again in its own workspaces; the chain goes on from the step's exported result.
void forEachBooleanStep(const cli::Scene& scene, const std::string& name, const StepVisitor& visit);

// `chains` scenes of the generator's random family, drawn from `seed`, each run as above.
void forEachRandomResult(uint64_t seed, int chains, const StepVisitor& visit);

// The benchmarks' chains (bench/make_scaling_scenes.py): the slab 200 x 10 x 200 drilled by
// `count` cylinders of scale 5, 50, 5 on a grid, and `count` boxes of scale 10 eight units apart,
// unioned into the first. Every step with or without "Optimizacija".
void forEachDrillStep(int count, bool optimize, const StepVisitor& visit);
void forEachUnionStep(int count, bool optimize, const StepVisitor& visit);

}  // namespace solimbra::test
