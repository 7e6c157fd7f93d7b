/*
 * Checks the 4x4 float matrices by sending points through them, or reading their elements, and
 * comparing with values worked out by hand or by a second route. Scaling, translation and rotation
 * matrices are combined or inverted first and then applied. The rotation-order test relies on the
 * factor order that the first test fixes.
 */
#include "math/matrix4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solimbra {
namespace {

// The bound is inclusive, so a tolerance of 0 asks for exact equality.
void expectPointNear(const Vec3f& actual, const Vec3f& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// As a float this lies about 4.4e-8 above pi / 2, so its cosine is not quite zero; the rotation
// checks allow 1e-7 for that.
constexpr float kQuarterTurn = 1.5707963267948966f;

TEST(Matrix4, PointsAreRowVectorsSoTheLeftFactorActsFirst) {
    const Matrix4f scaleThenMove =
        multiplyMatrices(scalingMatrix(2, 2, 2), translationMatrix(10, 0, 0));
    const Matrix4f moveThenScale =
        multiplyMatrices(translationMatrix(10, 0, 0), scalingMatrix(2, 2, 2));
    // Along x, 1 * 2 + 10 = 12; in the other order (1 + 10) * 2 = 22.
    expectPointNear(transformPoint(scaleThenMove, {1, 1, 1}), {12, 2, 2}, 0);
    expectPointNear(transformPoint(moveThenScale, {1, 1, 1}), {22, 2, 2}, 0);
}

TEST(Matrix4, SingleAxisRotationsAreLeftHanded) {
    // Left-handed: a positive yaw turns +x towards -z, a positive pitch turns +y towards +z, a
    // positive roll turns +x towards +y.
    expectPointNear(transformPoint(yawPitchRollMatrix(kQuarterTurn, 0, 0), {1, 0, 0}), {0, 0, -1},
                    1e-7f);
    expectPointNear(transformPoint(yawPitchRollMatrix(0, kQuarterTurn, 0), {0, 1, 0}), {0, 0, 1},
                    1e-7f);
    expectPointNear(transformPoint(yawPitchRollMatrix(0, 0, kQuarterTurn), {1, 0, 0}), {0, 1, 0},
                    1e-7f);
}

TEST(Matrix4, YawPitchRollTurnsAboutZThenXThenY) {
    const float yaw = 0.3f, pitch = -0.7f, roll = 1.1f;
    const Matrix4f combined = yawPitchRollMatrix(yaw, pitch, roll);
    const Matrix4f stepwise = multiplyMatrices(
        multiplyMatrices(yawPitchRollMatrix(0, 0, roll), yawPitchRollMatrix(0, pitch, 0)),
        yawPitchRollMatrix(yaw, 0, 0));
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(combined.m[i][j], stepwise.m[i][j], 1e-6f);
    }
}

TEST(Matrix4, InverseUndoesAGeneralPlacement) {
    const Matrix4f world = multiplyMatrices(
        multiplyMatrices(scalingMatrix(0.2f, 1.5f, -0.7f), yawPitchRollMatrix(0.4f, 1.2f, -2.0f)),
        translationMatrix(20, -5, 7));
    Matrix4f inverse;
    ASSERT_TRUE(invertMatrix(world, inverse));
    const Vec3f p{3, -4, 5};
    // Float steps near 20 are about 2e-6, and undoing the 0.2 scale enlarges such errors five
    // times, hence 2e-5.
    expectPointNear(transformPoint(inverse, transformPoint(world, p)), p, 2e-5f);
    EXPECT_LT(linearDeterminant(world), 0.0);  // the negative scale mirrors
}

TEST(Matrix4, SingularAndNonFiniteMatricesHaveNoInverse) {
    Matrix4f inverse = identityMatrix();
    EXPECT_FALSE(invertMatrix(scalingMatrix(1, 0, 1), inverse));
    // The linear part is the identity here, so testing its determinant for zero would not be
    // enough to refuse this matrix.
    EXPECT_FALSE(invertMatrix(translationMatrix(NAN, 0, 0), inverse));
    EXPECT_FALSE(invertMatrix(scalingMatrix(INFINITY, 1, 1), inverse));
    EXPECT_EQ(inverse.m[1][1], 1.0f);  // left unchanged
}

TEST(Matrix4, TransformDividesByW) {
    Matrix4f projective = identityMatrix();
    projective.m[3][3] = 2.0f;
    expectPointNear(transformPoint(projective, {4, 6, 8}), {2, 3, 4}, 0);
}

}  // namespace
}  // namespace solimbra
