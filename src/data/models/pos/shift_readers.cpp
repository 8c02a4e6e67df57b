#include "data/models/pos/shift_readers.h"

#include "core/utils/iso_date_time.h"

#include <cmath>

namespace rest {

std::optional<double> shiftRealOrNull(const Json &value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return parseDecimalText(value.get<std::string>());
    return std::nullopt;
}

double shiftReal(const Json &value) { return shiftRealOrNull(value).value_or(0); }

std::int64_t shiftWhole(const Json &value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return 0;
        return static_cast<std::int64_t>(std::trunc(number));
    }
    if (value.is_string()) return parseIntegerText(value.get<std::string>()).value_or(0);
    return 0;
}

std::optional<QDateTime> shiftTime(const Json &value) {
    if (value.is_null()) return std::nullopt;
    return parseIsoDateTime(QString::fromStdString(asString(value)));
}

}  // namespace rest
