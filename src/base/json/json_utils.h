// Lenient JSON readers: turn a decoded JSON value of any kind into the type a model field needs,
// never failing. Every unexpected kind gives the fallback, null or an empty collection.
//
//   asString       null -> fallback; bool -> "true"/"false"; number -> its shortest text
//                  ("3.0" for a whole double); text -> itself; list, map -> their JSON text
//   asStringOrNull as asString, but null and the empty text give none
//   asInt          bool -> 1/0; integer -> itself; double -> truncated toward zero;
//                  text -> parsed as an integer (fallback when it does not parse)
//   asDouble       bool -> 1/0; number -> itself; text -> every "," removed, then parsed
//   asBool         null -> fallback; number -> not 0; text -> "1", "true" or "yes" (trimmed,
//                  any case); anything else false
//   asMap          an object as it is; anything else an empty object
//   asList         the elements of a list that are objects, each through the element reader
//
// Every family of lenient readers (these, the catalog's, the pricing's, the POS configuration's,
// the cash shift's) reads numbers through readInteger and readDecimal, each with a named policy:
//
//   IntegerPolicy::truncating    a JSON decimal loses its fraction (out of range: the nearest
//                                end of the range; NaN: 0) -- these readers, the cash shift's
//   IntegerPolicy::integersOnly  a JSON decimal, even a whole one (5.0), is no integer -- the
//                                catalog's, the pricing's and the POS configuration's readers
//   DecimalPolicy::plain         a text reads only as a plain decimal number -- the catalog's,
//                                the pricing's and the cash shift's readers
//   DecimalPolicy::commasIgnored every "," of a text is removed first ("1,234.5") -- these readers
//
// Common to all: a JSON integer is itself (an unsigned one above the range is the largest
// integer); a text is read by parseIntegerText / parseDecimalText (so the text "5.0" is never an
// integer); every other kind (null, bool, list, object) gives none. The strict readers
// (strict_json.h) throw for a wrong kind instead.
//
// Qt-free: the domain decoders read with these as well.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kelu {

using Json = nlohmann::ordered_json;

// The member `key` of an object, or a JSON null when `value` is no object or lacks the key.
// The reference stays valid as long as `value` does.
const Json &jsonField(const Json &value, std::string_view key);

// Whether `value` is an object holding `key` (a null member counts as present).
bool jsonHas(const Json &value, std::string_view key);

enum class IntegerPolicy { truncating, integersOnly };
enum class DecimalPolicy { plain, commasIgnored };

std::optional<std::int64_t> readInteger(const Json &value, IntegerPolicy policy);
std::optional<double> readDecimal(const Json &value, DecimalPolicy policy);

std::string asString(const Json &value, std::string_view fallback = "");
std::optional<std::string> asStringOrNull(const Json &value);

std::int64_t asInt(const Json &value, std::int64_t fallback = 0);
std::optional<std::int64_t> asIntOrNull(const Json &value);

double asDouble(const Json &value, double fallback = 0);
std::optional<double> asDoubleOrNull(const Json &value);

bool asBool(const Json &value, bool fallback = false);

Json asMap(const Json &value);

template <typename Reader>
auto asList(const Json &value, Reader &&reader)
    -> std::vector<std::decay_t<std::invoke_result_t<Reader &, const Json &>>> {
    std::vector<std::decay_t<std::invoke_result_t<Reader &, const Json &>>> out;
    if (!value.is_array()) return out;
    for (const Json &element : value) {
        if (element.is_object()) out.push_back(reader(element));
    }
    return out;
}

// The shortest text that reads back as the same double, always with a point or an exponent
// ("3.0", "0.1", "1e+21"). Non-finite values give "NaN", "Infinity" or "-Infinity".
std::string shortestDoubleText(double value);

// Strict number parses shared by the readers: an optional sign and decimal digits (integers),
// and for decimals a point, fraction and exponent. Blanks around the number are accepted.
// Out-of-range integers and non-finite decimals do not parse.
std::optional<std::int64_t> parseIntegerText(std::string_view text);
std::optional<double> parseDecimalText(std::string_view text);

}  // namespace kelu
