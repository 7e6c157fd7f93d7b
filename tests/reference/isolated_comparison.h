#pragma once
// A chain's comparison run in a child process, so that a computation that never ends, or one that
// ends the process, is reported as what it is, and a long run goes on with the next chain.
//
// One child runs our side of the chain and then another the reference's, each exactly as
// compareChain runs them, and sends each step's outcome to the parent as it is done (a JSON line
// per step through a pipe). A side that sends nothing for `stepTimeoutSeconds` is stopped: when it
// is ours, that step counts as wrong ("did not finish") and the chain ends there; when it is the
// reference's, the remaining steps have no reference. POSIX only, like the rest of the comparison
// tool.

#include <string>

#include "chain_comparison.h"

namespace solimbra::reference {

ChainComparison compareChainIsolated(const std::string& name, const cli::Scene& scene,
                                     AlgorithmPaths paths, double stepTimeoutSeconds);

}  // namespace solimbra::reference
