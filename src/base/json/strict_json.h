// Strict readers of the device records: an absent key or a null takes the default, a present
// value of the wrong JSON kind throws JsonTypeError. Qt-free.
#pragma once

#include "base/json/json_type_error.h"
#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelu {

namespace strict_json {

// Throws JsonTypeError unless `json` is an object.
void requireObject(const Json &json, std::string_view record);

std::optional<std::int64_t> intOrNull(const Json &json, std::string_view key);
std::optional<bool> boolOrNull(const Json &json, std::string_view key);
std::optional<std::string> stringOrNull(const Json &json, std::string_view key);

inline std::int64_t intOr(const Json &json, std::string_view key, std::int64_t fallback) {
    return intOrNull(json, key).value_or(fallback);
}
inline bool boolOr(const Json &json, std::string_view key, bool fallback) {
    return boolOrNull(json, key).value_or(fallback);
}
inline std::string stringOr(const Json &json, std::string_view key, std::string fallback) {
    auto value = stringOrNull(json, key);
    return value ? std::move(*value) : std::move(fallback);
}

}  // namespace strict_json

}  // namespace kelu
