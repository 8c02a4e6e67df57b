// An amount as the API writes it, a number or a decimal text; anything else counts as 0.
#pragma once

#include "base/json/json_utils.h"

namespace kelu {

inline double amountOf(const Json &value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return parseDecimalText(value.get<std::string>()).value_or(0);
    return 0;
}

}  // namespace kelu
