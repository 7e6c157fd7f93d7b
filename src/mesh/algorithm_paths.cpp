// The build's choice between the accelerated and the reference paths.
#include "mesh/algorithm_paths.h"

namespace solimbra {

AlgorithmPaths builtInAlgorithmPaths() {
#if defined(SOLIMBRA_REFERENCE_PATHS) && SOLIMBRA_REFERENCE_PATHS
    return AlgorithmPaths::Reference;
#else
    return AlgorithmPaths::Accelerated;
#endif
}

}  // namespace solimbra
