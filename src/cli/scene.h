#pragma once
// A scene of the command-line tool and of the program's scene files: object A's first primitive
// and a chain of steps, each with object B, an operation and the optimize flag, and with where
// object A stood and the scene rotation each operand was placed with. The placements are the
// panel's values (position, rotation in degrees, scale in percent), already reduced to single
// precision as the panel keeps them.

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

// The scene rotation an operand was placed with: the program's drag angles, in degrees.
struct SceneAngles {
    float yaw = 0.0f;
    float pitch = 0.0f;
};

struct SceneStep {
    SceneOperand b;
    Operation operation = Operation::Difference;
    bool optimize = false;  // read by the three Boolean operations only
    Placement a;            // object A's placement at this step
    SceneAngles angles;     // the scene rotation object A was placed with
    // The scene rotation object B was placed with: the same as A's, unless B was hidden (and so
    // kept its place) while the scene turned.
    SceneAngles bAngles;
};

struct Scene {
    // The first primitive of object A and its placement at the first step; the scene rotation at
    // the first step. Later steps carry their own (see SceneStep).
    SceneOperand a;
    float sceneYaw = 0.0f;    // degrees
    float scenePitch = 0.0f;  // degrees
    std::vector<SceneStep> steps;
};

// The name of an operation in scene files and statistics: "difference", "union", "intersection",
// "discontinuity", "merge".
const char* operationName(Operation operation);

// Bit for bit equal: what a scene file must give back.
bool samePlacement(const Placement& p, const Placement& q);
bool sameAngles(const SceneAngles& p, const SceneAngles& q);
bool sameScene(const Scene& p, const Scene& q);

// The two clean-up modes work on object A alone and read no object B.
bool isCleanUpMode(Operation operation);

}  // namespace solimbra::cli
