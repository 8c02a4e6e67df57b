/*
 * Pins how optional amounts become grouped text, how they are rounded, when one counts as zero and
 * how the currency symbol is added. The symbol is static state shared by the whole process, so the
 * test that changes it puts the old one back.
 */
#include "base/money/money_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace kelu {

namespace {

TEST(MoneyFormatTest, AmountsAndQuantities) {
    struct Case {
        std::optional<double> value;
        const char *amount, *qty, *integer;
    } cases[] = {
        {1234.5, "1,234.50", "1,234.50", "1,235"},
        {3, "3.00", "3", "3"},
        {2.5, "2.50", "2.50", "3"},
        {1234.75, "1,234.75", "1,234.75", "1,235"},
        {2.004, "2.00", "2", "2"},
        {0.999, "1.00", "1", "1"},
        {12345.6, "12,345.60", "12,345.60", "12,346"},
        {1.005, "1.00", "1", "1"},  // 1.005 is stored just below the half
        {-1234567.891, "-1,234,567.89", "-1,234,567.89", "-1,234,568"},
        {-0.001, "0.00", "0", "0"},  // never "-0.00"
        {std::nullopt, "0.00", "0", "0"},
        {100, "100.00", "100", "100"},
        {999999.999, "1,000,000.00", "1,000,000", "1,000,000"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MoneyFormat::amount(c.value), c.amount) << c.value.value_or(-99);
        EXPECT_EQ(MoneyFormat::qty(c.value), c.qty) << c.value.value_or(-99);
        EXPECT_EQ(MoneyFormat::integer(c.value), c.integer) << c.value.value_or(-99);
    }
    EXPECT_DOUBLE_EQ(MoneyFormat::round(1.005), 1.00);
    EXPECT_DOUBLE_EQ(MoneyFormat::round(2.345), 2.35);
    EXPECT_DOUBLE_EQ(MoneyFormat::round(-2.5), -2.5);
    // -0.125 is stored exactly, so this shows that a half goes away from zero.
    EXPECT_DOUBLE_EQ(MoneyFormat::round(-0.125), -0.13);
    // NaN is not treated like a missing value, which prints as "0".
    EXPECT_EQ(MoneyFormat::qty(std::nan("")), "NaN");
}

// The limit is half of the second decimal, on either side of zero, and 0.005 itself is outside it.
TEST(MoneyFormatTest, IsZero) {
    EXPECT_TRUE(MoneyFormat::isZero(0.0049));
    EXPECT_FALSE(MoneyFormat::isZero(0.005));
    EXPECT_TRUE(MoneyFormat::isZero(-0.0049));
    EXPECT_TRUE(MoneyFormat::isZero(std::nullopt));
}

TEST(MoneyFormatTest, CurrencySymbolIsKeptWhenANewOneIsBlank) {
    const std::string before = MoneyFormat::currencySymbol;
    // The spaces around the symbol are trimmed; format() puts its own single space before it.
    MoneyFormat::setCurrencySymbol(" \u20AA ");
    EXPECT_EQ(MoneyFormat::format(5), "5.00 \u20AA");
    MoneyFormat::setCurrencySymbol("   ");
    EXPECT_EQ(MoneyFormat::format(5), "5.00 \u20AA");
    MoneyFormat::setCurrencySymbol("JD");
    EXPECT_EQ(MoneyFormat::format(1234.5), "1,234.50 JD");
    MoneyFormat::currencySymbol = before;
}

}  // namespace

}  // namespace kelu
