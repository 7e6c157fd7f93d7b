#pragma once
// Our side of a chain on operands placed without rounding to float (unrounded_operands.h): each
// step is the computation that solimbra-cli runs, from import to export, except that both
// operands' corners come in at their unrounded positions, and object A, where a step places it
// anew, is moved there in double by the unrounded matrices. Everything after import is the core's
// own, on the paths asked for.

#include <cstddef>
#include <functional>

#include "cli/scene.h"
#include "computed_measures.h"
#include "mesh/algorithm_paths.h"

namespace solimbra::reference {

// Runs the scene's steps in order and hands each result, measured where it was computed (so that
// no rounding of the result to float enters either), to `onStep` before the next step.
void runOurChainUnrounded(const cli::Scene& scene, AlgorithmPaths paths,
                          const std::function<void(const ComputedMeasures&)>& onStep);

}  // namespace solimbra::reference
