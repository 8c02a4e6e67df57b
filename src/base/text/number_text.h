// Number texts sent to the server and put back into text fields. Qt-free.
//
// apiNumber writes a finite double in fixed point with at most `decimals` decimals, rounding the
// exact binary value to the nearest multiple of 10^-decimals with ties away from zero, then drops
// trailing zeros and a trailing point ("2.5", "2", "-0.00001" -> "0"). A magnitude of 10^21 or
// more is written as its whole number in full digits, without exponent or point. A value that is
// not finite throws std::invalid_argument.
#pragma once

#include <string>

namespace kelu {

std::string apiNumber(double value, int decimals);
// Money amounts: at most 4 decimals.
std::string apiAmount(double value);
// Quantities: at most 6 decimals.
std::string apiQty(double value);
// A number put back into a text field.
std::string inputNumber(double value, int maxDecimals = 6);

}  // namespace kelu
