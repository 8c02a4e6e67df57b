/*
 * Turns loosely typed JSON values into the numbers and times of the cash-shift models. The free
 * functions do the conversion, and the codec structs at the end only look up a key and pass its
 * value on to them.
 */
#include "data/models/pos/shift_readers.h"

#include "core/utils/iso_date_time.h"

#include <cmath>

namespace kelu {

namespace rest {

std::optional<double> shiftRealOrNull(const Json &value) {
    return readDecimal(value, DecimalPolicy::plain);
}

double shiftReal(const Json &value) { return shiftRealOrNull(value).value_or(0); }

std::int64_t shiftWhole(const Json &value) {
    if (value.is_number_float()) {
        // A decimal beyond the integers reads as 0 here, not as the nearest end.
        const double number = value.get<double>();
        // 9.2e18 lies just under the 64-bit limit of about 9.223e18, so any decimal that passes
        // fits: 1e19 gives 0, 12.7 goes on and becomes 12. NaN needs the isfinite test, as it
        // fails every comparison.
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return 0;
    }
    return readInteger(value, IntegerPolicy::truncating).value_or(0);
}

std::optional<QDateTime> shiftTime(const Json &value) {
    if (value.is_null()) return std::nullopt;
    return parseIsoDateTime(QString::fromStdString(asString(value)));
}

namespace shift_fields {

// The member's type picks the overload: a plain double gets 0 for an unreadable value, an optional
// one becomes empty.
void Real::read(const Json &object, const char *key, double &out) {
    out = shiftReal(jsonField(object, key));
}
void Real::read(const Json &object, const char *key, std::optional<double> &out) {
    out = shiftRealOrNull(jsonField(object, key));
}
void Whole::read(const Json &object, const char *key, std::int64_t &out) {
    out = shiftWhole(jsonField(object, key));
}
void Time::read(const Json &object, const char *key, std::optional<QDateTime> &out) {
    out = shiftTime(jsonField(object, key));
}

}  // namespace shift_fields

}  // namespace rest

}  // namespace kelu
