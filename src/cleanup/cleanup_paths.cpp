// The process-wide choice between the accelerated and the reference clean-up paths.
#include "cleanup/cleanup_paths.h"

namespace solimbra {
namespace {

#if defined(SOLIMBRA_REFERENCE_PATHS) && SOLIMBRA_REFERENCE_PATHS
CleanupPaths selected = CleanupPaths::Reference;
#else
CleanupPaths selected = CleanupPaths::Accelerated;
#endif

}  // namespace

void selectCleanupPaths(CleanupPaths paths) { selected = paths; }

CleanupPaths selectedCleanupPaths() { return selected; }

}  // namespace solimbra
