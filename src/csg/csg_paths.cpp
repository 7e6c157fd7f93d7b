// The process-wide choice between the accelerated and the reference paths of the Boolean
// operations.
#include "csg/csg_paths.h"

namespace solimbra {
namespace {

#if defined(SOLIMBRA_REFERENCE_PATHS) && SOLIMBRA_REFERENCE_PATHS
CsgPaths selected = CsgPaths::Reference;
#else
CsgPaths selected = CsgPaths::Accelerated;
#endif

}  // namespace

void selectCsgPaths(CsgPaths paths) { selected = paths; }

CsgPaths selectedCsgPaths() { return selected; }

}  // namespace solimbra
