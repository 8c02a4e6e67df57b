// Net, tax and gross of one line amount, for prices that include or exclude tax.
#pragma once

#include "domain/calc/money.h"

#include <string_view>

namespace kelu {

struct LineComputation {
    Money net;
    Money tax;
    Money gross;
};

class LineCalculator {
public:
    // amount: the line's value after all its discounts; rate: tax percentage as decimal text.
    // Every result is at the currency's precision and net + tax == gross. An inclusive rate of
    // -100 throws "Division by zero".
    static LineComputation compute(const Money &amount, std::string_view taxRate, bool pricesIncludeTax);
    static LineComputation compute(const Money &amount, const Money::Int &taxRateUnits, bool pricesIncludeTax);
};

}  // namespace kelu
