#pragma once
// Writing scene files: the program's "Save scene" writes the chain that made object A, and the
// tool reads it back (scene_parser.h) to the same scene, bit for bit.

#include <string>

#include "cli/scene.h"

namespace solimbra::cli {

// The scene as JSON text: the first primitive and the scene rotation of the first step, then one
// line per step with object B, the operation and the optimize flag. A step writes object A's
// placement ("a") and the scene rotation only where they differ from the step before, and object
// B's own rotation of the scene only where it differs from A's. Numbers are the shortest decimals
// that read back as the same floats.
std::string sceneText(const Scene& scene);

}  // namespace solimbra::cli
