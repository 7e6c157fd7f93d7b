// Placeholder bodies until the Boolean operations land: every result is empty.
#include "csg/boolean_operations.h"

namespace solimbra {

void computeDifference(CsgWorkspace&, bool) {}
void computeUnion(CsgWorkspace&, bool) {}
void computeIntersection(CsgWorkspace&, bool) {}

}  // namespace solimbra
