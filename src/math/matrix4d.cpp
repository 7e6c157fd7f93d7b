#include "math/matrix4d.h"

#include "math/portable_math.h"

namespace solimbra {

Matrix4d identityMatrix4d() {
    Matrix4d r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0;
    return r;
}

Matrix4d widenedMatrix(const Matrix4f& a) {
    Matrix4d r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[i][j];
    }
    return r;
}

Matrix4d scalingMatrix4d(double sx, double sy, double sz) {
    Matrix4d r = identityMatrix4d();
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

Matrix4d translationMatrix4d(double x, double y, double z) {
    Matrix4d r = identityMatrix4d();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix4d yawPitchRollMatrix4d(double yaw, double pitch, double roll) {
    const double sy = portableSin(yaw), cy = portableCos(yaw);
    const double sp = portableSin(pitch), cp = portableCos(pitch);
    const double sr = portableSin(roll), cr = portableCos(roll);
    // Product Rz(roll) x Rx(pitch) x Ry(yaw) of the left-handed single-axis rotations.
    Matrix4d r = identityMatrix4d();
    r.m[0][0] = cr * cy + sr * sp * sy;
    r.m[0][1] = sr * cp;
    r.m[0][2] = sr * sp * cy - cr * sy;
    r.m[1][0] = cr * sp * sy - sr * cy;
    r.m[1][1] = cr * cp;
    r.m[1][2] = sr * sy + cr * sp * cy;
    r.m[2][0] = cp * sy;
    r.m[2][1] = -sp;
    r.m[2][2] = cp * cy;
    return r;
}

Matrix4d multiplyMatrices(const Matrix4d& a, const Matrix4d& b) {
    Matrix4d r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

OperandWorld worldOfMatrix(const Matrix4f& world) { return {world, widenedMatrix(world)}; }

}  // namespace solimbra
