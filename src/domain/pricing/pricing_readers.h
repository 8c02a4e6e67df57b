// The lenient readers of the stored pricing JSON: a number as it is, else the number its text
// form reads as; an integer as it is, else the integer its text form reads as; and the walk over
// a stored array of records, each an object with an integer "id".
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace pricing_readers {

inline double num(const Json &value, double fallback) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return parseDecimalText(value.get_ref<const std::string &>()).value_or(fallback);
    return fallback;
}

inline std::optional<double> numOrNull(const Json &value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return parseDecimalText(value.get_ref<const std::string &>());
    return std::nullopt;
}

inline std::optional<std::int64_t> integer(const Json &value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_string()) return parseIntegerText(value.get_ref<const std::string &>());
    return std::nullopt;  // a double's text form ("5.0") is no integer, nor is a bool's or a list's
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
