#pragma once
// One computation, from the operands' renderable meshes to the renderable result: the very steps
// of the program's compute command, shared with the command-line tool so that both compute the
// same geometry.
//
//   beginComputation -> importObjectA -> importObjectB -> operation -> exportResult
//
// Here the paths of the computation are chosen (mesh/algorithm_paths.h) and its context made
// (csg/csg_context.h); from here they travel explicitly to every step that depends on them.

#include <optional>

#include "csg/csg_context.h"
#include "math/matrix4d.h"
#include "mesh/computed_positions.h"
#include "mesh/csg_workspace.h"
#include "mesh/render_buffers.h"

namespace solimbra {

enum class Operation {
    Difference,     // "Razlika"
    Union,          // "Unija"
    Intersection,   // "Presjek"
    Discontinuity,  // "Uklanjanje područja diskontinuiteta": object A alone
    Merging,        // "Spajanje poligona": object A alone
};

// Runs the operation on the imported operands of the workspace in the given context. `optimize`
// applies to the three Boolean operations only.
void runOperation(CsgWorkspace& workspace, Operation operation, bool optimize,
                  const CsgContext& context);

// A renderable operand: its mesh (null for an operand without one), its world (both matrices,
// math/matrix4d.h) and, for an earlier result, the positions it was computed at (object A only;
// see computed_positions.h).
struct OperandInput {
    const RenderMeshView* mesh = nullptr;
    OperandWorld world;
    const ComputedPositions* computed = nullptr;
};

// The whole computation, on the given paths (by default the build's). Returns the result in
// object A's model space, or nothing when the result is empty. The workspace holds the world-space
// meshes until the next computation, and the storage kept for the next one.
std::optional<RenderMesh> compute(CsgWorkspace& workspace, const OperandInput& a,
                                  const OperandInput& b, Operation operation, bool optimize,
                                  AlgorithmPaths paths = builtInAlgorithmPaths());

}  // namespace solimbra
