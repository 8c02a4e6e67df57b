/*
 * Reads JSON settings values through their text form, so a stored string and a plain number go
 * down the same path. dec checks the trimmed text with isDecimalText, and flag compares the
 * lower-cased text with a few accepted words.
 */
#include "domain/pos/pos_config_readers.h"

#include "base/text/trimmed.h"

#include <algorithm>
#include <string_view>

namespace kelu {

namespace pos_config_readers {

namespace {


// Digits are required before a point and after it: "-3.50" passes, while "5.", ".5", "+5", "1e3"
// and empty text do not.
bool isDecimalText(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    const std::size_t intStart = i;
    while (i < t.size() && isAsciiDigit(t[i])) ++i;
    if (i == intStart) return false;
    if (i == t.size()) return true;
    if (t[i] != '.') return false;
    const std::size_t fracStart = ++i;
    while (i < t.size() && isAsciiDigit(t[i])) ++i;
    return i != fracStart && i == t.size();
}

}  // namespace

std::string dec(const Json &value) {
    if (value.is_null()) return "0";
    const std::string text = asString(value);
    std::string_view t = text;
    while (!t.empty() && isAsciiSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && isAsciiSpace(t.back())) t.remove_suffix(1);
    // The text is kept as written, not normalised: " 007.50 " gives "007.50".
    return isDecimalText(t) ? std::string(t) : std::string("0");
}

bool flag(const Json &value, bool fallback) {
    if (value.is_null()) return fallback;
    if (value.is_boolean()) return value.get<bool>();
    std::string text = asString(value);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    // The fallback plays no part here: a present but unrecognised value is false even when the
    // fallback is true.
    return text == "1" || text == "true" || text == "yes";
}

}  // namespace pos_config_readers

}  // namespace kelu
