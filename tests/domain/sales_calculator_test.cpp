/*
 * Checks the sale arithmetic from a single line's tax split up to the totals of a whole sale.
 * Amounts go in as decimal texts, are calculated as Money in a given currency and are compared as
 * texts, so no floating-point error can enter the expectations. SalesCalculator takes line and
 * promotion discounts off a line's value, spreads the header discount over what is left, splits
 * off or adds the tax, sums the lines and last rounds to the cash step. The recurring rule is that
 * rounded parts still add up exactly to their totals.
 */
#include "domain/calc/currency_registry.h"
#include "domain/calc/line_calculator.h"
#include "domain/calc/money_exception.h"
#include "domain/calc/sales_calculator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kelu {

namespace {

const Currency &ils() { return CurrencyRegistry::get("ILS"); }
const Currency &jod() { return CurrencyRegistry::get("JOD"); }

// The fixed "0" is the percentage discount, so this builder can only make lines discounted by an
// amount. The fields are filled by position, and since most are texts, a reordered SalesLine could
// still compile with values in the wrong place.
SalesLine line(const char *qty, const char *price, bool inclusive = true, const char *tax = "0",
               const char *lineDiscount = "0", const char *promo = "0") {
    return SalesLine{qty, price, inclusive, tax, "0", lineDiscount, promo};
}

// With tax included, the net is the amount times 100 / (100 + rate): 11.50 at 15 % gives 10.00 net
// and 1.50 tax. With tax excluded, the tax is added on top of the amount.
TEST(LineCalculatorTest, InclusiveAndExclusiveTax) {
    struct Case {
        const char *amount;
        const char *rate;
        bool inclusive;
        const char *net, *tax, *gross;
    } cases[] = {
        {"11.50", "15", true, "10.00", "1.50", "11.50"},
        {"11.50", "15", false, "11.50", "1.73", "13.23"},  // 1.725 rounded half-up
        {"0.01", "15", true, "0.01", "0.00", "0.01"},
        {"10", "0", true, "10.00", "0.00", "10.00"},
        {"10", "0", false, "10.00", "0.00", "10.00"},
        {"10.005", "0", true, "10.01", "0.00", "10.01"},
        {"100", "17", true, "85.47", "14.53", "100.00"},
    };
    for (const auto &c : cases) {
        const LineComputation r = LineCalculator::compute(Money::of(c.amount, ils()), c.rate, c.inclusive);
        EXPECT_EQ(r.net.toDecimalString(), c.net) << c.amount << " @" << c.rate << " incl " << c.inclusive;
        EXPECT_EQ(r.tax.toDecimalString(), c.tax) << c.amount;
        EXPECT_EQ(r.gross.toDecimalString(), c.gross) << c.amount;
        // Must hold exactly for the rounded values, or an invoice's net and tax would not add up
        // to its total.
        EXPECT_EQ(r.net.plus(r.tax), r.gross);
        // The net carries no hidden decimals beyond the currency's own; comparing the texts alone
        // would not show them.
        EXPECT_EQ(r.net, r.net.round());
    }
    try {
        // A rate of -100 makes the divisor 100 + rate zero, which has to end in an exception and
        // not in a result.
        LineCalculator::compute(Money::of("10", ils()), "-100", true);
        FAIL() << "expected a division by zero";
    } catch (const MoneyException &e) {
        EXPECT_EQ(e.message(), "Division by zero");
    }
}

// An empty header discount text means none and is not an unreadable amount.
TEST(SalesCalculatorTest, OneLineIncludingAndExcludingTax) {
    SalesResult incl = SalesCalculator::compute({line("1", "11.50", true, "15")}, ils(), "", "0");
    EXPECT_EQ(incl.subtotal.toDecimalString(), "10.00");
    EXPECT_EQ(incl.taxTotal.toDecimalString(), "1.50");
    EXPECT_EQ(incl.grandTotal.toDecimalString(), "11.50");
    SalesResult excl = SalesCalculator::compute({line("1", "11.50", false, "15")}, ils(), "", "0");
    EXPECT_EQ(excl.subtotal.toDecimalString(), "11.50");
    EXPECT_EQ(excl.taxTotal.toDecimalString(), "1.73");
    EXPECT_EQ(excl.grandTotal.toDecimalString(), "13.23");
}

// A third of 10.00 is cut to 3.33 per line, which places 9.99. The cent left over goes to the line
// with the largest remainder, and on a tie like this one to the first.
TEST(SalesCalculatorTest, HeaderDiscountSpreadsByLargestRemainder) {
    const std::vector<SalesLine> lines = {line("1", "10"), line("1", "10"), line("1", "10")};
    const SalesResult r = SalesCalculator::compute(lines, ils(), "10.00", "0");
    const char *shares[] = {"3.34", "3.33", "3.33"};
    const char *nets[] = {"6.66", "6.67", "6.67"};
    ASSERT_EQ(r.lines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.lines[i].headerDiscount.toDecimalString(), shares[i]);
        EXPECT_EQ(r.lines[i].discount.toDecimalString(), shares[i]);
        EXPECT_EQ(r.lines[i].net.toDecimalString(), nets[i]);
    }
    EXPECT_EQ(r.subtotal.toDecimalString(), "20.00");
    EXPECT_EQ(r.discountTotal.toDecimalString(), "10.00");
    EXPECT_EQ(r.grandTotal.toDecimalString(), "20.00");
}

TEST(SalesCalculatorTest, HeaderDiscountWeightsFollowTheLinesValueAfterTheirDiscounts) {
    // Values after line and promotion discounts: 30, 10 (20 - 10), 0 (5 - 8, not negative).
    const std::vector<SalesLine> lines = {line("3", "10"), line("2", "10", true, "0", "10"),
                                          line("1", "5", true, "0", "3", "5")};
    // The weights 30, 10 and 0 split the 4.00 into 3.00, 1.00 and nothing. The nets are then 27, 9
    // and 0, which make the subtotal of 36.00.
    const SalesResult r = SalesCalculator::compute(lines, ils(), "4", "0");
    EXPECT_EQ(r.lines[0].headerDiscount.toDecimalString(), "3.00");
    EXPECT_EQ(r.lines[1].headerDiscount.toDecimalString(), "1.00");
    EXPECT_EQ(r.lines[2].headerDiscount.toDecimalString(), "0.00");
    EXPECT_EQ(r.lines[2].net.toDecimalString(), "0.00");
    EXPECT_EQ(r.lines[2].discount.toDecimalString(), "8.00");  // the full discounts asked for
    EXPECT_EQ(r.lines[2].lineDiscount.toDecimalString(), "3.00");
    EXPECT_EQ(r.lines[2].promotionDiscount.toDecimalString(), "5.00");
    EXPECT_EQ(r.subtotal.toDecimalString(), "36.00");
}

TEST(SalesCalculatorTest, HeaderDiscountIsCutToTheLinesValueOrLost) {
    // The lines are worth 10 + 3, so only 13.00 of the 100 can be given, and that is what the
    // discount total reports.
    const SalesResult cut = SalesCalculator::compute({line("2", "5"), line("1", "3")}, ils(), "100", "0");
    EXPECT_EQ(cut.subtotal.toDecimalString(), "0.00");
    EXPECT_EQ(cut.grandTotal.toDecimalString(), "0.00");
    EXPECT_EQ(cut.discountTotal.toDecimalString(), "13.00");

    // Every line below one hundredth: weights of 0, nothing is allocated.
    const SalesResult lost = SalesCalculator::compute({line("1", "0.004"), line("1", "0.004")}, ils(), "0.01", "0");
    EXPECT_EQ(lost.lines[0].headerDiscount.toDecimalString(), "0.00");
    EXPECT_EQ(lost.lines[1].headerDiscount.toDecimalString(), "0.00");
    EXPECT_EQ(lost.discountTotal.toDecimalString(), "0.00");

    // A negative header discount allocates nothing.
    const SalesResult negative = SalesCalculator::compute({line("1", "10")}, ils(), "-5", "0");
    EXPECT_EQ(negative.grandTotal.toDecimalString(), "10.00");
}

// A header discount as large as lines priced in fractions of a cent is spread rounded up to the
// cent; no line and no total goes below zero for it.
TEST(SalesCalculatorTest, FullHeaderDiscountOnFractionalPricesLeavesNothingNegative) {
    // In the last case 10.005 is spread as 10.01 over three equal weights: 3.34, 3.34 and 3.33.
    // Two lines would fall to -0.005 and are held at zero, while the third keeps 0.005, which
    // rounds to the 0.01 expected.
    struct Case {
        std::vector<SalesLine> lines;
        const char *header;
        const char *grand;
    } cases[] = {
        {{line("1", "9.995")}, "9.995", "0.00"},
        {{line("1", "0.005")}, "0.005", "0.00"},
        {{line("1", "9.995", false, "15")}, "9.995", "0.00"},
        {{line("1", "3.335"), line("1", "3.335"), line("1", "3.335")}, "10.005", "0.01"},
    };
    for (const auto &c : cases) {
        const SalesResult r = SalesCalculator::compute(c.lines, ils(), c.header, "0");
        EXPECT_EQ(r.grandTotal.toDecimalString(), c.grand) << c.lines[0].unitPrice << " x" << c.lines.size();
        // The total alone could hide a negative line balanced by a positive one, so the lines are
        // checked one by one.
        for (const SalesLineResult &l : r.lines) {
            EXPECT_FALSE(l.net.isNegative()) << c.lines[0].unitPrice;
            EXPECT_FALSE(l.tax.isNegative()) << c.lines[0].unitPrice;
        }
    }
}

TEST(SalesCalculatorTest, LinePercentDiscountAppliesOnlyWithoutAnAmount) {
    // The empty text stands for no amount, so the 25 % applies: 20.00 less 5.00. Once an amount of
    // 1 is set, it replaces the percentage and is not added to it, giving 19.00.
    SalesLine pct{"2", "10", true, "0", "25", "", "0"};
    EXPECT_EQ(SalesCalculator::compute({pct}, ils(), "", "0").grandTotal.toDecimalString(), "15.00");
    pct.lineDiscount = "1";
    EXPECT_EQ(SalesCalculator::compute({pct}, ils(), "", "0").grandTotal.toDecimalString(), "19.00");
}

TEST(SalesCalculatorTest, CashRounding) {
    struct Case {
        const char *price;
        const char *step;
        const char *grand;
        const char *rounding;
    } cases[] = {
        {"10.23", "0.05", "10.25", "0.02"}, {"10.22", "0.05", "10.20", "-0.02"}, {"10.23", "0", "10.23", "0.00"},
        {"10.23", "0.00", "10.23", "0.00"}, {"10.23", "", "10.23", "0.00"},      {"10.23", "1", "10.00", "-0.23"},
        {"10.50", "1", "11.00", "0.50"},
    };
    for (const auto &c : cases) {
        const SalesResult r = SalesCalculator::compute({line("1", c.price)}, ils(), "", c.step);
        EXPECT_EQ(r.grandTotal.toDecimalString(), c.grand) << c.price << " step " << c.step;
        EXPECT_EQ(r.rounding.toDecimalString(), c.rounding) << c.price << " step " << c.step;
    }
    try {
        // Unlike an empty step, one that cannot be read is an error and does not silently switch
        // rounding off.
        SalesCalculator::compute({line("1", "1")}, ils(), "", "abc");
        FAIL() << "expected an invalid step";
    } catch (const MoneyException &e) {
        EXPECT_EQ(e.message(), "Invalid amount: abc");
    }
}

TEST(SalesCalculatorTest, ThreeDecimalCurrencyKeepsHundredthWeights) {
    // Values 1.005 and 2.000 JOD: weights 100 and 200 (hundredths, 1.005 truncated), shares
    // at 3 decimals: 0.3333 and 0.6666 leave one thousandth for the larger remainder.
    const SalesResult r = SalesCalculator::compute({line("1", "1.005"), line("1", "2")}, jod(), "1", "0");
    EXPECT_EQ(r.lines[0].headerDiscount.toDecimalString(), "0.333");
    EXPECT_EQ(r.lines[1].headerDiscount.toDecimalString(), "0.667");
    EXPECT_EQ(r.lines[0].net.toDecimalString(), "0.672");
    EXPECT_EQ(r.subtotal.toDecimalString(), "2.005");
    EXPECT_EQ(r.grandTotal.toDecimalString(), "2.005");
}

// Quantities of 1.5, prices with odd decimals, added tax, a header discount and a cash step make
// rounding happen at many points. Both sums must still meet the grand total without a cent of
// drift.
TEST(SalesCalculatorTest, GrandTotalIsTheSumOfLineGrossesPlusRounding) {
    std::vector<SalesLine> lines;
    const char *prices[] = {"1.99", "0.333", "12.345", "7.07", "100.01"};
    for (const char *p : prices) lines.push_back(line("1.5", p, false, "17"));
    const SalesResult r = SalesCalculator::compute(lines, ils(), "3.33", "0.05");
    Money sum = Money::zero(ils());
    for (const auto &l : r.lines) sum = sum.plus(l.gross);
    EXPECT_EQ(sum.plus(r.rounding), r.grandTotal);
    EXPECT_EQ(r.subtotal.plus(r.taxTotal).plus(r.rounding), r.grandTotal);
}

TEST(SalesCalculatorTest, ResultsReadByKeyAndAsJson) {
    const SalesResult r = SalesCalculator::compute({line("1", "11.50", true, "15")}, ils(), "", "0");
    EXPECT_EQ(r.amountOf("grand_total").toDecimalString(), "11.50");
    // The key lookup gives a variant of pointers, because a key may name an amount or the list of
    // lines. Asking for the wrong alternative throws std::bad_variant_access.
    EXPECT_EQ(std::get<const Money *>(r["tax_total"])->toDecimalString(), "1.50");
    EXPECT_EQ(std::get<const std::vector<SalesLineResult> *>(r["lines"])->size(), 1u);
    EXPECT_EQ(r.lines[0]["net"].toDecimalString(), "10.00");
    // Compares the whole text, so the key order counts too. It is not alphabetical, as a plain
    // nlohmann::json object would write it, so toJson has to keep the order of insertion. Amounts
    // are written as texts, which preserves their trailing zeros.
    EXPECT_EQ(r.toJson().dump(),
              R"({"lines":[{"net":"10.00","tax":"1.50","gross":"11.50","discount":"0.00","line_discount":"0.00",)"
              R"("promotion_discount":"0.00","header_discount":"0.00"}],"subtotal":"10.00","discount_total":"0.00",)"
              R"("tax_total":"1.50","rounding":"0.00","grand_total":"11.50"})");
    try {
        r["total"];
        FAIL();
    } catch (const ResultKeyError &e) {
        EXPECT_EQ(e.name(), "key");
        EXPECT_EQ(e.message(), "Unknown result key");
        EXPECT_EQ(e.invalidValue(), "total");
    }
    try {
        r.lines[0]["vat"];
        FAIL();
    } catch (const ResultKeyError &e) {
        EXPECT_EQ(e.message(), "Unknown line result key");
        EXPECT_EQ(e.invalidValue(), "vat");
        // The full text joins the argument name, the message and the rejected key in quotes.
        EXPECT_STREQ(e.what(), "Invalid argument (key): Unknown line result key: \"vat\"");
    }
}

// A decimal comma is refused, not read as 12 or 125, and the message repeats the text so that the
// bad input can be found.
TEST(SalesCalculatorTest, UnreadableLineTextsFail) {
    try {
        SalesCalculator::compute({line("1", "12,5")}, ils(), "", "0");
        FAIL();
    } catch (const MoneyException &e) {
        EXPECT_EQ(e.message(), "Invalid amount: 12,5");
    }
}

}  // namespace

}  // namespace kelu
