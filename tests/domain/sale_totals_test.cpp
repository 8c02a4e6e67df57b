#include "domain/calc/money_exception.h"
#include "domain/pos/sale_totals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kelu {

namespace {

PosSettings settings(const char *currency = "ILS", const char *rounding = "0", bool inclusive = true) {
    PosSettings s;
    s.currency = currency;
    s.cashRounding = rounding;
    s.pricesIncludeTax = inclusive;
    return s;
}

TEST(DecimalText, SixDecimalsWithoutMinusZero) {
    struct Case {
        double x;
        const char *text;
    } cases[] = {
        {2.0000004, "2.000000"},
        {3, "3.000000"},
        {0.1, "0.100000"},
        {-0.0000001, "0.000000"},
        {-1.5, "-1.500000"},
        {0.0000005, "0.000000"},  // stored just below the half, so it goes down
        {0.0078125, "0.007813"},  // an exact binary tie goes away from zero
        {-0.0078125, "-0.007813"},
        {std::nan(""), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
        {1e22, "10000000000000000000000.000000"},
    };
    for (const auto &c : cases) EXPECT_EQ(decimal(c.x), c.text) << c.x;
}

TEST(SaleTotalsTest, EmptyCartGivesZerosInTheSettingsCurrency) {
    const SaleTotals jod = computeSaleTotals({}, settings("jod"), 10, 0, 5);
    EXPECT_EQ(jod.currency.code, "JOD");
    EXPECT_TRUE(jod.result.lines.empty());
    EXPECT_EQ(jod.result.grandTotal.toDecimalString(), "0.000");
    EXPECT_EQ(jod.rounding(), 0);
    EXPECT_EQ(jod.headerDiscountValue(), 0);
    const SaleTotals unknown = computeSaleTotals({}, settings("XYZ"), 0, 0, 0);
    EXPECT_EQ(unknown.currency.code, "ILS");
    EXPECT_EQ(SaleTotals::empty("usd").currency.code, "USD");
}

TEST(SaleTotalsTest, FloatingInputsCrossAsSixDecimalTexts) {
    const SaleTotals t = computeSaleTotals({{3, 0.1, 0, 0, 0}}, settings(), 0, 0, 0);
    EXPECT_EQ(t.gross.amount(), "0.30000000");
    EXPECT_EQ(t.result.grandTotal.amount(), "0.30000000");
    const SaleTotals nan = computeSaleTotals({{std::nan(""), 5, 0, 0, 0}, {1, 2.0000004, 0, 0, 0}}, settings(), 0, 0, 0);
    EXPECT_EQ(nan.gross.amount(), "2.00000000");
    const SaleTotals lower = computeSaleTotals({{1, 10, 0, 0, 0}}, settings("usd"), 0, 0, 0);
    EXPECT_EQ(lower.currency.code, "USD");
}

TEST(SaleTotalsTest, HeaderDiscountFromAmountOrPercentCappedAtBase) {
    struct Case {
        std::vector<TotalsLine> lines;
        double percent, amount, promo;
        const char *manual, *header, *grand;
    } cases[] = {
        // 10 % of 99.99 is 9.999, kept unrounded; the calculator is handed 10.00.
        {{{1, 99.99, 0, 0, 0}}, 10, 0, 0, "9.99900000", "9.99900000", "89.99"},
        {{{1, 120, 0, 0, 0}}, 0, 500, 0, "120.00000000", "120.00000000", "0.00"},
        {{{1, 120, 0, 0, 0}}, 0, 100, 30, "100.00000000", "120.00000000", "0.00"},
        // An amount above 0 wins over the percentage; a negative amount counts as none.
        {{{1, 100, 0, 0, 0}}, 50, 5, 0, "5.00000000", "5.00000000", "95.00"},
        {{{1, 100, 0, 0, 0}}, 10, -5, 0, "10.00000000", "10.00000000", "90.00"},
        // The base is the lines' value after their own and promotion discounts, never negative.
        {{{2, 50, 0, 30, 0}, {1, 10, 0, 8, 5}}, 0, 1000, 0, "70.00000000", "70.00000000", "0.00"},
        {{{1, 100, 0, 0, 10}}, 0, 0, 9, "0.00000000", "9.00000000", "81.00"},
        // All of a price in half cents off: nothing to pay, not -0.01.
        {{{1, 9.995, 0, 0, 0}}, 100, 0, 0, "9.99500000", "9.99500000", "0.00"},
    };
    for (const auto &c : cases) {
        const SaleTotals t = computeSaleTotals(c.lines, settings(), c.percent, c.amount, c.promo);
        EXPECT_EQ(t.manualDiscount.amount(), c.manual) << c.manual;
        EXPECT_EQ(t.headerDiscount.amount(), c.header) << c.header;
        EXPECT_EQ(t.result.grandTotal.toDecimalString(), c.grand) << c.grand;
    }
    const SaleTotals t = computeSaleTotals({{1, 99.99, 0, 0, 0}}, settings(), 10, 0, 0);
    EXPECT_DOUBLE_EQ(t.manualDiscountValue(), 10.00);
    EXPECT_DOUBLE_EQ(t.headerDiscountValue(), 10.00);
    EXPECT_DOUBLE_EQ(t.grandTotal(), 89.99);
}

// The header discount that is saved with a sale is the one the customer got: never below zero
// (a negative percentage is no surcharge) and zero when the lines could take none of it.
TEST(SaleTotalsTest, SavedHeaderDiscountIsTheAppliedOne) {
    const SaleTotals negative = computeSaleTotals({{1, 100, 0, 0, 0}}, settings(), -10, 0, 0);
    EXPECT_TRUE(negative.manualDiscount.isZero());
    EXPECT_TRUE(negative.headerDiscount.isZero());
    EXPECT_EQ(negative.result.grandTotal.toDecimalString(), "100.00");

    // A negative percentage does not eat into the promotions' invoice discount either.
    const SaleTotals withPromo = computeSaleTotals({{1, 100, 0, 0, 0}}, settings(), -10, 0, 5);
    EXPECT_TRUE(withPromo.manualDiscount.isZero());
    EXPECT_EQ(withPromo.headerDiscount.toDecimalString(), "5.00");
    EXPECT_EQ(withPromo.result.grandTotal.toDecimalString(), "95.00");

    // Lines of 0.004 each: weights of 0, so none of the discount reaches the sale.
    const SaleTotals unplaced = computeSaleTotals({{1, 0.004, 0, 0, 0}, {1, 0.004, 0, 0, 0}}, settings(), 0, 1, 0);
    EXPECT_EQ(unplaced.result.discountTotal.toDecimalString(), "0.00");
    EXPECT_TRUE(unplaced.headerDiscount.isZero());
    EXPECT_TRUE(unplaced.manualDiscount.isZero());
    EXPECT_EQ(unplaced.headerDiscountValue(), 0);

    // A request above the base is saved as the base, which is what was given.
    const SaleTotals capped = computeSaleTotals({{2, 10, 0, 0, 0}}, settings(), 150, 0, 0);
    EXPECT_EQ(capped.manualDiscount.toDecimalString(), "20.00");
    EXPECT_EQ(capped.result.discountTotal.toDecimalString(), "20.00");
}

TEST(SaleTotalsTest, TaxAndCashRoundingFromSettings) {
    const SaleTotals excl = computeSaleTotals({{1, 11.5, 15, 0, 0}}, settings("ILS", "0", false), 0, 0, 0);
    EXPECT_DOUBLE_EQ(excl.taxTotal(), 1.73);
    EXPECT_DOUBLE_EQ(excl.grandTotal(), 13.23);
    const SaleTotals rounded = computeSaleTotals({{1, 10.23, 0, 0, 0}}, settings("ILS", "0.05"), 0, 0, 0);
    EXPECT_DOUBLE_EQ(rounded.grandTotal(), 10.25);
    EXPECT_DOUBLE_EQ(rounded.rounding(), 0.02);
    EXPECT_DOUBLE_EQ(rounded.gross.toDouble(), 10.23);
    try {
        computeSaleTotals({{1, 1, 0, 0, 0}}, settings("ILS", "0,05"), 0, 0, 0);
        FAIL();
    } catch (const MoneyException &e) {
        EXPECT_EQ(e.message(), "Invalid amount: 0,05");
    }
}

}  // namespace

}  // namespace kelu
