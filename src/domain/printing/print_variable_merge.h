// Print variables put together from the local document and the server's values, and every
// number reduced to a short text before rendering.
#pragma once

#include "domain/printing/print_value.h"

#include <string>

namespace kelu {

// A copy of `local` with the server's keys applied in the server's order: a null server value
// keeps the local one; two maps merge key by key; two lists of one length merge item by item
// (two maps merge, else the server item); anything else replaces or is added.
PrintJson mergePrintVariables(const PrintJson &local, const PrintJson &server);

// Every figure as the receipt prints it. Decimal texts ("^-?\d+\.\d+$") and numbers are
// written with exactly `moneyDecimals` digits after the point (the currency's), so every amount
// of one slip has the same decimals; under the keys of quantities and percentages ("qty",
// "discount_p", "vat_rate") they lose their trailing zeros and a bare point instead ("1.50" ->
// "1.5", "2.00" -> "2"). Lists and maps are rebuilt value by value; every other value is kept.
PrintJson trimDecimalZeros(const PrintJson &variables, int moneyDecimals);
// The same over variables handed over: trimmed where they lie, never copied.
PrintJson trimDecimalZeros(PrintJson &&variables, int moneyDecimals);

// "12.50" -> "12.5", "12.00" -> "12", "0.0" -> "0"; a text without "." is unchanged.
std::string stripDecimalZeros(std::string text);

// The number with exactly `decimals` digits after the point, rounded to the nearest; a
// magnitude of 1e21 or more in exponent form.
std::string fixedDecimals(double value, int decimals);

}  // namespace kelu
