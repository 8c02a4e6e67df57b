/*
 * Prints a quantity as short text, testing for a whole number first and trimming a three-decimal
 * text otherwise.
 */
#include "domain/pos/fmt_qty.h"

#include <cmath>
#include <cstdio>

namespace kelu {

std::string fmtQty(double quantity) {
    if (!std::isfinite(quantity)) return "0";
    const double whole = std::round(quantity);  // halves away from zero
    // 2.9996 is 0.0004 away from 3 and prints "3".
    if (std::fabs(quantity - whole) < 0.0005) {
        char buffer[32];
        // Rounding -0.0002 gives negative zero, which would print as "-0"; it equals 0, so a plain
        // zero is printed.
        std::snprintf(buffer, sizeof buffer, "%.0f", whole == 0 ? 0.0 : whole);
        return buffer;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", quantity);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace kelu
