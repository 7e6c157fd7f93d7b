#pragma once
// Results of Boolean operations as the clean-up meets them: random chains of steps computed as the
// program computes them (compute(), each result made object A again), and the two long chains of
// the benchmarks, the drill chain and the union chain. Each step's world-space result is handed to
// a visitor while it is still in the workspace (the next computation releases it).
//
// Random chains come from a seed; one seed gives the same chain on every platform. The operands mix
// axis-aligned placements (faces exactly in the planes of the others: coplanar faces, shared
// edges) with general ones.

#include <cstdint>
#include <functional>

#include "compute/computation.h"
#include "csg/csg_scene.h"
#include "mesh/csg_workspace.h"

namespace solimbra::test {

// One step of a chain: what was computed, with the operands it was computed from.
struct ChainStep {
    int chain = 0;  // number of the chain (the seed's offset)
    int step = 0;
    Operation operation = Operation::Difference;
    bool optimize = false;
    const SceneOperand* a = nullptr;  // the step's operands
    const SceneOperand* b = nullptr;
    // The exported result placed as object A, as the next step (or a clean-up mode) takes it;
    // null for an empty result.
    const SceneOperand* resultAsA = nullptr;
};

// Computes `chains` random chains of up to three plain Boolean steps each, from seeds seed,
// seed + 1, ...; calls visit(step, workspace) after every step, with the plain result in
// workspace.result. The visitor may compute again in its own workspaces; the chain goes on from
// the step's exported result.
void forEachRandomResult(uint64_t seed, int chains,
                         const std::function<void(const ChainStep&, CsgWorkspace&)>& visit);

// The benchmarks' chains (bench/make_scaling_scenes.py): the slab 200 x 10 x 200 drilled by
// `count` cylinders of scale 5, 50, 5 on a grid, and `count` boxes of scale 10 eight units apart,
// unioned into the first. Every step with or without "Optimizacija".
void forEachDrillStep(int count, bool optimize,
                      const std::function<void(const ChainStep&, CsgWorkspace&)>& visit);
void forEachUnionStep(int count, bool optimize,
                      const std::function<void(const ChainStep&, CsgWorkspace&)>& visit);

}  // namespace solimbra::test
