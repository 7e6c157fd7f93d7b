#include "numeric_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace solimbra {
namespace {

struct Case {
    const char* text;
    std::optional<float> value;
};

TEST(ParseFieldText, CommitsTheLongestNumericPrefixOfTheWholeText) {
    const Case cases[] = {
        {"2.5", 2.5f},                // plain decimal
        {"100", 100.0f},              // whole number
        {"123456789", 123456789.0f},  // all nine digits count, not the first seven
        {"12abc", 12.0f},             // numeric prefix, rest ignored
        {"  \t-7.25", -7.25f},        // leading white space and a sign
        {"+3", 3.0f},                 // explicit plus sign
        {"1e3x", 1000.0f},            // exponent
        {".5", 0.5f},                 // no digit before the point
        {"abc", 0.0f},                // no number: 0
        {"", 0.0f},                   // empty: 0
        {"-", 0.0f},                  // a sign alone: 0
        {"1e39", std::nullopt},       // beyond float: the field keeps its value
        {"1e400", std::nullopt},      // beyond double
        {"inf", std::nullopt},        // not finite
        {"nan", std::nullopt},        // not a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFieldText(c.text), c.value);
    }
}

}  // namespace
}  // namespace solimbra
