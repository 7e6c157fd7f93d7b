/*
 * Builds, multiplies, compares and inverts the float matrices that place solids, and applies them
 * to points. The builders and the product only pick the element type for the templates in
 * matrix_arithmetic. The inverse is one elimination in double: the float overload widens its
 * matrix into it, and invertMatrix rounds what comes back.
 */
#include "math/matrix4.h"

#include <cmath>
#include <utility>

#include "math/matrix_arithmetic.h"
#include "math/portable_math.h"

namespace solimbra {

Matrix4f identityMatrix() { return matrix_arithmetic::identity<Matrix4f>(); }

Matrix4f scalingMatrix(float sx, float sy, float sz) {
    return matrix_arithmetic::scaling<Matrix4f>(sx, sy, sz);
}

Matrix4f translationMatrix(float x, float y, float z) {
    return matrix_arithmetic::translation<Matrix4f>(x, y, z);
}

Matrix4f yawPitchRollMatrix(float yaw, float pitch, float roll) {
    // The angle functions work in double and each result is rounded to float once; the products
    // that form the entries are then done in float.
    const float sy = static_cast<float>(portableSin(yaw));
    const float cy = static_cast<float>(portableCos(yaw));
    const float sp = static_cast<float>(portableSin(pitch));
    const float cp = static_cast<float>(portableCos(pitch));
    const float sr = static_cast<float>(portableSin(roll));
    const float cr = static_cast<float>(portableCos(roll));
    return matrix_arithmetic::yawPitchRoll<Matrix4f>(sy, cy, sp, cp, sr, cr);
}

Matrix4f multiplyMatrices(const Matrix4f& a, const Matrix4f& b) {
    return matrix_arithmetic::product(a, b);
}

bool sameMatrix(const Matrix4f& a, const Matrix4f& b) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (!(a.m[i][j] == b.m[i][j])) return false;
        }
    }
    return true;
}

double linearDeterminant(const Matrix4f& a) {
    // Widening before multiplying makes each product of two entries exact. Scaling by (-1, 2, 3)
    // gives -6, the negative sign showing the mirroring.
    const double m00 = a.m[0][0], m01 = a.m[0][1], m02 = a.m[0][2];
    const double m10 = a.m[1][0], m11 = a.m[1][1], m12 = a.m[1][2];
    const double m20 = a.m[2][0], m21 = a.m[2][1], m22 = a.m[2][2];
    return m00 * (m11 * m22 - m12 * m21) - m01 * (m10 * m22 - m12 * m20) +
           m02 * (m10 * m21 - m11 * m20);
}

bool invertMatrixInDouble(const Matrix4f& a, double inv[4][4]) {
    double wide[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) wide[i][j] = a.m[i][j];
    }
    return invertMatrixInDouble(wide, inv);
}

bool invertMatrixInDouble(const double a[4][4], double inv[4][4]) {
    // The elimination destroys its input, so it works on a copy, taken before inv is first
    // written.
    double s[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) s[i][j] = a[i][j];
    }
    // Gauss-Jordan elimination with partial pivoting on [A | I], in double.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) inv[i][j] = i == j ? 1.0 : 0.0;
    }
    for (int column = 0; column < 4; ++column) {
        // Taking the largest entry at or below the diagonal limits rounding growth and lets a
        // matrix with a zero on its diagonal still be inverted.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(s[row][column]) > std::fabs(s[pivot][column])) pivot = row;
        }
        const double p = s[pivot][column];
        // If even the largest candidate is 0, the column has no pivot and the matrix is singular.
        // By now inv may be partly reduced, so its contents mean nothing after false.
        if (!(std::isfinite(p) && p != 0.0)) return false;
        if (pivot != column) {
            for (int j = 0; j < 4; ++j) {
                std::swap(s[pivot][j], s[column][j]);
                std::swap(inv[pivot][j], inv[column][j]);
            }
        }
        for (int j = 0; j < 4; ++j) {
            s[column][j] /= p;
            inv[column][j] /= p;
        }
        // Rows above the pivot are cleared as well, so s ends as the identity and inv as the
        // inverse, with no back substitution.
        for (int row = 0; row < 4; ++row) {
            if (row == column) continue;
            // Held in a local because the loop below overwrites s[row][column] at j == column and
            // still needs the factor.
            const double f = s[row][column];
            if (f == 0.0) continue;
            for (int j = 0; j < 4; ++j) {
                s[row][j] -= f * s[column][j];
                inv[row][j] -= f * inv[column][j];
            }
        }
    }
    return true;
}

bool invertMatrix(const Matrix4f& a, Matrix4f& inverse) {
    double inv[4][4];
    if (!invertMatrixInDouble(a, inv)) return false;
    Matrix4f r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = static_cast<float>(inv[i][j]);
            // An entry finite in double can be too large for float, such as 1e39 from a scale of
            // 1e-39. Filling r first keeps the caller's matrix untouched in that case.
            if (!std::isfinite(r.m[i][j])) return false;
        }
    }
    inverse = r;
    return true;
}

// Translation sits in row 3, so moving by (5, 0, 0) takes (1, 2, 3) to (6, 2, 3); w is then 1 and
// the division changes nothing.
Vec3f transformPoint(const Matrix4f& a, const Vec3f& p) {
    const float x = p.x * a.m[0][0] + p.y * a.m[1][0] + p.z * a.m[2][0] + a.m[3][0];
    const float y = p.x * a.m[0][1] + p.y * a.m[1][1] + p.z * a.m[2][1] + a.m[3][1];
    const float z = p.x * a.m[0][2] + p.y * a.m[1][2] + p.z * a.m[2][2] + a.m[3][2];
    const float w = p.x * a.m[0][3] + p.y * a.m[1][3] + p.z * a.m[2][3] + a.m[3][3];
    return Vec3f{x / w, y / w, z / w};
}

}  // namespace solimbra
