/*
 * Holds the currency table and finds an entry by a linear search on its code.
 */
#include "domain/calc/currency_registry.h"

#include "domain/calc/money_exception.h"

#include <string>

namespace kelu {

const std::vector<Currency> &CurrencyRegistry::all() {
    // Built once and never changed, so references into it stay valid; Money::intern relies on that
    // when it keeps pointers to these entries.
    static const std::vector<Currency> table = {
        {"ILS", 2, "\u20AA"}, {"USD", 2, "$"},   {"JOD", 3, "JD"},  {"EUR", 2, "\u20AC"},
        {"EGP", 2, "EGP"},    {"SAR", 2, "SAR"}, {"AED", 2, "AED"},
    };
    return table;
}

const Currency &CurrencyRegistry::get(std::string_view code) {
    std::string upper(code);
    for (char &c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    for (const Currency &currency : all()) {
        if (currency.code == upper) return currency;
    }
    throw MoneyException("Unknown currency: " + std::string(code));
}

}  // namespace kelu
