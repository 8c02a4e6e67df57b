/*
 * Splits a scale label into product code, weight and check digit. candidates trims the text,
 * requires a valid check digit, then lets readAt try one or two starting positions.
 */
#include "domain/pos/scale_barcode.h"

#include "base/text/trimmed.h"

#include <algorithm>
#include <optional>

namespace kelu {

namespace {

bool allDigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), isAsciiDigit); }
// Needs at least 12 digits with offset 0, or 13 with offset 1, which candidates ensures before
// calling.
std::optional<ScaleBarcode> readAt(std::string_view digits, std::size_t offset) {
    const char lead = digits[offset];
    // A product code must start with three equal digits other than 0.
    if (lead == '0' || digits[offset + 1] != lead || digits[offset + 2] != lead) return std::nullopt;
    ScaleBarcode reading;
    reading.barcode = std::string(digits.substr(offset, 6));
    // The weight runs up to the check digit: "222123001508" gives code "222123" and "00150", so
    // 150 grams.
    const std::string_view weight = digits.substr(offset + 6, digits.size() - 1 - (offset + 6));
    std::int64_t grams = 0;
    for (char c : weight) grams = grams * 10 + (c - '0');
    if (grams == 0) return std::nullopt;
    reading.grams = grams;
    return reading;
}

}  // namespace

std::string ScaleBarcode::checkDigit(std::string_view digits) {
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (!isAsciiDigit(*it)) continue;
        sum += (*it - '0') * weight;
        // Weights alternate 3, 1 from the right, and skipped characters do not advance them.
        weight = weight == 3 ? 1 : 3;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    return std::string(1, static_cast<char>('0' + (10 - sum % 10) % 10));
}

bool ScaleBarcode::validCheckDigit(std::string_view text) {
    if (text.size() != 12 && text.size() != 13) return false;
    if (!allDigits(text)) return false;
    return checkDigit(text.substr(0, text.size() - 1))[0] == text.back();
}

std::vector<ScaleBarcode> ScaleBarcode::candidates(std::string_view text) {
    std::vector<ScaleBarcode> out;
    while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isAsciiSpace(text.back())) text.remove_suffix(1);
    if (!allDigits(text)) return out;
    // Dropping a leading zero keeps the check digit valid, because a zero adds nothing to the sum.
    if (text.size() == 13 && text.front() == '0') text.remove_prefix(1);
    if ((text.size() != 12 && text.size() != 13) || !validCheckDigit(text)) return out;
    if (auto r = readAt(text, 0)) out.push_back(std::move(*r));
    if (text.size() == 13) {
        if (auto r = readAt(text, 1)) out.push_back(std::move(*r));
    }
    return out;
}

}  // namespace kelu
