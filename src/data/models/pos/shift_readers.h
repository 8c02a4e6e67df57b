// The lenient readers of the cash-shift models: a number or a number text reads as a number,
// anything else gives the default (booleans are no numbers here).
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>

namespace rest {

// A JSON number, or a text that parses as a decimal number; 0 otherwise.
double shiftReal(const Json &value);
// The same, none instead of 0.
std::optional<double> shiftRealOrNull(const Json &value);
// A JSON number made whole (fraction dropped), or a text that parses as a whole number; 0
// otherwise.
std::int64_t shiftWhole(const Json &value);
// The value's text parsed as an ISO-8601 date-time; none when absent or unparseable.
std::optional<QDateTime> shiftTime(const Json &value);

}  // namespace rest
