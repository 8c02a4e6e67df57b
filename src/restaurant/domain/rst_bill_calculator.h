// The bill calculator: the lines of one restaurant bill and its pricing choices in, the bill's
// totals out (item discounts, the bill discount spread over the lines, service charge, delivery
// fee, tax inside or on top of the prices, the cash-rounded grand total and each line's share of
// it). Pure and exact: every intermediate amount is a decimal with eight fractional digits,
// rounded half away from zero to the currency's minor units. No Qt.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelu {

struct BillLineInput {
    std::string uuid;
    double unitPrice = 0;
    double optionsTotal = 0;
    double qty = 0;
    bool takeaway = false; // takeaway lines carry no service charge
    std::string discountType = "NONE"; // "PERCENT", "FIXED", anything else: none
    double discountValue = 0;
    bool cancelled = false; // left out of the bill entirely
    double taxRate = 0;     // percent
};

struct BillInput {
    std::vector<BillLineInput> lines;
    std::string discountType = "NONE";
    double discountValue = 0;
    std::string serviceChargeMode = "NONE";
    double serviceChargeValue = 0;
    bool serviceChargeTaxable = true;
    std::optional<double> serviceTaxRate; // none: the default rate
    double deliveryFee = 0;
    std::optional<double> deliveryTaxRate; // none: the default rate
    double taxRate = 0;
    bool taxInclusive = false;
    std::string cashRounding = "0"; // a step such as "0.05"; "0", empty or unreadable: none
    int minorUnits = 2;            // at most 8
};

struct BillLineTotal {
    std::string uuid;
    double itemDiscount = 0;
    double share = 0;    // the line's part of the grand total; 0 for a line not positive
    double discount = 0; // item discount plus the line's part of the bill discount
};

struct BillTotals {
    std::vector<BillLineTotal> lines; // one per line not cancelled
    double subtotal = 0;
    double billDiscount = 0;
    double serviceCharge = 0;
    double taxTotal = 0;
    double grandTotal = 0;
    double deliveryFee = 0;
    double discountTotal() const;
};

// Throws std::invalid_argument for an amount that cannot be written with eight decimals (not
// finite, or 10^21 or more) and for more than 8 minor units.
BillTotals calculateBill(const BillInput &input);

// x × 100 rounded to the nearest whole number, halves away from zero, ÷ 100, in floating point.
double cents(double x);

}  // namespace kelu
