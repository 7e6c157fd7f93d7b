#pragma once
// Writing a scene as the command-line tool reads it (cli/scene_parser.h), one step per line.
//
// Each number is written as the shortest decimal that reads back, through the reader's double, as
// the very same float; so parseScene(sceneJson(scene)) gives the scene back bit for bit, and a
// written scene reproduces exactly what was run.

#include <string>
#include <string_view>

#include "cli/scene.h"

namespace solimbra::scenegen {

// The scene as JSON text ending in a newline. A non-empty `name` is written as the "name" key,
// which the reader ignores. Every value is written, the defaults included, except object B of a
// clean-up step where it is the default operand (the mode does not read it).
std::string sceneJson(const cli::Scene& scene, std::string_view name = {});

// The scene with only its first `count` steps (at least one).
cli::Scene scenePrefix(const cli::Scene& scene, std::size_t count);

}  // namespace solimbra::scenegen
