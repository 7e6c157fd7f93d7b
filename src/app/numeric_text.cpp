/*
 * Turns typed text into a finite float: white space and an optional plus are skipped, the longest
 * numeric prefix is converted as a double, and the result is narrowed.
 */
#include "numeric_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace solimbra {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::optional<float> parseFieldText(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start])) ++start;
    // A leading '+' is allowed, as in the C runtime's conversion; from_chars takes only '-'.
    if (start < text.size() && text[start] == '+') ++start;
    double value = 0.0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::invalid_argument) return 0.0f;  // no numeric prefix
    if (error == std::errc::result_out_of_range) return std::nullopt;
    (void)end;
    // 1e39 fits a double and passes the range check above; the narrowing makes it infinite, and
    // the test below turns it away along with a typed "inf" or "nan".
    const float narrowed = static_cast<float>(value);
    if (!std::isfinite(narrowed)) return std::nullopt;
    return narrowed;
}

}  // namespace solimbra
