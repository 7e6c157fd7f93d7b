/*
 * Holds the portable sine, cosine and arc cosine to tabulated values, to their results at quarter
 * and half turns, and to NaN where no result exists. Tolerances are absolute and sized to the
 * spacing of doubles near each expected value.
 */
#include "math/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solimbra {
namespace {

// Reference values computed to 30 digits with arbitrary-precision arithmetic.
struct TrigCase {
    double x;
    double sin;
    double cos;
};

TEST(PortableMath, SinAndCosAgreeWithReferenceToTheLastBits) {
    const TrigCase cases[] = {
        {0.0, 0.0, 1.0},
        {0.5, 0.479425538604203000273287935216, 0.877582561890372716116281582604},
        {-1.0, -0.841470984807896506652502321630, 0.540302305868139717400936607443},
        // 40 degrees in single precision: the cylinder's first column.
        {0.6981316804885864, 0.642787594128831211773552474387, 0.7660444561734449068692606317},
        {3.0, 0.141120008059867222100744802808, -0.989992496600445457271572794731},
        {100.0, -0.50636564110975879365655761046, 0.862318872287683934101938513951},
        {-12345.678, 0.704081313753381585414566490627, 0.710119358716062773648715997164},
    };
    for (const TrigCase& c : cases) {
        SCOPED_TRACE(c.x);
        // Just over 2^-52, which is two steps of a double between 0.5 and 1.
        EXPECT_NEAR(portableSin(c.x), c.sin, 2.3e-16);
        EXPECT_NEAR(portableCos(c.x), c.cos, 2.3e-16);
    }
}

TEST(PortableMath, QuarterTurnsAreExactWhereFloatAnglesLandOnThem) {
    EXPECT_EQ(static_cast<float>(portableSin(kPi / 2)), 1.0f);
    EXPECT_EQ(static_cast<float>(portableCos(kPi)), -1.0f);
    // The double nearest pi / 2 falls short of it by 6.1e-17, and the cosine there equals that
    // shortfall. Reducing the angle with pi held only to double precision would lose it.
    EXPECT_NEAR(portableCos(kPi / 2), 6.123233995736766e-17, 1e-30);
}

TEST(PortableMath, AcosCoversItsDomainAndRefusesTheRest) {
    EXPECT_EQ(portableAcos(1.0), 0.0);
    EXPECT_NEAR(portableAcos(-1.0), kPi, 1e-15);
    EXPECT_NEAR(portableAcos(0.0), kPi / 2, 1e-15);
    EXPECT_NEAR(portableAcos(0.3), 1.26610367277949912289761835135, 4.5e-16);
    EXPECT_NEAR(portableAcos(-0.75), 2.41885840577637762728426603064, 4.5e-16);
    // Near 1 the angle is small, so subtracting an arc sine from pi / 2 would leave an error
    // around 1e-16, too large for this bound.
    EXPECT_NEAR(portableAcos(0.9999), 0.0141422534775120988109108420327, 1e-17);
    // Just below -1 by rounding: no number, so a caller's comparison fails.
    EXPECT_TRUE(std::isnan(portableAcos(-1.0000000000000002)));
    EXPECT_TRUE(std::isnan(portableAcos(NAN)));
}

TEST(PortableMath, NonFiniteAnglesGiveNaN) {
    EXPECT_TRUE(std::isnan(portableSin(INFINITY)));
    EXPECT_TRUE(std::isnan(portableCos(-INFINITY)));
    EXPECT_TRUE(std::isnan(portableSin(NAN)));
    // A huge finite angle must still give a number; its value is not checked.
    EXPECT_TRUE(std::isfinite(portableSin(1e300)));
}

}  // namespace
}  // namespace solimbra
