#include "base/text/number_text.h"

#include "base/json/json_utils.h"
#include "base/text/trimmed.h"

#include <double-conversion/double-conversion.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kelu {

namespace {

// The whole number `value` (|value| >= 1, already integral) in full decimal digits.
std::string wholeNumberDigits(double value) {
    const bool negative = value < 0;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);  // value = f * 2^e
    // 53 significant bits as an integer, then shifted by the remaining power of two.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int shift = exponent - 53;
    // Little-endian base-10^9 limbs.
    std::vector<std::uint32_t> limbs;
    constexpr std::uint32_t kBase = 1000000000;
    while (mantissa > 0) {
        limbs.push_back(static_cast<std::uint32_t>(mantissa % kBase));
        mantissa /= kBase;
    }
    for (; shift < 0; ++shift) {  // not reached for values >= 2^53, kept for completeness
        std::uint64_t carry = 0;
        for (auto it = limbs.rbegin(); it != limbs.rend(); ++it) {
            const std::uint64_t cur = *it + carry * kBase;
            *it = static_cast<std::uint32_t>(cur / 2);
            carry = cur % 2;
        }
        while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
    }
    for (; shift > 0; --shift) {
        std::uint64_t carry = 0;
        for (auto &limb : limbs) {
            const std::uint64_t cur = std::uint64_t{limb} * 2 + carry;
            limb = static_cast<std::uint32_t>(cur % kBase);
            carry = cur / kBase;
        }
        if (carry) limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    if (limbs.empty()) return "0";
    std::string out = negative ? "-" : "";
    out += std::to_string(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        std::string part = std::to_string(*it);
        out.append(9 - part.size(), '0');
        out += part;
    }
    return out;
}

}  // namespace

std::string apiNumber(double value, int decimals) {
    using double_conversion::DoubleToStringConverter;
    // A request must never carry "NaN" or a made-up 0 in place of a broken number.
    if (!std::isfinite(value)) throw std::invalid_argument("not a finite number");
    if (value != 0 && std::fabs(value) >= 1e21) return wholeNumberDigits(std::trunc(value));

    // A copy: clamp takes references, and the library declares the constant without defining it.
    decimals = std::clamp(decimals, 0, int{DoubleToStringConverter::kMaxFixedDigitsAfterPoint});
    static const DoubleToStringConverter converter(DoubleToStringConverter::NO_FLAGS, "Infinity",
                                                   "NaN", 'e', -6, 21, 6, 0);
    char buffer[1 + DoubleToStringConverter::kMaxFixedDigitsBeforePoint + 1 +
                DoubleToStringConverter::kMaxFixedDigitsAfterPoint + 1];
    double_conversion::StringBuilder builder(buffer, sizeof buffer);
    converter.ToFixed(value, decimals, &builder);
    std::string text = builder.Finalize();

    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

std::string apiAmount(double value) { return apiNumber(value, 4); }

std::string apiQty(double value) { return apiNumber(value, 6); }

std::string inputNumber(double value, int maxDecimals) { return apiNumber(value, maxDecimals); }

std::string trimZeros(std::optional<std::string_view> text) {
    if (!text) return {};
    std::string kept = trimmed(*text);
    const std::optional<double> number = parseDecimalText(kept);
    if (!number) return kept;
    if (std::trunc(*number) == *number) return apiNumber(*number, 0);
    std::string shortest = shortestDoubleText(*number);
    // A number far from 1 is written in exponent form by the shortest text; keep its digits.
    if (shortest.find('e') != std::string::npos) return apiNumber(*number, 20);
    return shortest;
}

}  // namespace kelu
