// A currency as the till counts money in it: ISO code, minor-unit digits and display symbol.
#pragma once

#include <string>

namespace kelu {

struct Currency {
    std::string code;    // ISO 4217 letter code, upper case
    int decimals = 2;    // minor-unit digits used when rounding and printing
    std::string symbol;  // display symbol

    // Two currencies are the same when code and decimals agree; the symbol is only for display.
    friend bool operator==(const Currency &a, const Currency &b) {
        return a.code == b.code && a.decimals == b.decimals;
    }
};

}  // namespace kelu
