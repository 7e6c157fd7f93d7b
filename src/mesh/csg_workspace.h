#pragma once
// The state of one computation: the two operands as imported, the result, and the world matrix of
// object A at import, which export inverts to bring the result into object A's model space; and
// the storage the Boolean operations keep warm from one computation to the next.

#include <memory>

#include "math/matrix4.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// Storage of the Boolean operations (csg/csg_context.h), released with the workspace.
struct CsgScratch;
struct CsgScratchDeleter {
    void operator()(CsgScratch* scratch) const;
};

struct CsgWorkspace {
    PolygonMesh* meshA = nullptr;   // object A as imported by the current computation
    PolygonMesh* meshB = nullptr;   // object B as imported by the current computation
    PolygonMesh* result = nullptr;  // the result; the clean-up modes make it meshA itself
    Matrix4f operandAWorld = identityMatrix();
    // Made by the first computation that needs it (keptScratch); kept by beginComputation.
    std::unique_ptr<CsgScratch, CsgScratchDeleter> scratch;
};

// Starts a computation: releases every geometry record of the previous one (see geometry_arena.h)
// and leaves the workspace with no operands and an empty result mesh.
void beginComputation(CsgWorkspace& workspace);

}  // namespace solimbra
