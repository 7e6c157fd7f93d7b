#pragma once
// A scene of the command-line tool: object A, the scene rotation, and a chain of steps, each with
// object B, an operation and the optimize flag. The placements are the panel's values (position,
// rotation in degrees, scale in percent), already reduced to single precision as the panel keeps
// them.

#include <string>
#include <vector>

#include "compute/computation.h"
#include "render/placement.h"
#include "render/primitive_tables.h"

namespace solimbra::cli {

struct SceneOperand {
    PrimitiveKind kind = PrimitiveKind::Box;
    Placement placement;
};

struct SceneStep {
    SceneOperand b;
    Operation operation = Operation::Difference;
    bool optimize = false;  // read by the three Boolean operations only
};

struct Scene {
    SceneOperand a;
    float sceneYaw = 0.0f;    // degrees
    float scenePitch = 0.0f;  // degrees
    std::vector<SceneStep> steps;
};

// The name of an operation in scene files and statistics: "difference", "union", "intersection",
// "discontinuity", "merge".
const char* operationName(Operation operation);

// The two clean-up modes work on object A alone and read no object B.
bool isCleanUpMode(Operation operation);

}  // namespace solimbra::cli
