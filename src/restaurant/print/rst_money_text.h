// The money text of restaurant printouts: exactly two decimals, the exact value rounded to the
// nearest cent with halves away from zero, no grouping, no currency (12.5 -> "12.50").
#pragma once

#include <string>

namespace kelu {

std::string rstMoneyText(double value);

}  // namespace kelu
