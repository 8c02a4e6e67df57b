/*
 * Splits a key at the dot after its line number, accepting decimal digits only.
 */
#include "base/text/line_error_keys.h"

namespace kelu {

std::optional<std::pair<int, std::string>> lineErrorKey(const std::string &key) {
    if (key.rfind("lines.", 0) != 0) return std::nullopt;
    const std::size_t dot = key.find('.', 6);
    if (dot == std::string::npos || dot == 6) return std::nullopt;
    int index = 0;
    for (std::size_t i = 6; i < dot; ++i) {
        // The limit is tested before multiplying, so index reaches 1000009 at most and cannot
        // overflow.
        if (key[i] < '0' || key[i] > '9' || index > 100000) return std::nullopt;
        index = index * 10 + (key[i] - '0');
    }
    return std::pair{index, key.substr(dot)};
}

}  // namespace kelu
