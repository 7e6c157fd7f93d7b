#pragma once
// The number as the panel and the overlay show it: five significant digits.
//
// With e the decimal exponent of the value after rounding to five significant digits
// (value = d.dddd x 10^e, 1 <= d < 10; e = -1 for 0): for -1 <= e <= 4 fixed notation with 4 - e
// digits after the point, otherwise d.dddde+XXX with a sign and three exponent digits. Trailing
// zeros after the point are removed, the point itself stays: 0 -> "0.", 100 -> "100.", 2.5 ->
// "2.5", 1234567 -> "1.2346e+006". Ties round to even on the exact binary value. Non-finite values
// give "inf", "-inf" and "nan".

#include <string>

namespace solimbra {

std::string formatValue(double value);

}  // namespace solimbra
