/*
 * Double counterparts of the float matrix builders, made from the same templates, plus the pairing
 * of a float world with its double form.
 */
#include "math/matrix4d.h"

#include "math/matrix_arithmetic.h"
#include "math/portable_math.h"

namespace solimbra {

Matrix4d identityMatrix4d() { return matrix_arithmetic::identity<Matrix4d>(); }

Matrix4d widenedMatrix(const Matrix4f& a) {
    Matrix4d r;
    for (int i = 0; i < 4; ++i) {
        // Widening is exact but restores nothing: an entry that was rounded to float keeps that
        // rounding.
        for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[i][j];
    }
    return r;
}

Matrix4d scalingMatrix4d(double sx, double sy, double sz) {
    return matrix_arithmetic::scaling<Matrix4d>(sx, sy, sz);
}

Matrix4d translationMatrix4d(double x, double y, double z) {
    return matrix_arithmetic::translation<Matrix4d>(x, y, z);
}

Matrix4d yawPitchRollMatrix4d(double yaw, double pitch, double roll) {
    // The sines and cosines go in unrounded, so the entries are more precise than a widened float
    // rotation.
    return matrix_arithmetic::yawPitchRoll<Matrix4d>(portableSin(yaw), portableCos(yaw),
                                                     portableSin(pitch), portableCos(pitch),
                                                     portableSin(roll), portableCos(roll));
}

Matrix4d multiplyMatrices(const Matrix4d& a, const Matrix4d& b) {
    return matrix_arithmetic::product(a, b);
}

OperandWorld worldOfMatrix(const Matrix4f& world) { return {world, widenedMatrix(world)}; }

}  // namespace solimbra
