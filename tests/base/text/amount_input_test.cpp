/*
 * Runs readAmountInput over a table of typed texts, each with the count of decimals allowed, and
 * compares both the error and the value, so a refused text must also come back without a value. It
 * then calls fitsDecimals directly on doubles whose binary form is not exact.
 */
#include "base/text/amount_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelu {

namespace {

TEST(AmountInput, Cases) {
    struct Case {
        const char *text;
        int decimals;
        AmountInputError error;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12.5", 2, AmountInputError::none, 12.5},
        {" 12.35 ", 2, AmountInputError::none, 12.35},
        {"\u0661\u0662\u066B\u0665", 2, AmountInputError::none, 12.5},  // Arabic-Indic digits and separator
        {"12.345", 2, AmountInputError::tooManyDecimals, std::nullopt},
        {"12.345", 3, AmountInputError::none, 12.345},
        {"5.5", 0, AmountInputError::tooManyDecimals, std::nullopt},
        {"", 2, AmountInputError::missing, std::nullopt},
        {".", 2, AmountInputError::missing, std::nullopt},
        {"1.2.3", 2, AmountInputError::missing, std::nullopt},
        {"abc", 2, AmountInputError::missing, std::nullopt},
        {"0", 2, AmountInputError::notPositive, std::nullopt},
        {"-5", 2, AmountInputError::notPositive, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const AmountInput read = readAmountInput(c.text, c.decimals);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.value, c.value);
    }
    // 0.1 + 0.2 is 0.30000000000000004 as a double and must still fit one decimal, yet near 1e9 a
    // real third decimal must not pass as rounding noise.
    EXPECT_TRUE(fitsDecimals(0.1 + 0.2, 1));
    EXPECT_TRUE(fitsDecimals(1e9 + 0.01, 2));
    EXPECT_FALSE(fitsDecimals(1e9 + 0.001, 2));
}

}  // namespace

}  // namespace kelu
