/*
 * Turns loosely typed JSON values into C++ strings, integers, doubles, booleans and containers.
 * The OrNull readers decide what counts as readable; string, integer and number only put the
 * caller's fallback in place of an empty result. The file-local helpers trim text and keep
 * conversions within the 64-bit range. No state is kept between calls, so their order does not
 * matter.
 */
#include "restaurant/domain/rst_json_readers.h"

#include "base/json/json_utils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

namespace kelu {

namespace {

std::string_view trimmedView(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// NaN and the infinities are refused first, since casting them to an integer is undefined. The
// upper bound is exclusive because the largest 64-bit integer has no exact double, while 2^63 has
// one and is already too large. 2.9 gives 2 and -2.9 gives -2.
std::optional<std::int64_t> truncated(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double t = std::trunc(value);
    // Outside the 64-bit range there is no integer to give.
    if (t < -9223372036854775808.0 || t >= 9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(t);
}

// The sign is taken off before the prefix is checked, so "-0x1F" gives 1 * 16 + 15 = 31, negated
// to -31. A bare "0x" has no digits and gives none.
std::optional<std::int64_t> hexText(std::string_view text) {
    text = trimmedView(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
    text.remove_prefix(2);
    if (text.size() > 15) return std::nullopt; // keeps the value inside 60 bits
    std::int64_t value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
        // With at most 15 digits of four bits each, neither this step nor the later negation can
        // overflow.
        value = value * 16 + digit;
    }
    return negative ? -value : value;
}

} // namespace

std::optional<std::string> RstJsonReaders::stringOrNull(const Json &value) { return asStringOrNull(value); }

std::string RstJsonReaders::string(const Json &value, const std::string &fallback) {
    return stringOrNull(value).value_or(fallback);
}

std::optional<std::int64_t> RstJsonReaders::intOrNull(const Json &value) {
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
        const auto u = value.get<std::uint64_t>();
        // A larger value would not fit the signed result, so it is refused instead of wrapping to
        // a negative number.
        if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return std::int64_t(u);
    }
    case Json::value_t::number_float:
        return truncated(value.get<double>());
    case Json::value_t::string: {
        const std::string &text = value.get_ref<const std::string &>();
        // Whole numbers are tried before reals because a double is exact only up to 2^53; beyond
        // that, going through one could change the last digits.
        if (auto whole = parseIntegerText(text)) return whole;
        if (auto hex = hexText(text)) return hex;
        if (auto real = parseDecimalText(text)) return truncated(*real);
        return std::nullopt;
    }
    // Booleans end here too, so integer(true, 5) gives 5, although boolean does accept numbers.
    default:
        return std::nullopt;
    }
}

std::int64_t RstJsonReaders::integer(const Json &value, std::int64_t fallback) { return intOrNull(value).value_or(fallback); }

std::optional<double> RstJsonReaders::doubleOrNull(const Json &value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string_view text = trimmedView(value.get_ref<const std::string &>());
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity" || text == "+Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    return parseDecimalText(text);
}

double RstJsonReaders::number(const Json &value, double fallback) { return doubleOrNull(value).value_or(fallback); }

bool RstJsonReaders::boolean(const Json &value, bool fallback) {
    if (value.is_boolean()) return value.get<bool>();
    // NaN compares unequal to 0 and therefore counts as true.
    if (value.is_number()) return value.get<double>() != 0.0;
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (text == "true" || text == "1") return true;
        if (text == "false" || text == "0") return false;
    }
    return fallback;
}

RstJsonReaders::Json RstJsonReaders::map(const Json &value) { return value.is_object() ? value : Json::object(); }

RstJsonReaders::Json RstJsonReaders::mapList(const Json &value) {
    // Created as an array explicitly, because a default-constructed Json is null and an empty
    // result must still be a list.
    Json out = Json::array();
    if (!value.is_array()) return out;
    for (const Json &element : value)
        if (element.is_object()) out.push_back(element);
    return out;
}

}  // namespace kelu
