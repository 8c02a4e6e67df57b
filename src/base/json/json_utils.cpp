/*
 * Turns JSON values into plain C++ types by switching on the kind the value holds. Number reads
 * meet in readInteger and readDecimal, which pass text on to parseIntegerText and
 * parseDecimalText; the functions named as... wrap these with a fallback and, in some, a meaning
 * for bools. Failure travels as an empty optional until a wrapper replaces it. The only shared
 * state is constant: a null value and two number converters, each built on first use.
 */
#include "base/json/json_utils.h"

#include <double-conversion/double-conversion.h>

#include <cctype>
#include <cmath>
#include <limits>

namespace kelu {

namespace {

// Static because jsonField returns a reference to it, which has to outlive the call. All absent
// members share this one object.
const Json &nullJson() {
    static const Json kNull;
    return kNull;
}

// The result points into the caller's text, so it must not outlive it. The cast matters because
// isspace is undefined for negative char values, which UTF-8 bytes can be.
std::string_view trimmedView(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `text` is [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?
bool isDecimalSyntax(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t intDigits = 0;
    while (i < n && isDigit(text[i])) ++i, ++intDigits;
    std::size_t fracDigits = 0;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++fracDigits;
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, while ".", "+"
    // and "e5" fail.
    if (intDigits + fracDigits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < n && isDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == n;
}

// Casting a NaN or an out-of-range double to an integer is undefined, so these cases are settled
// before the cast. In range, 2.9 gives 2 and -2.9 gives -2.
std::int64_t truncatedToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMax = 9223372036854775807.0;  // rounds to 2^63
    // The bound as a double is 2^63, one above the largest integer, so equality must already
    // saturate.
    if (value >= kMax) return std::numeric_limits<std::int64_t>::max();
    if (value <= -kMax) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);  // truncates toward zero
}

std::int64_t unsignedToInt(std::uint64_t value) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return value > kMax ? std::numeric_limits<std::int64_t>::max()
                        : static_cast<std::int64_t>(value);
}

}  // namespace

const Json &jsonField(const Json &value, std::string_view key) {
    if (!value.is_object()) return nullJson();
    auto it = value.find(key);
    return it == value.end() ? nullJson() : *it;
}

bool jsonHas(const Json &value, std::string_view key) {
    return value.is_object() && value.find(key) != value.end();
}

std::string shortestDoubleText(double value) {
    using double_conversion::DoubleToStringConverter;
    // Plain notation is used from 1e-6 up to but not including 1e21: 1e20 is written out in full
    // with ".0", while 1e-7 stays "1e-7". The two trailing flags turn "3" into "3.0". The last two
    // arguments concern precision mode and don't affect ToShortest.
    static const DoubleToStringConverter converter(
        DoubleToStringConverter::EMIT_POSITIVE_EXPONENT_SIGN |
            DoubleToStringConverter::EMIT_TRAILING_DECIMAL_POINT |
            DoubleToStringConverter::EMIT_TRAILING_ZERO_AFTER_POINT,
        "Infinity", "NaN", 'e', -6, 21, 6, 0);
    char buffer[64];
    double_conversion::StringBuilder builder(buffer, sizeof buffer);
    converter.ToShortest(value, &builder);
    return builder.Finalize();
}

std::optional<std::int64_t> parseIntegerText(std::string_view text) {
    text = trimmedView(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches blank text and a lone sign. A second sign, or a blank after the sign, fails the
    // digit test below.
    if (text.empty()) return std::nullopt;
    // Accumulate as a negative number so the most negative value fits.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        const int digit = c - '0';
        // Tests for overflow before it can happen. With -922337203685477580 so far, a digit 8
        // gives the limit -922337203685477580 and passes, landing exactly on the minimum; a digit
        // 9 gives -922337203685477579 and is refused.
        if (value < (kMin + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so "9223372036854775808" parses only with a
        // minus sign.
        if (value == kMin) return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<double> parseDecimalText(std::string_view text) {
    text = trimmedView(text);
    // Checked first so that empty text never reaches the converter, which would answer 0.0 with a
    // matching count of 0.
    if (!isDecimalSyntax(text)) return std::nullopt;
    using double_conversion::StringToDoubleConverter;
    static const StringToDoubleConverter converter(StringToDoubleConverter::NO_FLAGS, 0.0, 0.0,
                                                   nullptr, nullptr);
    int processed = 0;
    const double value =
        converter.StringToDouble(text.data(), static_cast<int>(text.size()), &processed);
    // "1e999" has valid syntax but overflows to infinity, so it gives none.
    if (processed != static_cast<int>(text.size()) || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string asString(const Json &value, std::string_view fallback) {
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return std::string(fallback);
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        // Kept apart from the signed case so values above the signed range print in full, where
        // asInt would clamp them.
        return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return shortestDoubleText(value.get<double>());
    case Json::value_t::string:
        return value.get<std::string>();
    default:
        return value.dump();
    }
}

std::optional<std::string> asStringOrNull(const Json &value) {
    if (value.is_null() || value.is_discarded()) return std::nullopt;
    std::string text = asString(value);
    // Only a text can be dropped as empty: an empty list still gives "[]", and a text of blanks is
    // kept untrimmed.
    if (value.is_string() && text.empty()) return std::nullopt;
    return text;
}

std::int64_t asInt(const Json &value, std::int64_t fallback) {
    // As asIntOrNull, except that a bool counts as 1 or 0.
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    // The fallback also covers text that is out of range, whereas a JSON decimal out of range
    // saturates: 1e30 gives the largest integer, the text "1e30" the fallback.
    return asIntOrNull(value).value_or(fallback);
}

std::optional<std::int64_t> asIntOrNull(const Json &value) {
    return readInteger(value, IntegerPolicy::truncating);
}

std::optional<std::int64_t> readInteger(const Json &value, IntegerPolicy policy) {
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_unsigned:
        return unsignedToInt(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        if (policy == IntegerPolicy::integersOnly) return std::nullopt;
        return truncatedToInt(value.get<double>());
    case Json::value_t::string:
        return parseIntegerText(value.get_ref<const std::string &>());
    default:
        return std::nullopt;
    }
}

namespace {

// Commas are dropped wherever they stand, with no check of grouping: "1,2,3" reads as 123, and ","
// alone leaves nothing to parse and gives none.
std::optional<double> decimalWithoutCommas(const std::string &text) {
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text) {
        if (c != ',') cleaned.push_back(c);
    }
    return parseDecimalText(cleaned);
}

}  // namespace

std::optional<double> readDecimal(const Json &value, DecimalPolicy policy) {
    switch (value.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
        return value.get<double>();
    case Json::value_t::string: {
        const std::string &text = value.get_ref<const std::string &>();
        return policy == DecimalPolicy::commasIgnored ? decimalWithoutCommas(text)
                                                      : parseDecimalText(text);
    }
    default:
        return std::nullopt;
    }
}

double asDouble(const Json &value, double fallback) {
    // Handled here because readDecimal gives none for a bool, which would otherwise yield the
    // fallback.
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    return readDecimal(value, DecimalPolicy::commasIgnored).value_or(fallback);
}

std::optional<double> asDoubleOrNull(const Json &value) {
    return readDecimal(value, DecimalPolicy::commasIgnored);
}

bool asBool(const Json &value, bool fallback) {
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return fallback;
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return value.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
        return value.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
        return value.get<double>() != 0.0;
    case Json::value_t::string: {
        std::string text(trimmedView(value.get_ref<const std::string &>()));
        for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Unmatched text is false whatever the fallback, the empty text included. The text "2" is
        // therefore false although the number 2 is true.
        return text == "1" || text == "true" || text == "yes";
    }
    default:
        return false;
    }
}

// Returns a copy, so changes to the result don't reach the source value.
Json asMap(const Json &value) {
    return value.is_object() ? value : Json::object();
}

}  // namespace kelu
