#pragma once
// One switch for every accelerated routine of the computation. The Boolean operations
// (csg/csg_paths.h) and the clean-up passes (cleanup/cleanup_paths.h) each keep their
// straightforward implementations beside the accelerated ones, as references that give the same
// results bit for bit; this selects the one or the other for the whole computation, for measuring
// the two side by side (solimbra-cli --paths) and for tracking a difference down. The build option
// SOLIMBRA_REFERENCE_PATHS makes the reference paths the initial selection of both.

namespace solimbra {

enum class AlgorithmPaths { Accelerated, Reference };

// Selects the paths of the Boolean operations and of the clean-up passes together.
void selectAlgorithmPaths(AlgorithmPaths paths);

}  // namespace solimbra
