// The figures of one sale in exact money: per line net, tax, gross and the discounts that reached
// it; for the sale subtotal, discount total, tax total, cash rounding and grand total. A header
// discount is spread over the lines by largest remainder before tax is worked out.
#pragma once

#include "domain/calc/currency.h"
#include "domain/calc/sales_line.h"
#include "domain/calc/sales_result.h"

#include <string_view>
#include <vector>

namespace kelu {

// One line's value before the header discount, read from its SalesLine.
struct SalesLineAmounts {
    Money gross;              // unit price x quantity, truncated at 8 decimals
    Money lineDiscount;       // the amount, or gross x discountPercent / 100
    Money promotionDiscount;
    Money after;              // gross less both discounts, never below zero
    Money::Int taxRate;       // units of the tax percentage
    bool pricesIncludeTax = true;
};

class SalesCalculator {
public:
    // headerDiscount: amount as decimal text, empty for none. roundingStep: cash step as decimal
    // text, "0" or empty for none. Throws MoneyException for a text that is not a decimal number.
    static SalesResult compute(const std::vector<SalesLine> &lines, const Currency &currency,
                               std::string_view headerDiscount, std::string_view roundingStep);

    // The two halves of compute, for a caller that needs the lines' values before it settles
    // the header discount: read the lines once, then compute over what was read.
    static std::vector<SalesLineAmounts> lineAmounts(const std::vector<SalesLine> &lines, const Currency &currency);
    static SalesResult compute(const std::vector<SalesLineAmounts> &lines, const Currency &currency,
                               std::string_view headerDiscount, std::string_view roundingStep);
};

}  // namespace kelu
