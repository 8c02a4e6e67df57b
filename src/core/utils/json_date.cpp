/*
 * Turns a loosely typed JSON value into an optional date by way of its text.
 */
#include "core/utils/json_date.h"

#include "core/utils/iso_date_time.h"

namespace kelu {

std::optional<QDateTime> asDate(const Json &value) {
    if (value.is_string())
        return parseIsoDateTime(QString::fromStdString(value.get<std::string>()));
    // 20240105 reads as 5 January 2024.
    if (value.is_number_integer())
        return parseIsoDateTime(QString::fromStdString(asString(value)));
    return std::nullopt;
}

}  // namespace kelu
