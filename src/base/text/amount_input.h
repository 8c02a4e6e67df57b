// An amount typed into a money field: read through the user-number parser (so Arabic-Indic digits
// and the Arabic decimal separator count), above zero, and with no more decimals than the
// currency has. Qt-free.
#pragma once

#include <optional>
#include <string_view>

namespace kelu {

enum class AmountInputError {
    none,
    missing,          // empty, or not a number
    notPositive,      // 0 or below
    tooManyDecimals,  // finer than the currency's smallest unit
};

struct AmountInput {
    std::optional<double> value;  // set only when error is none
    AmountInputError error = AmountInputError::missing;
    bool ok() const { return error == AmountInputError::none; }
};

// Whether `value` is a whole number of the currency's smallest unit (10^-decimals).
bool fitsDecimals(double value, int decimals);

// `text` (UTF-8) as an amount of a currency with `decimals` minor digits.
AmountInput readAmountInput(std::string_view text, int decimals);

}  // namespace kelu
