/*
 * Reads one field at a time and checks its JSON kind: null gives none, the expected kind gives the
 * value, and anything else throws a JsonTypeError that names the key.
 */
#include "base/json/strict_json.h"

#include <cmath>
#include <limits>

namespace kelu {

namespace strict_json {

void requireObject(const Json &json, std::string_view record) {
    if (!json.is_object()) throw JsonTypeError(std::string(record), "an object");
}

std::optional<std::int64_t> intOrNull(const Json &json, std::string_view key) {
    const Json &value = jsonField(json, key);
    if (value.is_null()) return std::nullopt;
    if (value.is_number_integer()) return asInt(value);  // signed and unsigned
    if (value.is_number_float()) {
        // Cut toward zero, 12.9 to 12 and -12.9 to -12. The cast is undefined outside the int64
        // range, so the range is checked first.
        const double number = value.get<double>();
        // As a double this rounds up to 2^63, one past the largest int64, so `>=` refuses it;
        // -2^63 is exactly the smallest int64 and is accepted.
        constexpr double kLimit = 9223372036854775807.0;
        if (!std::isfinite(number) || number >= kLimit || number < -kLimit)
            throw JsonTypeError(std::string(key), "an integer in range");
        return static_cast<std::int64_t>(number);  // keeps the whole part
    }
    throw JsonTypeError(std::string(key), "a number");
}

std::optional<bool> boolOrNull(const Json &json, std::string_view key) {
    const Json &value = jsonField(json, key);
    if (value.is_null()) return std::nullopt;
    if (value.is_boolean()) return value.get<bool>();
    throw JsonTypeError(std::string(key), "a bool");
}

// An empty text comes back as "", not as none.
std::optional<std::string> stringOrNull(const Json &json, std::string_view key) {
    const Json &value = jsonField(json, key);
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return value.get<std::string>();
    throw JsonTypeError(std::string(key), "a text");
}

}  // namespace strict_json

}  // namespace kelu
