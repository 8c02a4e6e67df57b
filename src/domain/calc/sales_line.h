// One sale line as decimal texts, the input of SalesCalculator.
#pragma once

#include <string>

namespace kelu {

struct SalesLine {
    std::string qty;
    std::string unitPrice;
    bool pricesIncludeTax = true;  // unitPrice already contains the tax
    std::string taxRate;           // percentage: "15" means 15 %
    std::string discountPercent;   // used only when lineDiscount is empty
    std::string lineDiscount;      // the line's manual discount for the whole line
    std::string promotionDiscount; // the line's promotion discount
};

}  // namespace kelu
