#pragma once
// Where a solid stands: position in world units, rotation in degrees, scale in percent (100 is the
// mesh's own size), and the two world-matrix builders on it.
//
// Operands: world = S x R_object x T x R_scene. The object is scaled and turned about its own
// centre, moved to its position, and the placed object is then turned with the whole scene about
// the world origin. R_object takes yaw from the Y rotation field, pitch from X and roll from Z.
// Result: world = S x R x T, where R takes yaw from the first rotation component and pitch from the
// second (the frame stores the scene angles there).

#include "math/matrix4.h"
#include "math/matrix4d.h"

namespace solimbra {

struct Placement {
    Vec3f position;
    Vec3f rotation;                       // degrees
    Vec3f scale{100.0f, 100.0f, 100.0f};  // percent
};

// pi/180 rounded to single precision (0.017453292f), widened to double: every angle the program
// turns into a matrix, placements and the camera's field of view alike, is converted with it.
inline constexpr double radiansPerDegree = static_cast<double>(0.017453292f);

// Degrees to radians with radiansPerDegree, multiplied in double and rounded to float.
float degreesToRadians(float degrees);

Matrix4f operandWorldMatrix(const Placement& placement, float sceneYaw, float scenePitch,
                            float sceneRoll);
// The same placement in both precisions (math/matrix4d.h): the float matrix above, and the same
// product formed in double from the placement's values (each angle within a whole turn as typed,
// quarter turns exact, beyond it the same float radians; sines and cosines in double; percent
// divided by 100 in double), which import applies to the vertices.
OperandWorld operandWorld(const Placement& placement, float sceneYaw, float scenePitch,
                          float sceneRoll);
Matrix4f resultWorldMatrix(const Placement& placement);

}  // namespace solimbra
