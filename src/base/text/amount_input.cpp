/*
 * Checks a typed amount in order: a finite number, above zero, no more decimals than allowed. The
 * first check that fails decides the result, so a negative value with too many decimals is
 * notPositive.
 */
#include "base/text/amount_input.h"

#include "base/text/user_number.h"

#include <algorithm>
#include <cmath>

namespace kelu {

bool fitsDecimals(double value, int decimals) {
    if (!std::isfinite(value)) return false;
    // 12.345 at two decimals scales to about 1234.5, half a unit from whole, and is refused. The
    // tolerance grows with large values, as a double's rounding error does.
    const double scaled = value * std::pow(10.0, std::clamp(decimals, 0, 8));
    // A typed 12.35 is 1234.9999999 units in binary: a millionth of a unit is noise, not a digit.
    return std::fabs(scaled - std::round(scaled)) < std::max(1e-6, 1e-12 * std::fabs(scaled));
}

AmountInput readAmountInput(std::string_view text, int decimals) {
    AmountInput out;
    const std::optional<double> value = parseUserNumber(text);
    if (!value || !std::isfinite(*value)) return out;
    if (*value <= 0) {
        out.error = AmountInputError::notPositive;
        return out;
    }
    if (!fitsDecimals(*value, decimals)) {
        out.error = AmountInputError::tooManyDecimals;
        return out;
    }
    out.error = AmountInputError::none;
    out.value = *value;
    return out;
}

}  // namespace kelu
