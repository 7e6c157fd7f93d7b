// The process-wide choice between the accelerated and the reference paths.
#include "mesh/algorithm_paths.h"

namespace solimbra {
namespace {

#if defined(SOLIMBRA_REFERENCE_PATHS) && SOLIMBRA_REFERENCE_PATHS
AlgorithmPaths selected = AlgorithmPaths::Reference;
#else
AlgorithmPaths selected = AlgorithmPaths::Accelerated;
#endif

}  // namespace

void selectAlgorithmPaths(AlgorithmPaths paths) { selected = paths; }

AlgorithmPaths selectedAlgorithmPaths() { return selected; }

}  // namespace solimbra
