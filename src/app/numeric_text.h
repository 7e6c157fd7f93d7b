#pragma once
// Reading the number a user typed into a numeric field.

#include <optional>
#include <string_view>

namespace solimbra {

// The value of `text` as a numeric field commits it: white space at the start is skipped, then the
// longest prefix that reads as a decimal number counts ('.' is the decimal point, an exponent may
// follow) and the rest is ignored, so "12abc" is 12 and "2.5" is 2.5. Text without a numeric prefix
// ("abc", "", "-") is 0. Returns nothing when the number is not a finite float ("inf", "nan",
// 1e39, 1e-500): the field then keeps the value it holds.
std::optional<float> parseFieldText(std::string_view text);

}  // namespace solimbra
