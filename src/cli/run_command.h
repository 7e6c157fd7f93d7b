#pragma once
// The tool's main work: run one scene and write what the options ask for.

#include <ostream>

#include "cli/command_line.h"

namespace solimbra::cli {

// Runs options.scene. Prints a JSON record per step on `stats` when options.stats; writes every
// step's result into options.each and the final one to options.output, each file whole or not at
// all. An empty result writes a mesh file without triangles. Throws CliError: scene faults carry
// the scene file's path, file faults the file's path.
int runSceneCommand(const Options& options, std::ostream& stats);

}  // namespace solimbra::cli
