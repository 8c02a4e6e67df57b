/*
 * Turns JSON values into the numbers and texts the screens show, without any state. rstNumber is
 * the shared reader; rstMoney sends its result through rstRound2 before printing, while rstQtyText
 * prints it unrounded.
 */
#include "restaurant/domain/rst_format.h"

#include "base/json/json_utils.h"
#include "base/text/number_text.h"
#include "base/text/trimmed.h"

#include <cmath>
#include <cstdio>

namespace kelu {

// A JSON number is returned as held, without the finite test that parsed text gets, so rstRound2
// and rstQtyText test again.
double rstNumber(const nlohmann::ordered_json &value) {
    if (value.is_number()) return value.get<double>();
    const std::string text = value.is_string() ? value.get<std::string>() : value.is_null() ? std::string() : value.dump();
    const std::optional<double> parsed = parseDecimalText(text);
    return parsed && std::isfinite(*parsed) ? *parsed : 0.0;
}

double rstRound2(double value) {
    if (!std::isfinite(value)) return 0;
    // The value as held, to the nearest cent, halves away from zero: the number writer's rule.
    const std::optional<double> rounded = parseDecimalText(apiNumber(value, 2));
    // Minus zero compares equal to 0, so -0.001 comes back as plain 0.
    return rounded && *rounded != 0 ? *rounded : 0.0;
}

std::string rstMoney(const nlohmann::ordered_json &value, std::string_view currency) {
    const double number = rstRound2(rstNumber(value));
    char buffer[64];
    // The value is already at two decimals, so printf only writes it out and its own rounding of
    // halves decides nothing.
    std::snprintf(buffer, sizeof buffer, "%.2f", number);
    std::string out = buffer;
    if (out == "-0.00") out = "0.00";
    if (!currency.empty()) {
        out += ' ';
        out += currency;
    }
    return out;
}

std::string rstQtyText(const nlohmann::ordered_json &value) {
    const double number = rstNumber(value);
    if (!std::isfinite(number)) return "0";
    if (number == std::trunc(number) && std::fabs(number) < 1e15) {
        char buffer[32];
        // Adding 0.0 turns minus zero into plus zero; otherwise the text would be "-0".
        std::snprintf(buffer, sizeof buffer, "%.0f", number + 0.0);
        return buffer;
    }
    return shortestDoubleText(number);
}

std::string rstLocalized(const nlohmann::ordered_json &row, std::string_view field, std::string_view language) {
    if (!row.is_object()) return {};
    // "ar" reads the base field directly. For "en", the field "name" is looked up as "name_en"
    // first, and a blank text there falls through to "name".
    if (language != "ar") {
        std::string key(field);
        key += '_';
        key += language;
        auto own = row.find(key);
        if (own != row.end()) {
            std::string text = trimmed(asString(*own, ""));
            if (!text.empty()) return text;
        }
    }
    auto base = row.find(std::string(field));
    return base == row.end() ? std::string() : asString(*base, "");
}

// The key is not checked, so callers must pass a single digit or ".".
std::string applyNumKey(std::string_view text, std::string_view key) {
    const std::size_t point = text.find('.');
    if (key == ".") {
        if (point != std::string_view::npos) return std::string(text);
        if (text.empty()) return "0.";
        return std::string(text) + ".";
    }
    // For "12.50" this is 5 - 2 - 1 = 2 decimals, so a further digit is dropped.
    if (point != std::string_view::npos && text.size() - point - 1 >= 2) return std::string(text);
    // Only a lone "0" is replaced: "0" then "5" gives "5", but "0." then "5" gives "0.5".
    if (text == "0") return std::string(key);
    return std::string(text) + std::string(key);
}

}  // namespace kelu
