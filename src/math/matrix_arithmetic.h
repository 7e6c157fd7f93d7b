#pragma once
// The arithmetic that Matrix4f and Matrix4d share, written once for either element type: each
// entry is computed by the same expression, in the element type's own precision (so the float
// matrices round after every operation, as the renderer's own functions do).

namespace solimbra::matrix_arithmetic {

template <typename Matrix>
Matrix identity() {
    Matrix r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
}

template <typename Matrix, typename Real>
Matrix scaling(Real sx, Real sy, Real sz) {
    Matrix r = identity<Matrix>();
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

template <typename Matrix, typename Real>
Matrix translation(Real x, Real y, Real z) {
    Matrix r = identity<Matrix>();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

// The product Rz(roll) x Rx(pitch) x Ry(yaw) of the left-handed single-axis rotations, from the
// sines and cosines of yaw, pitch and roll.
template <typename Matrix, typename Real>
Matrix yawPitchRoll(Real sy, Real cy, Real sp, Real cp, Real sr, Real cr) {
    Matrix r = identity<Matrix>();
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

// a x b: the transform a acts first.
template <typename Matrix>
Matrix product(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

}  // namespace solimbra::matrix_arithmetic
