// RstJsonReaders: the lenient readers of every restaurant value that arrives as decoded JSON
// (command payloads, the cloud's configuration, stored JSON columns), without Qt. None of them
// fails: a value of an unexpected kind gives the default, none, or an empty collection. The
// storage layer's `J` adds the date reader to these.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

struct RstJsonReaders {
    using Json = nlohmann::ordered_json;

    // Null and the empty text give none; any other value its text form.
    static std::optional<std::string> stringOrNull(const Json &value);
    static std::string string(const Json &value, const std::string &fallback = {});
    // Integers as they are, reals and real-number texts truncated toward zero, integer texts
    // (decimal, or hexadecimal after "0x"); anything else none.
    static std::optional<std::int64_t> intOrNull(const Json &value);
    static std::int64_t integer(const Json &value, std::int64_t fallback = 0);
    // Numbers, and texts that read as a real number ("NaN" and "Infinity" included).
    static std::optional<double> doubleOrNull(const Json &value);
    static double number(const Json &value, double fallback = 0.0);
    // Booleans, numbers (not 0), the texts "true"/"1"/"false"/"0" in any case; else the default.
    static bool boolean(const Json &value, bool fallback = false);
    // An object copied; anything else an empty object.
    static Json map(const Json &value);
    // The objects of a list; anything else an empty list.
    static Json mapList(const Json &value);
};

}  // namespace kelu
