#pragma once
// Difference, union and intersection of workspace.meshA and workspace.meshB, as imported; the
// triangulated result is left in workspace.result. `optimize` runs the piece clean-up sequences.

#include "mesh/csg_workspace.h"

namespace solimbra {

void computeDifference(CsgWorkspace& workspace, bool optimize);
void computeUnion(CsgWorkspace& workspace, bool optimize);
void computeIntersection(CsgWorkspace& workspace, bool optimize);

}  // namespace solimbra
