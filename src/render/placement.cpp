#include "render/placement.h"

#include <cmath>
#include <numbers>

#include "math/matrix_arithmetic.h"
#include "math/portable_math.h"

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

struct Turn {
    double sine;
    double cosine;
};

// The sine and cosine of a turn by `degrees`. Within a whole turn either way, the angle as typed:
// reduced to [0, 360) (exactly: a float's remainder is a double), quarter turns exact, others
// converted with pi/180 in double. The float matrix turns by the float radians instead, within
// 2.5e-7 of that; taken as they are, a quarter turn would tilt a face by 4.4e-8 against one left
// unturned, 4.4e-6 over 100 units, which is what tears faces a design makes flush. Beyond a whole
// turn the float radians themselves, so that both matrices turn by the same angle however large
// it is (at 1e20 degrees they have nothing left of the angle typed).
Turn turnOf(float degrees) {
    if (!(std::fabs(degrees) <= 360.0f)) {
        const double radians = degreesToRadians(degrees);
        return {portableSin(radians), portableCos(radians)};
    }
    double reduced = std::fmod(static_cast<double>(degrees), 360.0);
    if (reduced < 0) reduced += 360.0;
    if (reduced == 0.0) return {0.0, 1.0};
    if (reduced == 90.0) return {1.0, 0.0};
    if (reduced == 180.0) return {0.0, -1.0};
    if (reduced == 270.0) return {-1.0, 0.0};
    const double radians = reduced * (std::numbers::pi / 180.0);
    return {portableSin(radians), portableCos(radians)};
}

Matrix4d rotationInDouble(float yaw, float pitch, float roll) {
    const Turn y = turnOf(yaw);
    const Turn p = turnOf(pitch);
    const Turn r = turnOf(roll);
    return matrix_arithmetic::yawPitchRoll<Matrix4d>(y.sine, y.cosine, p.sine, p.cosine, r.sine,
                                                     r.cosine);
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
    // Here x is yaw and y is pitch, the reverse of operandWorldMatrix: a rotation of (30, 0, 0)
    // yaws a result but pitches an operand.
    const Matrix4f rotation =
        rotationFromDegrees(placement.rotation.x, placement.rotation.y, placement.rotation.z);
    const Matrix4f translation =
        translationMatrix(placement.position.x, placement.position.y, placement.position.z);
    return multiplyMatrices(multiplyMatrices(scaling, rotation), translation);
}

}  // namespace solimbra
