/*
 * Checks three cash-count helpers: sorting a counted-minus-expected difference, reading a typed
 * amount and writing elapsed time. Each test walks a table of inputs and expected results, and
 * SCOPED_TRACE names the row that fails.
 */
#include "domain/pos/cash_reckoning.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelu {

namespace {

// Half a cent either way still counts as matched: 100.005 gives a difference near 0.005 and
// matches, 100.0051 gives about 0.0051 and is a surplus.
TEST(CashReckoning, OverShortAgainstAnExpectedHundred) {
    const double expected = 100.0;
    const std::vector<std::pair<double, OverShort>> cases = {
        {99.99, OverShort::shortage}, {100.01, OverShort::surplus}, {100.0, OverShort::matched},
        {100.005, OverShort::matched}, {99.995, OverShort::matched}, {100.0051, OverShort::surplus},
        {99.9949, OverShort::shortage}, {99.995 + 0.0, OverShort::matched}, {0.0, OverShort::shortage}, {1000.0, OverShort::surplus},
    };
    for (const auto &[counted, kind] : cases) {
        SCOPED_TRACE(counted);
        EXPECT_EQ(classifyOverShort(counted - expected), kind);
    }
}

// No value and zero are different answers: blank or malformed text yields nullopt, "0" yields 0.0.
// A comma works as the decimal point, and "-0" passes whichever sign comes back because -0.0 ==
// 0.0.
TEST(CashReckoning, TypedAmountsReadOrRefused) {
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"12.5", 12.5},
        {" 7 ", 7.0},
        {"0", 0.0},
        {"\xD9\xA1\xD9\xA2\xD9\xAB\xD9\xA5", 12.5},  // ١٢٫٥
        {"\xD9\xA0", 0.0},                          // ٠
        {"12,5", 12.5},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-3", std::nullopt},
        {"\xE2\x88\x92" "3", std::nullopt},  // −3
        {"-0", 0.0},
    };
    for (const auto &[text, amount] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readCashAmount(text), amount);
    }
}

// Seconds are cut off, hours run past 24 and negative time reads as zero: 3*3600 + 7*60 + 59 =
// 11279 seconds gives "3:07".
TEST(CashReckoning, ElapsedTime) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "0:00"}, {59, "0:00"}, {5 * 60, "0:05"}, {3 * 3600 + 7 * 60 + 59, "3:07"},
        {26 * 3600 + 3 * 60, "26:03"}, {27 * 3600 + 45 * 60, "27:45"}, {-3600, "0:00"},
    };
    for (const auto &[seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(shiftElapsedText(seconds), text);
    }
}

}  // namespace

}  // namespace kelu
