#pragma once
// Single-precision 4 x 4 matrices and 3-vectors for placing solids in the world.
//
// Conventions (those of the renderer the program draws with):
// - points are row vectors: a point p becomes p x M, so in a product A x B the transform A acts
// first;
// - the coordinate system is left-handed;
// - a yaw-pitch-roll rotation turns about z by the roll, then about x by the pitch, then about y by
//   the yaw (angles in radians);
// - a point is transformed with w = 1 and the result is divided by its w.
// All arithmetic on matrix entries is in float, except the inverse, which is computed in double and
// rounded once per entry.

#include <cmath>

namespace solimbra {

struct Vec3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// True when no component is infinite or NaN.
inline bool isFinite(const Vec3f& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

struct Matrix4f {
    float m[4][4] = {};
};

Matrix4f identityMatrix();
Matrix4f scalingMatrix(float sx, float sy, float sz);
Matrix4f translationMatrix(float x, float y, float z);
// Rotation about z by roll, then about x by pitch, then about y by yaw (radians).
Matrix4f yawPitchRollMatrix(float yaw, float pitch, float roll);
// a x b: the transform a acts first.
Matrix4f multiplyMatrices(const Matrix4f& a, const Matrix4f& b);
// Every entry equal as floats compare (+0 and -0 are equal, a NaN entry is equal to nothing).
bool sameMatrix(const Matrix4f& a, const Matrix4f& b);
// Determinant of the upper-left 3 x 3 block, in double: negative for a mirroring transform.
double linearDeterminant(const Matrix4f& a);
// General inverse. Returns false and leaves `inverse` unchanged when the matrix is singular
// or has non-finite entries.
bool invertMatrix(const Matrix4f& a, Matrix4f& inverse);
// The same inverse before it is rounded to float (Gauss-Jordan elimination with partial pivoting
// in double); false when the matrix is singular or a pivot is not finite.
bool invertMatrixInDouble(const Matrix4f& a, double inverse[4][4]);
// The inverse of a matrix held in double, by the same elimination.
bool invertMatrixInDouble(const double a[4][4], double inverse[4][4]);
// p x M with w = 1, divided by the resulting w.
Vec3f transformPoint(const Matrix4f& a, const Vec3f& p);

}  // namespace solimbra
