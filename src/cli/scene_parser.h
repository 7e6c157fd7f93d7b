#pragma once
// Reading scene files. A scene is a JSON object:
//
//   {"a": OPERAND, "sceneYaw": N, "scenePitch": N,
//    "steps": [{"b": OPERAND, "op": "difference", "optimize": false}, ...]}
//   OPERAND = {"kind": "box" | "cylinder", "pos": [x, y, z], "rot": [x, y, z], "scale": [x, y, z]}
//
// "op" is "difference", "union", "intersection", "discontinuity" or "merge". Defaults: "pos" and
// "rot" (0, 0, 0), "scale" (100, 100, 100), "sceneYaw" and "scenePitch" 0, "optimize" false; "b"
// may be left out for the two clean-up modes, which do not read object B. Keys not named here
// ("name", "note", ...) are ignored. Every number must fit single precision, as the panel's fields
// hold it.
//
// A step may say where object A stood and how the scene was turned when it was computed, where
// that changed along the chain (the program writes these): "a": {"pos", "rot", "scale"} (no
// "kind": object A of a step is the result of the step before), "sceneYaw" and "scenePitch";
// whatever a step leaves out is as at the step before, and at the first step as the scene's own.
// Object B may carry its own "sceneYaw" and "scenePitch" (it kept its place, hidden, while the
// scene turned); by default it was placed with object A's.

#include <string>
#include <string_view>

#include "cli/cli_error.h"
#include "cli/scene.h"

namespace solimbra::cli {

// Parses and checks a scene. Throws SceneError whose message starts with the place
// of the first fault, e.g. "steps[2].b.scale: expected 3 numbers", or with the line and column of
// a JSON syntax error.
Scene parseScene(std::string_view text);

}  // namespace solimbra::cli
