/*
 * Fixes the arithmetic of a restaurant bill with a table of worked cases, then the inputs it
 * refuses and the rounding helper. Each case pairs an input with the expected totals and, for each
 * line still on the bill, its part of the grand total and of the discounts. One test runs
 * calculateBill over the whole table. The numbers show the order of steps: item discounts,
 * subtotal, bill discount, service charge, tax, cash rounding, and last the split of the total
 * over the lines.
 */
#include "restaurant/domain/rst_bill_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace kelu {

namespace {

BillLineInput line(std::string uuid, double price, double qty, double taxRate = 0) {
    BillLineInput l;
    l.uuid = std::move(uuid);
    l.unitPrice = price;
    l.qty = qty;
    l.taxRate = taxRate;
    return l;
}

// The share is the line's part of the grand total, with charge, fee and tax in it. The discount is
// the line's own plus its part of the bill discount: B in the worked bill has 0.55 + 0.50 = 1.05.
struct LineExpect {
    std::string uuid;
    double share;
    double discount;
};

// The rows below fill this by position, so a change in the order of the seven amounts would
// silently shift the expected values.
struct Case {
    const char *name;
    BillInput input;
    double subtotal, billDiscount, serviceCharge, taxTotal, grandTotal, deliveryFee, discountTotal;
    std::vector<LineExpect> lines;
};

std::vector<Case> cases() {
    std::vector<Case> list;
    {
        // Item discount, a cancelled line, bill discount spread with the last line taking the
        // rest, taxable service charge at the default rate, cash step.
        BillInput in;
        in.lines.push_back(line("A", 10.00, 3, 15));
        BillLineInput b = line("B", 5.50, 1, 15);
        b.discountType = "PERCENT";
        b.discountValue = 10;
        in.lines.push_back(b);
        BillLineInput c = line("C", 99, 1, 15);
        c.cancelled = true;
        in.lines.push_back(c);
        in.discountType = "PERCENT";
        in.discountValue = 10;
        in.serviceChargeMode = "PERCENT";
        in.serviceChargeValue = 10;
        in.taxRate = 15;
        in.cashRounding = "0.05";
        // Subtotal 30.00 + 4.95 = 34.95; 10% off is 3.50, split 3.00 and 0.50. The charge is 10%
        // of 31.45, so 3.15. Tax is rounded per part: 4.05 + 0.67 + 0.47 = 5.19. The sum 39.79
        // goes to the 0.05 step, 39.80. Shares follow the line amounts before the bill discount: A
        // gets 39.80 × 30 / 34.95 = 34.16 and B the rest.
        list.push_back({"worked bill", in, 34.95, 3.50, 3.15, 5.19, 39.80, 0, 4.05, {{"A", 34.16, 3.00}, {"B", 5.64, 1.05}}});
    }
    {
        BillInput in;
        for (const char *u : {"A", "B", "C"}) in.lines.push_back(line(u, 10, 1));
        in.discountType = "FIXED";
        in.discountValue = 10;
        // 10 / 3 rounds to 3.33 twice and leaves 3.34 for C; 20 / 3 rounds to 6.67 twice and
        // leaves 6.66. The parts thus add up to the exact amounts.
        list.push_back({"fixed discount over three lines", in, 30, 10, 0, 0, 20, 0, 10,
                        {{"A", 6.67, 3.33}, {"B", 6.67, 3.33}, {"C", 6.66, 3.34}}});
    }
    {
        BillInput in;
        in.lines.push_back(line("A", 11.50, 1, 15));
        in.taxInclusive = true;
        in.taxRate = 15;
        in.serviceChargeMode = "FIXED";
        in.serviceChargeValue = 5;
        // The tax is taken out of the prices, not added: 11.50 holds 1.50 and the charge of 5
        // holds 0.65, so the total stays 16.50.
        list.push_back({"tax inclusive with a fixed charge", in, 11.50, 0, 5, 2.15, 16.50, 0, 0, {{"A", 16.50, 0}}});
    }
    {
        BillInput in;
        in.serviceChargeMode = "FIXED";
        in.serviceChargeValue = 5;
        in.deliveryFee = 4;
        in.taxRate = 15;
        // The fee takes the bill's rate when it has none of its own: 15% of 4 is 0.60.
        list.push_back({"no lines: no charge on a zero base, delivery fee taxed", in, 0, 0, 0, 0.60, 4.60, 4, 0, {}});
    }
    {
        BillInput in;
        BillLineInput a = line("A", 20, 1);
        a.takeaway = true;
        in.lines.push_back(a);
        in.discountType = "FIXED";
        in.discountValue = 50;
        list.push_back({"bill discount cut to the subtotal", in, 20, 20, 0, 0, 0, 0, 20, {{"A", 0, 20}}});
    }
    {
        BillInput in;
        BillLineInput a = line("A", 0.1, 3);
        a.optionsTotal = 0.2;
        in.lines.push_back(a);
        // Options count per unit: (0.10 + 0.20) × 3 = 0.90.
        list.push_back({"price and options summed exactly", in, 0.90, 0, 0, 0, 0.90, 0, 0, {{"A", 0.90, 0}}});
    }
    // A step of zero or one that is not a number turns cash rounding off instead of failing: 3.33
    // + 0.57 stays 3.90.
    for (const char *step : {"0", "", "abc"}) {
        BillInput in;
        in.lines.push_back(line("A", 3.33, 1, 17));
        in.taxRate = 17;
        in.cashRounding = step;
        list.push_back({"no cash step", in, 3.33, 0, 0, 0.57, 3.90, 0, 0, {{"A", 3.90, 0}}});
    }
    {
        BillInput in;
        BillLineInput a = line("A", 10, 1);
        a.discountType = "PERCENT";
        a.discountValue = 150;
        in.lines.push_back(a);
        in.lines.push_back(line("B", 10, 1));
        in.discountType = "FIXED";
        in.discountValue = 2;
        // 150% takes off only the 10 that A costs, so A adds nothing to the subtotal and B bears
        // the whole bill discount of 2.
        list.push_back({"item discount cut to the gross", in, 10, 2, 0, 0, 8, 0, 12, {{"A", 0, 10}, {"B", 8, 2}}});
    }
    {
        // Takeaway lines stay out of the service base but share the discount and the total.
        BillInput in;
        BillLineInput a = line("A", 40, 1);
        a.takeaway = true;
        in.lines.push_back(a);
        in.lines.push_back(line("B", 60, 1));
        in.serviceChargeMode = "PERCENT";
        in.serviceChargeValue = 10;
        in.serviceChargeTaxable = false;
        in.taxRate = 15;
        // The charge is 10% of B's 60 alone, yet the total of 106 is split 40 to 60 over both
        // lines.
        list.push_back({"takeaway out of the service base", in, 100, 0, 6, 0, 106, 0, 0, {{"A", 42.40, 0}, {"B", 63.60, 0}}});
    }
    {
        // Only takeaway lines: a fixed charge has no base to sit on.
        BillInput in;
        BillLineInput a = line("A", 12, 1);
        a.takeaway = true;
        in.lines.push_back(a);
        in.serviceChargeMode = "FIXED";
        in.serviceChargeValue = 5;
        list.push_back({"fixed charge on a zero service base", in, 12, 0, 0, 0, 12, 0, 0, {{"A", 12, 0}}});
    }
    {
        // A zero line after the last positive one: the positive line still takes the remainder.
        BillInput in;
        in.lines.push_back(line("A", 1, 1));
        in.lines.push_back(line("B", 1, 1));
        in.lines.push_back(line("C", 0, 1));
        in.discountType = "FIXED";
        in.discountValue = 0.01;
        // A's half of 0.01 rounds up to 0.01, which leaves 0 for B. The total goes the same way:
        // 0.995 becomes 1.00 and B gets 0.99. Giving the remainder to C would put an amount on a
        // line that costs nothing.
        list.push_back({"last positive line takes the remainder", in, 2, 0.01, 0, 0, 1.99, 0, 0.01,
                        {{"A", 1.00, 0.01}, {"B", 0.99, 0}, {"C", 0, 0}}});
    }
    {
        // Service and delivery at their own rates; negative clamps count as 0.
        BillInput in;
        in.lines.push_back(line("A", 100, 1, -5));
        in.serviceChargeMode = "PERCENT";
        in.serviceChargeValue = 10;
        in.serviceTaxRate = 0;
        in.deliveryFee = 10;
        in.deliveryTaxRate = 5;
        in.taxRate = 17;
        // Only the fee is taxed, 5% of 10 = 0.50: the charge's own rate of 0 wins over the bill's
        // 17, and the line's -5 counts as 0.
        list.push_back({"own rates of charge and fee", in, 100, 0, 10, 0.5, 120.5, 10, 0, {{"A", 120.5, 0}}});
    }
    return list;
}

} // namespace

TEST(RstBillCalculator, CaseTable) {
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        const BillTotals t = calculateBill(c.input);
        EXPECT_DOUBLE_EQ(t.subtotal, c.subtotal);
        EXPECT_DOUBLE_EQ(t.billDiscount, c.billDiscount);
        EXPECT_DOUBLE_EQ(t.serviceCharge, c.serviceCharge);
        EXPECT_DOUBLE_EQ(t.taxTotal, c.taxTotal);
        EXPECT_DOUBLE_EQ(t.grandTotal, c.grandTotal);
        EXPECT_DOUBLE_EQ(t.deliveryFee, c.deliveryFee);
        EXPECT_DOUBLE_EQ(t.discountTotal(), c.discountTotal);
        // Stops the case on a wrong count, since the loop indexes both lists. Cancelled lines have
        // no entry, so the worked bill gives two for three inputs.
        ASSERT_EQ(t.lines.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(t.lines[i].uuid, c.lines[i].uuid);
            EXPECT_DOUBLE_EQ(t.lines[i].share, c.lines[i].share) << c.lines[i].uuid;
            EXPECT_DOUBLE_EQ(t.lines[i].discount, c.lines[i].discount) << c.lines[i].uuid;
        }
    }
}

TEST(RstBillCalculator, RefusesWhatItCannotCompute) {
    // This bill has no lines, so the number of minor units alone is enough to be refused.
    BillInput tooFine;
    tooFine.minorUnits = 9;
    EXPECT_THROW(calculateBill(tooFine), std::invalid_argument);
    BillInput huge;
    huge.lines.push_back(line("A", 1e22, 1));
    EXPECT_THROW(calculateBill(huge), std::invalid_argument);
    BillInput notANumber;
    // NaN has to be caught on its own account, because every ordered comparison with it is false
    // and a plain upper limit would let it through.
    notANumber.lines.push_back(line("A", std::nan(""), 1));
    EXPECT_THROW(calculateBill(notANumber), std::invalid_argument);
}

TEST(RstBillCalculator, CentsRoundsTheFloatingPointValue) {
    EXPECT_DOUBLE_EQ(cents(1.005), 1.0); // 100.49999999999999 in floating point
    // Here the product with 100 rounds to exactly 4999.5, so it goes up, unlike 1.005 above.
    EXPECT_DOUBLE_EQ(cents(49.995), 50.0);
    EXPECT_DOUBLE_EQ(cents(-0.125), -0.13); // halves away from zero
    EXPECT_DOUBLE_EQ(cents(0.004), 0.0);
}

}  // namespace kelu
