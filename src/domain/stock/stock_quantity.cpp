/*
 * Reads typed quantities by checking the characters first and converting afterwards, so forms the
 * converter would take, such as exponents, are refused early. The line reader adds a lower bound
 * to the strict one.
 */
#include "domain/stock/stock_quantity.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kelu::stock {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::optional<double> readStrictQuantity(std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string_view body = text;
    // Only one leading minus is removed; a second fails the character check.
    if (!body.empty() && body.front() == '-') body.remove_prefix(1);
    int digits = 0;
    int points = 0;
    for (const char c : body) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    // Requiring a digit refuses "", "-" and ".", and keeps the text non-empty for the back() and
    // front() calls below.
    if (digits == 0 || points > 1) return std::nullopt;
    // strtod reads the plain form in the "C" locale's way whatever the process locale is, which
    // from_chars guarantees.
    std::string plain(text);
    // Brings short forms to a full one before conversion: "5." becomes "5" and "-.5" becomes
    // "-0.5".
    if (plain.back() == '.') plain.pop_back();
    if (plain.front() == '.' || (plain.size() > 1 && plain[0] == '-' && plain[1] == '.')) {
        plain.insert(plain.begin() + (plain.front() == '-' ? 1 : 0), '0');
    }
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
    // Turns negative zero, as read from "-0", into plain zero.
    return value == 0 ? 0.0 : value;
}

std::optional<double> readLineQuantity(std::string_view text) {
    const std::optional<double> value = readStrictQuantity(text);
    if (!value || *value <= 0) return std::nullopt;
    return value;
}

}  // namespace kelu::stock
