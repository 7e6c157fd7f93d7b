#pragma once
// File > Export result ...: the result as a mesh file, OBJ, STL or PLY by the dialog's filter,
// written exactly as `solimbra-cli` writes it (a conforming mesh in the world frame, where the
// result was computed), so that a closed result gives a closed 2-manifold.

#include "cli/scene_run.h"

namespace solimbra {

// What Export writes: the shown result's computation, or, when there is none, that of object A
// if object A is a computed solid; null when there is nothing computed to export.
const cli::StepOutcome* exportableOutcome();

// Asks for a file and writes the result there; tells the user when it cannot be written.
void exportResult();

}  // namespace solimbra
