// Sale totals: the bridge from the cart's floating-point lines to the exact sales calculator.
#pragma once

#include "domain/calc/currency.h"
#include "domain/calc/money.h"
#include "domain/calc/sales_result.h"
#include "domain/pos/pos_settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelu {

// One cart line as the sale screen holds it.
struct TotalsLine {
    double qty = 0;
    double unitPrice = 0;
    double taxRate = 0;        // percentage: 15 means 15 %
    double lineDiscount = 0;   // manual discount for the whole line
    double promoDiscount = 0;  // promotion discount of the line's product
};

struct SaleTotals {
    SalesResult result;
    Currency currency;
    Money manualDiscount;  // the cashier's header discount as applied, not rounded
    Money headerDiscount;  // manual plus promotions' invoice discount as applied, not rounded
    Money gross;           // sum of qty x price before any discount, not rounded

    static SaleTotals empty(std::string_view currencyCode);

    double grandTotal() const { return result.grandTotal.toDouble(); }
    double taxTotal() const { return result.taxTotal.toDouble(); }
    double rounding() const { return result.rounding.toDouble(); }
    double headerDiscountValue() const { return headerDiscount.toDouble(); }
    double manualDiscountValue() const { return manualDiscount.toDouble(); }
};

// The six-decimal text of a floating-point number; "0" for NaN or infinity; never "-0.000000".
std::string decimal(double x);

// Totals of the cart. The header discount is discountAmount when above 0, else discountPercent
// of the lines' value after their own discounts. Throws MoneyException only for a cash-rounding
// step that is not a decimal text.
SaleTotals computeSaleTotals(const std::vector<TotalsLine> &lines, const PosSettings &settings,
                             double discountPercent, double discountAmount, double promoInvoiceDiscount);

}  // namespace kelu
