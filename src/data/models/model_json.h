// Writers shared by the REST models' toJson, the counterparts of the lenient readers of
// base/json/json_utils.h and core/utils/json_date.h, and the one reader those lack.
//
// Every REST model lives in the namespace `rest`, apart from the local records of the same
// names (a cart's sales line, the app's brand mark).
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu {

namespace rest {

// The value, or JSON null for none.
template <typename T>
Json orNull(const std::optional<T> &value) {
    return value ? Json(*value) : Json();
}

// Each model's toJson, in list order.
template <typename T>
Json listJson(const std::vector<T> &models) {
    Json list = Json::array();
    for (const T &model : models) list.push_back(model.toJson());
    return list;
}

// A date as asDate reads it back: "yyyy-MM-dd" for a local midnight (a date without time),
// otherwise an ISO-8601 date-time, with milliseconds only when there are some and "Z" for
// UTC; none gives JSON null.
Json dateJson(const std::optional<QDateTime> &value);

// "yyyy-MM-dd" from the date's own calendar fields (no change of zone); none gives JSON null.
Json dayJson(const std::optional<QDateTime> &value);

// A flag that exists only when the object carries the key (read by asBool; a null member
// counts as present and reads false).
std::optional<bool> asBoolIfPresent(const Json &object, std::string_view key);

// The text with blanks removed at both ends (Unicode white space).
std::string trimmedText(const std::string &text);

}  // namespace rest

}  // namespace kelu
