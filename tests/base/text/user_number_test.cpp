// Numbers typed by users.
#include "base/text/user_number.h"

#include <gtest/gtest.h>

#include <string>

namespace kelu {

namespace {

TEST(ParseUserNumber, ReadsArabicDigitsAndSeparators) {
    struct Case {
        const char *text;
        double expected;
    };
    const Case cases[] = {
        {"\u0661\u0662\u0663\u066B\u0665", 123.5},      // ١٢٣٫٥
        {"\u0661\u066C\u0662\u0663\u0664", 1234},       // ١٬٢٣٤
        {"\u06F1\u06F2", 12},                           // ۱۲
        {"12,5", 12.5},
        {"12,50", 12.5},
        {"1,234", 1234},
        {"1,234,567", 1234567},
        {"1,234.5", 1234.5},
        {"\u22127", -7},                                // −7
        {"-7", -7},
        {"5 000", 5000},
        {"5\u00A0000", 5000},
        {"  42  ", 42},
        {"+3", 3},
        {".5", 0.5},
        {"1e3", 1000},
        {"0", 0},
    };
    for (const Case &c : cases) {
        const auto value = parseUserNumber(c.text);
        // The fatal check ends the test before an empty optional would be dereferenced.
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*value, c.expected) << c.text;
    }
}

TEST(ParseUserNumber, GivesNoneForWhatItCannotRead) {
    // "1e999" is well formed but too large for a double, and gives no number instead of infinity.
    const char *cases[] = {
        "",   "   ", "abc", "5-", "1.2.3", "--5", "1e", "\u00A0", "12a", "Infinity", "NaN",
        "1e999",
        // A comma after the decimal point: the two conventions contradict, so no number.
        "1.234,5", "1\u066B234,5", "0.5,",
    };
    for (const char *text : cases) EXPECT_EQ(parseUserNumber(text), std::nullopt) << text;
    EXPECT_EQ(parseUserNumber(std::nullopt), std::nullopt);
    EXPECT_EQ(parseUserNumber(std::string("\xFF\xFE")), std::nullopt);  // not UTF-8
}

// With this fallback a caller can't tell unreadable or absent text from a typed zero.
TEST(ParseUserNumber, OrZero) {
    EXPECT_DOUBLE_EQ(userNumberOrZero("x"), 0);
    EXPECT_DOUBLE_EQ(userNumberOrZero(std::nullopt), 0);
    EXPECT_DOUBLE_EQ(userNumberOrZero("2,5"), 2.5);
}

}  // namespace

}  // namespace kelu
