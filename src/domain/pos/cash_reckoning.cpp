#include "domain/pos/cash_reckoning.h"

#include "base/text/user_number.h"

#include <cmath>
#include <cstdio>

namespace kelu {

OverShort classifyOverShort(double difference) {
    // Typed amounts carry binary noise (99.995 - 100 is -0.0050000000000026): the difference is
    // judged at a billionth, so a difference of exactly half a cent is matched as it reads.
    difference = std::round(difference * 1e9) / 1e9;
    if (difference < -kOverShortTolerance) return OverShort::shortage;
    if (difference > kOverShortTolerance) return OverShort::surplus;
    return OverShort::matched;
}

std::optional<double> readCashAmount(std::string_view text) {
    const std::optional<double> value = parseUserNumber(text);
    if (!value || !std::isfinite(*value) || *value < 0) return std::nullopt;
    // "-0" reads as zero, never as a negative count.
    return *value == 0 ? 0.0 : *value;
}

std::string shiftElapsedText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const std::int64_t minutes = seconds / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(minutes / 60),
                  static_cast<long long>(minutes % 60));
    return text;
}

}  // namespace kelu
