/*
 * Turns a JSON string into a date through parseIsoDateTime; a value of another kind gives none.
 */
#include "restaurant/data/rst_json.h"

#include "core/utils/iso_date_time.h"

namespace kelu {

std::optional<QDateTime> J::dateOrNull(const Json &value) {
    if (!value.is_string()) return std::nullopt;
    const QString text = QString::fromStdString(value.get<std::string>());
    return parseIsoDateTime(text);
}

}  // namespace kelu
