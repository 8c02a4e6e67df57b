// Number texts sent to the server and put back into text fields. Qt-free.
//
// apiNumber writes a finite double in fixed point with at most `decimals` decimals, rounding the
// exact binary value to the nearest multiple of 10^-decimals with ties away from zero, then drops
// trailing zeros and a trailing point ("2.5", "2", "-0.00001" -> "0"). A magnitude of 10^21 or
// more is written as its whole number in full digits, without exponent or point. A value that is
// not finite throws std::invalid_argument.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelu {

std::string apiNumber(double value, int decimals);
// Money amounts: at most 4 decimals.
std::string apiAmount(double value);
// Quantities: at most 6 decimals.
std::string apiQty(double value);
// A number put back into a text field; with the default six decimals it is also the forms'
// number display of a stored number (2.5 -> "2.5", 3.0 -> "3", 0.1234567 -> "0.123457").
std::string inputNumber(double value, int maxDecimals = 6);

// A stored number text shown in a form field: the text trimmed; none or empty gives ""; a text
// that is no number comes back trimmed; a whole number gives its integer digits ("500.0000" ->
// "500"); any other its shortest decimal text ("12.50" -> "12.5").
std::string trimZeros(std::optional<std::string_view> text);

}  // namespace kelu
