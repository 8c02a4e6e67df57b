// The lenient readers of the POS bootstrap reply: a value of the wrong kind never stops a
// catalog download, it reads as missing.
//
//   map        an object as it is; anything else an empty object
//   list       an array as it is; anything else an empty array
//   str        null -> ""; else the value's text (numbers in decimal, "true"/"false")
//   strOrNull  str, none when empty
//   utf8, utf8OrNull  str and strOrNull in UTF-8 (a text as it stands, without a QString)
//   intOrNull  an integer as it is; else the integer text of str ("12.0", "" -> none)
//   num        a number as a double; else the decimal text of str; 0 when that fails
//   numOrNull  null -> none; else num
//   flag       null -> orElse; a boolean as it is; else str in lower case is "1", "true", "yes"
//   dateOrNull str empty -> none; else an ISO-8601 date or date-time (zone: UTC; none: local)
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelu {

namespace catalog {

const Json &map(const Json &value);
const Json &list(const Json &value);
QString str(const Json &value);
std::optional<QString> strOrNull(const Json &value);
std::string utf8(const Json &value);
std::optional<std::string> utf8OrNull(const Json &value);
std::optional<std::int64_t> intOrNull(const Json &value);
double num(const Json &value);
std::optional<double> numOrNull(const Json &value);
bool flag(const Json &value, bool orElse = false);
std::optional<QDateTime> dateOrNull(const Json &value);

// The member of an object (null when absent or when `object` is no object).
inline const Json &at(const Json &object, std::string_view key) { return jsonField(object, key); }

} // namespace catalog

}  // namespace kelu
