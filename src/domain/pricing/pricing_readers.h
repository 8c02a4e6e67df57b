// The lenient readers of the stored pricing JSON: a number as it is, else the number its text
// form reads as; an integer as it is, else the integer its text form reads as; and the walk over
// a stored array of records, each an object with an integer "id".
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelu {

namespace pricing_readers {

inline double num(const Json &value, double fallback) {
    return readDecimal(value, DecimalPolicy::plain).value_or(fallback);
}

inline std::optional<double> numOrNull(const Json &value) {
    return readDecimal(value, DecimalPolicy::plain);
}

// A JSON decimal, even 5.0, is no integer, nor is a bool or a list.
inline std::optional<std::int64_t> integer(const Json &value) {
    return readInteger(value, IntegerPolicy::integersOnly);
}

// Calls visit(element, id) for each object of the stored JSON array that has an integer "id",
// in order; other elements are skipped, and an absent, empty or unreadable text gives none.
template <typename Visit>
void forEachRecord(std::optional<std::string_view> text, Visit &&visit) {
    if (!text || text->empty()) return;
    const Json root = Json::parse(*text, nullptr, false);
    if (!root.is_array()) return;
    for (const Json &element : root) {
        if (!element.is_object()) continue;
        if (const auto id = integer(jsonField(element, "id"))) visit(element, *id);
    }
}

}  // namespace pricing_readers

}  // namespace kelu
