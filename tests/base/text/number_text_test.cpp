// Number texts sent to the server.
#include "base/text/number_text.h"

#include "base/json/json_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>

namespace kelu {

namespace {

TEST(ApiNumber, CaseList) {
    struct Case {
        double value;
        int decimals;
        const char *expected;
    };
    // The count of decimals is an upper bound: 2.5 with 4 stays "2.5". A value that rounds to zero
    // loses its sign, so -0.00001 with 4 gives "0", and 1e21 is written out digit by digit instead
    // of with an exponent.
    const Case cases[] = {
        {2.5, 4, "2.5"},
        {2.0, 4, "2"},
        {100, 0, "100"},
        {1.23456789, 4, "1.2346"},
        {-0.00001, 4, "0"},
        {0, 4, "0"},
        {-0.0, 2, "0"},
        {-1.5, 4, "-1.5"},
        {1e21, 2, "1000000000000000000000"},
        {-1e21, 2, "-1000000000000000000000"},
        {1.5e300, 0,
         "15000000000000000787571403828066303730567028716622387323737811732677036869833622"
         "93679557062620671796065556665749325817265413784853040645863467188277180060474272"
         "58080138986370560674535069218213508905342985245619991762167855845146132011197911"
         "4170213741868888183230085264257173504208294580298189100810240"},
        {123456789.125, 2, "123456789.13"},
        {12.3, 0, "12"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(apiNumber(c.value, c.decimals), c.expected) << c.value << " / " << c.decimals;
    }
}

TEST(ApiNumber, ExactTiesRoundAwayFromZero) {
    // Every value here is exact in binary, so each is a true tie.
    struct Case {
        double value;
        int decimals;
        const char *expected;
    };
    // 1.0625 lies exactly between 1.062 and 1.063 and goes to 1.063, its negative to -1.063, so
    // the rounding is symmetric and not simply upward. The last two rows are decided by the
    // double's exact value, not by its shortest text.
    const Case cases[] = {
        {0.5, 0, "1"},        {-0.5, 0, "-1"},     {2.5, 0, "3"},       {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},   {-0.125, 2, "-0.13"}, {1.0625, 3, "1.063"}, {-1.0625, 3, "-1.063"},
        {0.00005, 4, "0.0001"},  // not exact: 0.0000500000000000000024 rounds up
        {2.00005, 4, "2"},       // not exact: 2.00004999999999988347 rounds down
    };
    for (const Case &c : cases) {
        EXPECT_EQ(apiNumber(c.value, c.decimals), c.expected) << c.value << " / " << c.decimals;
    }
}

// The second call goes through a wrapper, which must let the exception pass to its caller.
TEST(ApiNumber, RefusesWhatIsNoNumber) {
    EXPECT_THROW(apiNumber(std::nan(""), 2), std::invalid_argument);
    EXPECT_THROW(apiAmount(INFINITY), std::invalid_argument);
}

// The wrappers differ in how many decimals they keep: apiAmount four, apiQty six, and inputNumber
// the count it is given or else six, as 0.1234567 in the next test shows.
TEST(ApiNumber, Wrappers) {
    EXPECT_EQ(apiAmount(1.23456), "1.2346");
    EXPECT_EQ(apiAmount(0.00005), "0.0001");
    EXPECT_EQ(apiQty(1.2345675), "1.234568");  // 1.23456750000000004 lies above the tie
    EXPECT_EQ(apiQty(0.1234564), "0.123456");
    EXPECT_EQ(inputNumber(3.14159), "3.14159");
    EXPECT_EQ(inputNumber(3.14159, 2), "3.14");
    EXPECT_EQ(inputNumber(10.0), "10");
}


// The numbers a form shows: a stored number put into a field, a stored number text shown with
// its zeros trimmed, and the shortest text that always keeps a fraction.
TEST(FormNumberTexts, CaseList) {
    struct Shown {
        double value;
        const char *field;     // inputNumber
        const char *shortest;  // shortestDoubleText
    };
    // Each number goes through both functions. They part where six decimals are too few:
    // -0.0000001 becomes "0" in the field but stays "-1e-7" in the shortest text.
    const Shown numbers[] = {
        {2.5, "2.5", "2.5"},
        {3.0, "3", "3.0"},
        {0.1234567, "0.123457", "0.1234567"},
        {150, "150", "150.0"},
        {0, "0", "0.0"},
        {-0.0000001, "0", "-1e-7"},
        {-12.75, "-12.75", "-12.75"},
    };
    for (const Shown &c : numbers) {
        EXPECT_EQ(inputNumber(c.value), c.field) << c.value;
        EXPECT_EQ(shortestDoubleText(c.value), c.shortest) << c.value;
    }

    struct Trimmed {
        std::optional<std::string_view> text;
        const char *expected;
    };
    // Text that is no number keeps its characters and loses only the outer spaces; "12,5" counts
    // as such, so the comma is not read as a decimal separator here.
    const Trimmed texts[] = {
        {std::nullopt, ""},
        {"", ""},
        {"   ", ""},
        {"500.0000", "500"},
        {" 12.50 ", "12.5"},
        {"10.0", "10"},
        {"0.000", "0"},
        {"-3.250", "-3.25"},
        {"abc", "abc"},
        {" 12,5 ", "12,5"},
        {"1e3", "1000"},
    };
    for (const Trimmed &c : texts) {
        // The first row holds no text, so the message must test the optional before it reads it.
        EXPECT_EQ(trimZeros(c.text), c.expected) << (c.text ? std::string(*c.text) : std::string("none"));
    }
}

}  // namespace

}  // namespace kelu
