/*
 * Formats a number by rounding it once to five significant digits in scientific form and then
 * rearranging those digits as text. No arithmetic follows the rounding, so fixed and exponent
 * notation show the same digits. Non-finite values return early, before there are digits to split.
 */
#include "text/format_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace solimbra {
namespace {

constexpr int kSignificantDigits = 5;
constexpr int kLowestFixedExponent = -1;
constexpr int kHighestFixedExponent = kSignificantDigits - 1;

// May leave the string empty, which is how a whole number ends in a bare point.
void stripTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string formatValue(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    // Negative zero gets no sign.
    std::string sign = std::signbit(value) && value != 0.0 ? "-" : "";
    const double magnitude = std::fabs(value);

    // Five significant digits, correctly rounded: "d.dddde[+-]x".
    char buffer[64];
    // Rounding happens before the exponent is read, so a carry can change the notation: 99999.6
    // becomes 1.0000e+05 and is shown as "1.e+005".
    const auto converted = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                         std::chars_format::scientific, kSignificantDigits - 1);
    const std::string text(buffer, converted.ptr);
    const std::size_t ePos = text.find('e');
    // Skips the point at position 1: 1.2346e+06 yields the digits 12346 and exponent 6.
    const std::string mantissa = text.substr(0, 1) + text.substr(2, ePos - 2);  // five digits
    int exponent = std::atoi(text.c_str() + ePos + 1);
    if (magnitude == 0.0) exponent = -1;

    if (exponent >= kLowestFixedExponent && exponent <= kHighestFixedExponent) {
        // Fixed notation: exponent + 1 digits before the point (one zero for e = -1).
        std::string integer, fraction;
        // 100 has digits 10000 and exponent 2, split into "100" and "00"; 0.25 has digits 25000
        // and exponent -1, all of them placed after "0.".
        if (exponent >= 0) {
            integer = mantissa.substr(0, static_cast<std::size_t>(exponent) + 1);
            fraction = mantissa.substr(static_cast<std::size_t>(exponent) + 1);
        } else {
            integer = "0";
            fraction = magnitude == 0.0 ? std::string("0000") : mantissa;
        }
        stripTrailingZeros(fraction);
        return sign + integer + "." + fraction;
    }

    std::string fraction = mantissa.substr(1);
    stripTrailingZeros(fraction);
    char exponentText[16];
    const int absExponent = exponent < 0 ? -exponent : exponent;
    // Pads the exponent to three digits, so 0.000025 is shown as "2.5e-005".
    std::snprintf(exponentText, sizeof exponentText, "e%c%03d", exponent < 0 ? '-' : '+',
                  absExponent);
    return sign + mantissa.substr(0, 1) + "." + fraction + exponentText;
}

}  // namespace solimbra
