/*
 * Makes a workspace's scratch storage on first request, and deletes it where CsgScratch is
 * complete.
 */
#include "csg/csg_context.h"

namespace solimbra {

void CsgScratchDeleter::operator()(CsgScratch* scratch) const { delete scratch; }

CsgScratch& keptScratch(CsgWorkspace& workspace) {
    if (!workspace.scratch) workspace.scratch.reset(new CsgScratch);
    return *workspace.scratch;
}

}  // namespace solimbra
