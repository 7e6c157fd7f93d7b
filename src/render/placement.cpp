/*
 * Builds the world matrices of operands and results from their placements. Both builders make
 * scaling, rotation and translation separately and multiply them so that the leftmost factor acts
 * first. They differ in which rotation field supplies yaw and pitch, and in the scene rotation
 * that only operands receive.
 */
#include "render/placement.h"

namespace solimbra {
namespace {

// 100 percent gives factor 1 and 250 gives 2.5.
Matrix4f scalingFromPercent(const Vec3f& scale) {
    return scalingMatrix(static_cast<float>(static_cast<double>(scale.x) / 100.0),
                         static_cast<float>(static_cast<double>(scale.y) / 100.0),
                         static_cast<float>(static_cast<double>(scale.z) / 100.0));
}

Matrix4f rotationFromDegrees(float yaw, float pitch, float roll) {
    return yawPitchRollMatrix(degreesToRadians(yaw), degreesToRadians(pitch),
                              degreesToRadians(roll));
}

}  // namespace

float degreesToRadians(float degrees) {
    return static_cast<float>(static_cast<double>(degrees) * radiansPerDegree);
}

Matrix4f operandWorldMatrix(const Placement& placement, float sceneYaw, float scenePitch,
                            float sceneRoll) {
    const Matrix4f sceneRotation = rotationFromDegrees(sceneYaw, scenePitch, sceneRoll);
    const Matrix4f objectRotation =
        rotationFromDegrees(placement.rotation.y, placement.rotation.x, placement.rotation.z);
    const Matrix4f scaling = scalingFromPercent(placement.scale);
    const Matrix4f translation =
        translationMatrix(placement.position.x, placement.position.y, placement.position.z);
    // Translation comes before the scene rotation, so a placed object swings round the world
    // origin: at (100, 0, 0), a scene yaw of 90 degrees carries it onto the z axis, still 100
    // away.
    return multiplyMatrices(
        multiplyMatrices(multiplyMatrices(scaling, objectRotation), translation), sceneRotation);
}

Matrix4f resultWorldMatrix(const Placement& placement) {
    const Matrix4f scaling = scalingFromPercent(placement.scale);
    // Here x is yaw and y is pitch, the reverse of operandWorldMatrix: a rotation of (30, 0, 0)
    // yaws a result but pitches an operand.
    const Matrix4f rotation =
        rotationFromDegrees(placement.rotation.x, placement.rotation.y, placement.rotation.z);
    const Matrix4f translation =
        translationMatrix(placement.position.x, placement.position.y, placement.position.z);
    return multiplyMatrices(multiplyMatrices(scaling, rotation), translation);
}

}  // namespace solimbra
