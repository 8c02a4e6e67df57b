// The lenient readers of the cash-shift models: a number or a number text reads as a number,
// anything else gives the default (booleans are no numbers here).
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>

namespace kelu {

namespace rest {

// A JSON number, or a text that parses as a decimal number; 0 otherwise.
double shiftReal(const Json &value);
// The same, none instead of 0.
std::optional<double> shiftRealOrNull(const Json &value);
// A JSON number made whole (fraction dropped), or a text that parses as a whole number; 0
// otherwise.
std::int64_t shiftWhole(const Json &value);
// The value's text parsed as an ISO-8601 date-time; none when absent or unparseable.
std::optional<QDateTime> shiftTime(const Json &value);

// The same readers as codecs of a model's field list (data/models/model_fields.h); the cash-shift
// models are read only.
namespace shift_fields {
struct Real {
    static void read(const Json &object, const char *key, double &out);
    static void read(const Json &object, const char *key, std::optional<double> &out);
};
struct Whole {
    static void read(const Json &object, const char *key, std::int64_t &out);
};
struct Time {
    static void read(const Json &object, const char *key, std::optional<QDateTime> &out);
};
}  // namespace shift_fields

}  // namespace rest

}  // namespace kelu
