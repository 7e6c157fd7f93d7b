#pragma once
// The exact reference: a scene's chain computed exactly, to measure the Boolean operations against.
//
// Each step's operands are built exactly as import builds them (the program's primitive tables,
// the operand's world with the scene rotation, positions placed in double, mirrored operands
// turned outward) and then combined exactly: every
// coordinate is an exact rational, every predicate and every intersection point exact (corefinement
// of triangle meshes on an exact kernel). Object A of step k is the reference's own exact result of
// step k-1, never rounded, moved exactly where step k places object A anew; object B is imported
// fresh with its own scene rotation. The clean-up modes do not change a solid.
//
// Solids without thickness follow the operations' contract: an operand whose mean thickness 2V/S
// is below the flat-solid bound (mesh/flat_solid.h), a scale of 0 among them, is the empty solid.
// Where an operand cannot be taken as a solid as import places it (its corners coincide, it
// intersects itself, it is not closed), the step has no reference, and neither do the steps after
// it; the reason says why. A step whose exact result is not a 2-manifold (solids touching along an
// edge) still gets its exact volume, from the other operations of the same operands, but the steps
// after it have no reference.
//
// The reference is a test tool: it is never linked into the program or solimbra-cli. It uses the
// geometry arena for import (geometry_arena.h), so no computation may be running while it runs.

#include <cstddef>
#include <functional>
#include <string>

#include "cli/scene.h"

namespace solimbra::reference {

struct ReferenceStep {
    std::size_t index = 0;
    // False: no reference for this step; `reason` says why.
    bool computed = false;
    std::string reason;
    // The exact volume of the result, rounded to double.
    double volume = 0.0;
    // The larger exact volume of the step's two operands (object A alone for the clean-up modes),
    // the scale against which an error is measured where the exact result is empty.
    double operandVolume = 0.0;
    // The volume of the exact result with its vertices rounded to float, measured as the tool's
    // --stats measures a result: how close a result written in floats can come at all.
    double roundedVolume = 0.0;
    // Size of the exact result, 0 and 0 for the empty solid.
    std::size_t triangles = 0;
    std::size_t vertices = 0;
    // False when the exact result is not a 2-manifold: `volume` is exact, the result itself was
    // not kept.
    bool manifold = true;
    // The exact result encloses no volume by the operations' contract (its mean thickness is below
    // the flat-solid bound), so it stands for the empty solid: a sliver that the rounding of
    // operands touching face to face leaves between them, for instance. Its volume is kept. For a
    // result that is not a 2-manifold only a volume too small for any shape to reach the bound
    // (below 1.4e-11) says so.
    bool flat = false;
    // Processor time of the step (with object A's import for the first).
    double milliseconds = 0.0;
};

// Runs the scene's steps in order and hands each step's reference to `onStep` before the next one.
// Never throws for a scene: what it cannot compute is reported as a step without reference.
void runReferenceChain(const cli::Scene& scene,
                       const std::function<void(const ReferenceStep&)>& onStep);

}  // namespace solimbra::reference
