#include "render/placement.h"

namespace solimbra {
namespace {

Matrix4f scalingFromPercent(const Vec3f& scale) {
    return scalingMatrix(static_cast<float>(static_cast<double>(scale.x) / 100.0),
                         static_cast<float>(static_cast<double>(scale.y) / 100.0),
                         static_cast<float>(static_cast<double>(scale.z) / 100.0));
}

Matrix4f rotationFromDegrees(float yaw, float pitch, float roll) {
    return yawPitchRollMatrix(degreesToRadians(yaw), degreesToRadians(pitch),
                              degreesToRadians(roll));
}

// The angles are the float radians the single-precision matrix turns by (degreesToRadians), so
// that both matrices turn by the same angle however large it is; their sines and cosines, and
// every entry after them, are not rounded to float.
Matrix4d rotationInDouble(float yaw, float pitch, float roll) {
    return yawPitchRollMatrix4d(degreesToRadians(yaw), degreesToRadians(pitch),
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
    return multiplyMatrices(
        multiplyMatrices(multiplyMatrices(scaling, objectRotation), translation), sceneRotation);
}

OperandWorld operandWorld(const Placement& placement, float sceneYaw, float scenePitch,
                          float sceneRoll) {
    const Vec3f& s = placement.scale;
    const Vec3f& t = placement.position;
    const Matrix4d scaling = scalingMatrix4d(s.x / 100.0, s.y / 100.0, s.z / 100.0);
    const Matrix4d objectRotation =
        rotationInDouble(placement.rotation.y, placement.rotation.x, placement.rotation.z);
    const Matrix4d exact =
        multiplyMatrices(multiplyMatrices(multiplyMatrices(scaling, objectRotation),
                                          translationMatrix4d(t.x, t.y, t.z)),
                         rotationInDouble(sceneYaw, scenePitch, sceneRoll));
    return {operandWorldMatrix(placement, sceneYaw, scenePitch, sceneRoll), exact};
}

Matrix4f resultWorldMatrix(const Placement& placement) {
    const Matrix4f scaling = scalingFromPercent(placement.scale);
    const Matrix4f rotation =
        rotationFromDegrees(placement.rotation.x, placement.rotation.y, placement.rotation.z);
    const Matrix4f translation =
        translationMatrix(placement.position.x, placement.position.y, placement.position.z);
    return multiplyMatrices(multiplyMatrices(scaling, rotation), translation);
}

}  // namespace solimbra
