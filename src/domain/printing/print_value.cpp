/*
 * Reads loosely typed JSON values without throwing on a wrong type: each reader tests the type
 * first and gives a fallback when it does not fit. Members are looked up with printMember, whose
 * result, null when missing, can go straight into the other readers. Text is trimmed before it is
 * read as a number.
 */
#include "domain/printing/print_value.h"

#include "base/text/trimmed.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kelu {

namespace {

// One lasting null, so that printMember can return a reference even when there is no member; a
// found member's reference lives only as long as `obj`.
const PrintJson &nullJson() {
    static const PrintJson value;
    return value;
}

std::string realText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    std::string out(buf, res.ptr);
    // The shortest form of 1.0 is "1", which gets ".0"; "1e+30" has an exponent and stays as it
    // is.
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
    return out;
}

}  // namespace

std::string printText(const PrintJson &value) {
    switch (value.type()) {
    case PrintJson::value_t::null: return {};
    case PrintJson::value_t::string: return value.get_ref<const std::string &>();
    case PrintJson::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case PrintJson::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
    case PrintJson::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
    case PrintJson::value_t::number_float: return realText(value.get<double>());
    // Bytes that are not valid UTF-8 become the replacement character; the default handler would
    // throw on them.
    default: return value.dump(-1, ' ', false, PrintJson::error_handler_t::replace);
    }
}

std::optional<double> printNumber(const PrintJson &value) {
    if (!value.is_number()) return std::nullopt;
    return value.get<double>();
}

std::optional<double> printNumberOrText(const PrintJson &value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string text = printTrim(value.get_ref<const std::string &>());
    if (text.empty()) return std::nullopt;
    double out = 0;
    const char *first = text.data();
    const char *last = text.data() + text.size();
    // from_chars does not accept a leading plus sign.
    if (*first == '+') ++first;
    auto res = std::from_chars(first, last, out);
    // The number must take up the whole text: "12.5" is read, "12.5 kg" and "12,5" give none.
    if (res.ec != std::errc() || res.ptr != last) return std::nullopt;
    return out;
}

const PrintJson &printMember(const PrintJson &obj, const std::string &key) {
    if (!obj.is_object()) return nullJson();
    auto it = obj.find(key);
    return it == obj.end() ? nullJson() : *it;
}

bool printIsTrue(const PrintJson &value) { return value.is_boolean() && value.get<bool>(); }
bool printIsFalse(const PrintJson &value) { return value.is_boolean() && !value.get<bool>(); }

std::string printTrim(const std::string &text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isAsciiSpace(text[b])) ++b;
    while (e > b && isAsciiSpace(text[e - 1])) --e;
    return text.substr(b, e - b);
}

bool printIsBlank(const std::string &text) {
    for (char c : text)
        if (!isAsciiSpace(c)) return false;
    return true;
}

}  // namespace kelu
