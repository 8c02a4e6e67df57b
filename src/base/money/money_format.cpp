/*
 * Turns doubles into grouped display text. The public formatters take none as 0 and end in
 * `grouped`, which rounds to whole units (hundredths or ones), writes them as digits and cuts
 * those into whole part and fraction. The currency symbol is one static value, read by `format` at
 * each call.
 */
#include "base/money/money_format.h"

#include <charconv>
#include <cmath>

namespace kelu {

namespace {

// value with `decimals` fraction digits, halves away from zero, comma-grouped.
std::string grouped(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-\u221E" : "\u221E";
    const double scale = decimals == 2 ? 100.0 : 1.0;
    // Works on the magnitude, the sign being added later: 1234.5 with two decimals becomes 123450,
    // split below into "1234" and "50".
    const double scaled = std::round(std::fabs(value) * scale);
    char buffer[400];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, scaled, std::chars_format::fixed, 0);
    std::string digits(buffer, r.ptr);
    // Pads so that a digit stands before the point: 0.05 gives "5", padded to "005" and split into
    // "0" and "05".
    if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    const std::string whole = digits.substr(0, digits.size() - decimals);
    const std::string fraction = digits.substr(digits.size() - decimals);

    std::string out;
    if (value < 0 && scaled != 0) out += '-';  // never "-0.00"
    // The first group has one to three digits: 1 for "1234", 3 for "123456", where a plain
    // remainder of 0 would put a comma in front.
    const std::size_t lead = whole.size() % 3 == 0 ? 3 : whole.size() % 3;
    out += whole.substr(0, lead);
    for (std::size_t i = lead; i < whole.size(); i += 3) {
        out += ',';
        out += whole.substr(i, 3);
    }
    if (decimals > 0) {
        out += '.';
        out += fraction;
    }
    return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string MoneyFormat::currencySymbol = "\u20AA";

void MoneyFormat::setCurrencySymbol(const std::string &symbol) {
    std::size_t begin = 0;
    std::size_t end = symbol.size();
    while (begin < end && isBlank(symbol[begin])) ++begin;
    while (end > begin && isBlank(symbol[end - 1])) --end;
    if (end > begin) currencySymbol = symbol.substr(begin, end - begin);
}

std::string MoneyFormat::formatAmountPattern(double value) { return grouped(value, 2); }

std::string MoneyFormat::formatIntPattern(double value) { return grouped(value, 0); }

double MoneyFormat::round(std::optional<double> value) {
    const double v = value.value_or(0);
    return std::round(v * 100) / 100;
}

std::string MoneyFormat::amount(std::optional<double> value) { return formatAmountPattern(round(value.value_or(0))); }

std::string MoneyFormat::format(std::optional<double> value) { return amount(value) + " " + currencySymbol; }

std::string MoneyFormat::qty(std::optional<double> value) {
    const double v = value.value_or(0);
    // Signed distance to the nearest whole number: 2.5 gives -0.5 and so two decimals, 2.004 about
    // 0.004 and so none. For an infinity the difference is NaN, which takes the amount pattern and
    // prints as ∞.
    const double f = v - std::round(v);
    if (f == 0) return formatIntPattern(v);
    if (std::isnan(f) || std::fabs(f) >= 0.005) return formatAmountPattern(v);
    return formatIntPattern(v);
}

std::string MoneyFormat::integer(std::optional<double> value) { return formatIntPattern(value.value_or(0)); }

// Below half a hundredth; a NaN compares false and so is not zero.
bool MoneyFormat::isZero(std::optional<double> value) { return std::fabs(value.value_or(0)) < 0.005; }

}  // namespace kelu
