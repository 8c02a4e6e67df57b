/*
 * Turns the server's wished wait, or else the attempt number, into a bounded delay.
 */
#include "data/network/retry_delay.h"

#include "base/json/json_utils.h"

#include <algorithm>

namespace kelu {

std::chrono::milliseconds retryDelay(std::optional<std::string_view> retryAfter, int attempt) {
    using std::chrono::milliseconds;
    if (retryAfter) {
        const std::optional<std::int64_t> seconds = parseIntegerText(*retryAfter);
        // Capped before multiplying, so a huge value cannot overflow: 120 gives 30000 ms.
        if (seconds && *seconds > 0) return milliseconds(std::min<std::int64_t>(*seconds, 30) * 1000);
    }
    // Attempt 2 gives 500 << 2 = 2000 ms; from 4 on it stays at 8000.
    const int shift = std::clamp(attempt, 0, 4);
    return milliseconds(std::clamp<std::int64_t>(500LL << shift, 500, 8000));
}

}  // namespace kelu
