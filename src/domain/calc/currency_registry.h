// The fixed table of currencies the till knows, looked up by code.
#pragma once

#include "domain/calc/currency.h"

#include <string_view>
#include <vector>

namespace kelu {

class CurrencyRegistry {
public:
    // The currency of the code, matched after upper-casing it. Throws MoneyException
    // "Unknown currency: <code as given>" for a code outside the table.
    static const Currency &get(std::string_view code);

    // Every currency of the table, in table order.
    static const std::vector<Currency> &all();
};

}  // namespace kelu
