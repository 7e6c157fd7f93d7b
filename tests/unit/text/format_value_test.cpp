/*
 * Checks the text formatValue produces for finite numbers, for rounding at the limits of each
 * notation, and for infinities, NaN and negative zero. The finite cases sit in a table that one
 * loop walks through.
 */
#include "text/format_value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solimbra {
namespace {

// The why text goes into the trace, so a failure names the rule that broke.
struct FormatCase {
    double value;
    const char* text;
    const char* why;
};

TEST(FormatValue, FollowsTheFiveDigitRule) {
    // Five significant digits are kept. Decimal exponents from -1 to 4 use fixed notation, others
    // the exponent form with at least three exponent digits. Rounding comes before that choice:
    // 99999.5 rounds to 100000, whose exponent is 5, and so becomes 1.e+005.
    const FormatCase cases[] = {
        {0.0, "0.", "zero keeps its point"},
        {100.0, "100.", "whole numbers keep the point"},
        {10.0, "10.", "default scale of the slab"},
        {20.0, "20.", "default position of object B"},
        {2.5, "2.5", "trailing zeros go"},
        {-37.0, "-37.", "negative values start with a minus"},
        {-2.5, "-2.5", "negative fraction"},
        {1234567.0, "1.2346e+006", "beyond five digits: exponent form, rounded"},
        {12345.0, "12345.", "five digits before the point still fit fixed notation"},
        {123456.0, "1.2346e+005", "six digits do not"},
        {0.1234567, "0.12346", "exponent -1 is fixed with five decimals"},
        {0.05, "5.e-002", "exponent -2 takes the exponent form"},
        {0.000123, "1.23e-004", "small values"},
        {99999.5, "1.e+005", "rounding up crosses into the exponent form"},
        {9.99995, "10.", "rounding up crosses a power of ten in fixed notation"},
        {99999.4, "99999.", "just below the crossing"},
        {1.0e-300, "1.e-300", "three exponent digits"},
        {-1.0e39, "-1.e+039", "a typed 1e39"},
        {3.14159265, "3.1416", "four decimals for exponent 0"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(formatValue(c.value), c.text);
    }
}

TEST(FormatValue, NonFiniteValuesHaveNames) {
    EXPECT_EQ(formatValue(INFINITY), "inf");
    EXPECT_EQ(formatValue(-INFINITY), "-inf");
    EXPECT_EQ(formatValue(NAN), "nan");
    // Negative zero loses its sign.
    EXPECT_EQ(formatValue(-0.0), "0.");
}

}  // namespace
}  // namespace solimbra
