#pragma once
// Double-precision 4 x 4 matrices, with the conventions of Matrix4f (row vectors, p x M,
// left-handed, yaw-pitch-roll order), and the pair of matrices an operand is placed with.
//
// The program draws a solid with its single-precision world matrix, and export brings a result
// back into object A's model space through that matrix's inverse. Import places an operand's
// vertices with the same placement formed in double instead: the product of the placement's own
// scale, rotation and translation, every entry and every product in double. Transformed in single
// precision, each corner of a flat face would be rounded on its own and the face would no longer
// be flat, and faces that a design makes flush would lie apart, or tilt against each other, by a
// few 1e-6; where two faces meet at a small angle, the cuts of the other solid along one face and
// along its plane then meet apart by that rounding divided by the angle, and the result cracks.

#include "math/matrix4.h"

namespace solimbra {

struct Matrix4d {
    double m[4][4] = {};
};

Matrix4d identityMatrix4d();
// The float matrix's entries, widened.
Matrix4d widenedMatrix(const Matrix4f& a);
Matrix4d scalingMatrix4d(double sx, double sy, double sz);
Matrix4d translationMatrix4d(double x, double y, double z);
// Rotation about z by roll, then about x by pitch, then about y by yaw (radians), with the
// portable sine and cosine, so that both builds compute the same entries.
Matrix4d yawPitchRollMatrix4d(double yaw, double pitch, double roll);
// a x b: the transform a acts first.
Matrix4d multiplyMatrices(const Matrix4d& a, const Matrix4d& b);

// Where an operand stands: `world`, the single-precision matrix that draws it and that export
// inverts, and `exact`, the same placement in double, which import applies to its vertices.
struct OperandWorld {
    Matrix4f world = identityMatrix();
    Matrix4d exact = identityMatrix4d();
};

// A world given by a float matrix alone (tools and tests that build one by hand): both are its
// entries.
OperandWorld worldOfMatrix(const Matrix4f& world);

}  // namespace solimbra
