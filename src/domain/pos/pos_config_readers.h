// The lenient readers of the stored POS configuration and tenders: unreadable values give the
// stated default, never an error.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace pos_config_readers {

// The text form of a value, or the fallback when it is absent (null) or its text form is empty.
inline std::string str(const Json &value, const std::string &fallback) {
    if (value.is_null()) return fallback;
    std::string text = asString(value);
    return text.empty() ? fallback : text;
}

// A decimal text: the trimmed text form when it reads as -?digits(.digits)?, else "0".
std::string dec(const Json &value);

// An integer as it is, else the integer its text form reads as, else none.
inline std::optional<std::int64_t> intOrNull(const Json &value) {
    return readInteger(value, IntegerPolicy::integersOnly);
}

// A JSON boolean as it is; absent gives the default; any other value is true only when its text
// form, lower-cased, is "1", "true" or "yes".
bool flag(const Json &value, bool fallback);

// Text or none: none when absent or when its text form is empty.
inline std::optional<std::string> optionalText(const Json &value) { return asStringOrNull(value); }

}  // namespace pos_config_readers

}  // namespace kelu
