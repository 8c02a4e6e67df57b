// How long to wait before sending a throttled (HTTP 429) request again. Qt-free.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace kelu {

// retryAfter: the reply's "Retry-After" header, when it has one; attempt: 0 for the first retry.
// A whole number of seconds above 0 is waited, at most 30 s; anything else (absent, 0, a date,
// no number) falls back to 500 ms x 2^attempt within 500..8000 ms.
std::chrono::milliseconds retryDelay(std::optional<std::string_view> retryAfter, int attempt);

}  // namespace kelu
