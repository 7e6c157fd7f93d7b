// The process-wide choice between the accelerated and the reference clean-up paths.
#include "cleanup/cleanup_paths.h"

namespace solimbra {
namespace {

CleanupPaths selected = CleanupPaths::Accelerated;

}  // namespace

void selectCleanupPaths(CleanupPaths paths) { selected = paths; }

CleanupPaths selectedCleanupPaths() { return selected; }

}  // namespace solimbra
