// The number and text formatters of the restaurant screens, and the keypad's input rule. Qt-free.
//
// rstRound2: the one rounding of money on the restaurant screens and printouts: the value as it is
// held, to 0.01, halves away from zero (0.125 gives 0.13, -0.125 gives -0.13; 2.675, held a hair
// under its half, gives 2.67). A value that is not finite gives 0.
// rstMoney: a JSON number as it is, a text parsed as a real number (0 when it does not parse, or
// for anything else), rounded by rstRound2 and written with exactly two decimals and no group
// separators, then a blank and the currency when one is given ("3.00 ILS").
// rstQtyText: read like rstMoney; a whole value without decimals ("2"), any other value in its
// shortest decimal form ("1.5", "0.25").
// rstLocalized: for a language other than "ar", the trimmed text of the field "<field>_<lang>"
// when it is not empty; otherwise the base field as text, untrimmed ("" when absent).
// applyNumKey: the amount text after one key of the keypad ("0" to "9" or "."): a second point
// is ignored, a point on an empty text gives "0.", at most two decimals, and a digit replaces a
// lone "0".
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace kelu {

double rstNumber(const nlohmann::ordered_json &value);
double rstRound2(double value);
std::string rstMoney(const nlohmann::ordered_json &value, std::string_view currency = {});
std::string rstQtyText(const nlohmann::ordered_json &value);
std::string rstLocalized(const nlohmann::ordered_json &row, std::string_view field, std::string_view language);
std::string applyNumKey(std::string_view text, std::string_view key);

}  // namespace kelu
