#include "render/placement.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace solimbra {
namespace {

void expectPointNear(const Vec3f& actual, const Vec3f& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Placement, DefaultsGiveTheIdentity) {
    const Matrix4f operand = operandWorldMatrix(Placement{}, 0, 0, 0);
    const Matrix4f result = resultWorldMatrix(Placement{});
    const Matrix4f identity = identityMatrix();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(operand.m[i][j], identity.m[i][j]);
            EXPECT_EQ(result.m[i][j], identity.m[i][j]);
        }
    }
}

// The result object's world matrix is the operand matrix of a placement at the origin without a
// rotation of its own, turned by the scene angles the result holds in its rotation: bit for bit,
// so that a result made object A while hidden can be written as an operand placement.
TEST(Placement, ResultMatrixIsAnOperandMatrixWithTheSceneAngles) {
    const float angles[] = {0.0f, -0.0f, 1.0f, -37.0f, 90.0f, 180.0f, 451.5f, -1e4f};
    const Vec3f scales[] = {{100, 10, 100}, {-100, 50, 100}, {0, 100, 1e-3f}, {3e7f, 1, -2}};
    for (const Vec3f& scale : scales) {
        for (float yaw : angles) {
            for (float pitch : angles) {
                SCOPED_TRACE(testing::Message() << "yaw " << yaw << " pitch " << pitch);
                Placement result;
                result.rotation = {yaw, pitch, 0.0f};
                result.scale = scale;
                Placement operand;
                operand.scale = scale;
                const Matrix4f r = resultWorldMatrix(result);
                const Matrix4f o = operandWorldMatrix(operand, yaw, pitch, 0.0f);
                for (const Vec3f& p : {Vec3f{1, 2, 3}, Vec3f{-50, 5, 50}, Vec3f{0, 0, 0}}) {
                    const Vec3f a = transformPoint(r, p);
                    const Vec3f b = transformPoint(o, p);
                    EXPECT_EQ(std::bit_cast<uint32_t>(a.x), std::bit_cast<uint32_t>(b.x));
                    EXPECT_EQ(std::bit_cast<uint32_t>(a.y), std::bit_cast<uint32_t>(b.y));
                    EXPECT_EQ(std::bit_cast<uint32_t>(a.z), std::bit_cast<uint32_t>(b.z));
                }
            }
        }
    }
}

TEST(Placement, AnglesUseTheSinglePrecisionDegreeFactor) {
    // The factor is the float nearest pi/180 widened to double, not the decimal 0.017453292.
    for (float degrees : {30.0f, 45.0f, 60.0f, 90.0f}) {
        SCOPED_TRACE(degrees);
        EXPECT_EQ(degreesToRadians(degrees),
                  static_cast<float>(static_cast<double>(degrees) * 0.01745329238474369));
    }
    int differing = 0;
    for (float degrees : {30.0f, 45.0f, 60.0f, 90.0f}) {
        differing += degreesToRadians(degrees) !=
                     static_cast<float>(static_cast<double>(degrees) * 0.017453292);
    }
    EXPECT_GT(differing, 0);
}

TEST(Placement, SceneYawTurnsAnOperandAboutTheWorldOrigin) {
    Placement p;
    p.position = {20, 0, 0};
    const Matrix4f world = operandWorldMatrix(p, 90, 0, 0);
    // The operand's centre goes round the origin, from +x to -z (left-handed yaw).
    expectPointNear(transformPoint(world, {0, 0, 0}), {0, 0, -20}, 2e-5f);
}

TEST(Placement, EachRotationFieldDrivesItsAngle) {
    // Operands: Y field = yaw (about the vertical axis), X = pitch, Z = roll.
    Placement yaw, pitch, roll;
    yaw.rotation = {0, 90, 0};
    pitch.rotation = {90, 0, 0};
    roll.rotation = {0, 0, 90};
    expectPointNear(transformPoint(operandWorldMatrix(yaw, 0, 0, 0), {1, 0, 0}), {0, 0, -1}, 1e-6f);
    expectPointNear(transformPoint(operandWorldMatrix(pitch, 0, 0, 0), {0, 1, 0}), {0, 0, 1},
                    1e-6f);
    expectPointNear(transformPoint(operandWorldMatrix(roll, 0, 0, 0), {1, 0, 0}), {0, 1, 0}, 1e-6f);
    // Result: the first component is the yaw, the second the pitch.
    Placement resultYaw, resultPitch;
    resultYaw.rotation = {90, 0, 0};
    resultPitch.rotation = {0, 90, 0};
    expectPointNear(transformPoint(resultWorldMatrix(resultYaw), {1, 0, 0}), {0, 0, -1}, 1e-6f);
    expectPointNear(transformPoint(resultWorldMatrix(resultPitch), {0, 1, 0}), {0, 0, 1}, 1e-6f);
}

TEST(Placement, ScaleIsInPercentAndActsBeforeRotationAndPosition) {
    Placement p;
    p.scale = {50, 200, 10};
    p.rotation = {0, 90, 0};
    p.position = {1, 2, 3};
    // Scaled to (50, 200, 10), turned (x -> -z, z -> x), then moved.
    expectPointNear(transformPoint(operandWorldMatrix(p, 0, 0, 0), {100, 100, 100}),
                    {10 + 1, 200 + 2, -50 + 3}, 2e-5f);
}

TEST(Placement, NegativeScaleMirrors) {
    Placement p;
    p.scale = {-100, 100, 100};
    const Matrix4f world = operandWorldMatrix(p, 10, 20, 0);
    EXPECT_LT(linearDeterminant(world), 0.0);
    expectPointNear(transformPoint(operandWorldMatrix(p, 0, 0, 0), {3, 4, 5}), {-3, 4, 5}, 0);
}

// The placement in double is the float matrix's own placement: every entry agrees with it to the
// float matrix's rounding, however large the angles (within a whole turn both turn by the angle
// typed, beyond it by the same float radians; turned by the unrounded degrees, an angle of 1e20
// degrees would be another rotation altogether), and a placement without a turn keeps the round
// figures (a scale of 10 % is 0.1 to double's rounding, where the float matrix holds 0.100000001).
TEST(Placement, TheDoublePlacementIsTheFloatOneUnrounded) {
    struct Case {
        const char* why;
        Placement placement;
        float yaw, pitch;
    };
    const Case cases[] = {
        {"turned and moved", {{20, -10, 5}, {10, 20, 30}, {50, 60, 70}}, 30, 15},
        {"mirrored", {{0, 0, 0}, {-45, 0, 12}, {-100, 50, 100}}, -75, 200},
        {"huge angles", {{0, -200, -150}, {2e-28f, 1e30f, 0}, {250, 200, 100}}, -315, -1e20f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const OperandWorld world = operandWorld(c.placement, c.yaw, c.pitch, 0);
        const Matrix4f single = operandWorldMatrix(c.placement, c.yaw, c.pitch, 0);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(world.world.m[i][j], single.m[i][j]);
                const double magnitude = i == 3 ? 300.0 : 3.0;  // translation row: positions
                EXPECT_NEAR(world.exact.m[i][j], single.m[i][j], 1e-6 * magnitude) << i << j;
            }
        }
    }
    Placement slab;
    slab.scale = {100, 10, 100};
    const OperandWorld world = operandWorld(slab, 0, 0, 0);
    EXPECT_EQ(world.exact.m[1][1], 0.1);
    EXPECT_EQ(world.exact.m[1][1] * 50.0, 5.0);
}

// A quarter turn in double is exact, so a face turned by one is flush with a face left unturned;
// by the float radians (1.57079637 for 90 degrees) it would tilt by 4.4e-8, 4.4e-6 over 100 units.
// Within a whole turn the angle is the one typed: -315 degrees is 45.
TEST(Placement, QuarterTurnsAreExactAndEqualTurnsEqual) {
    for (const float degrees : {90.0f, -90.0f, 180.0f, 270.0f, -360.0f}) {
        SCOPED_TRACE(degrees);
        const Placement turned{{0, 0, 0}, {degrees, degrees, degrees}, {100, 100, 100}};
        const Matrix4d m = operandWorld(turned, degrees, 0, 0).exact;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                EXPECT_TRUE(m.m[i][j] == 0.0 || std::fabs(m.m[i][j]) == 1.0) << i << j;
            }
        }
    }
    const Placement eighth{{5, 6, 7}, {45, 30, 0}, {100, 100, 100}};
    const Placement eighthTheOtherWay{{5, 6, 7}, {-315, -330, 0}, {100, 100, 100}};
    const Matrix4d a = operandWorld(eighth, 20, 0, 0).exact;
    const Matrix4d b = operandWorld(eighthTheOtherWay, -340, 0, 0).exact;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_EQ(a.m[i][j], b.m[i][j]) << i << j;
    }
}

}  // namespace
}  // namespace solimbra
