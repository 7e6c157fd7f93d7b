/*
 * Translates the one choice into each module's own enum and sets both, so a call leaves the two in
 * agreement.
 */
#include "compute/algorithm_paths.h"

#include "cleanup/cleanup_paths.h"
#include "csg/csg_paths.h"

namespace solimbra {

void selectAlgorithmPaths(AlgorithmPaths paths) {
    const bool reference = paths == AlgorithmPaths::Reference;
    selectCsgPaths(reference ? CsgPaths::Reference : CsgPaths::Accelerated);
    selectCleanupPaths(reference ? CleanupPaths::Reference : CleanupPaths::Accelerated);
}

}  // namespace solimbra
