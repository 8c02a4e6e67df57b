// Time stamps as the restaurant's maps write them: UTC, ISO-8601 with milliseconds and "Z".
#pragma once

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <optional>

namespace kelu {

inline nlohmann::ordered_json rstIso(const QDateTime &at) {
    if (!at.isValid()) return nullptr;
    return at.toUTC().toString(Qt::ISODateWithMs).toStdString();
}
inline nlohmann::ordered_json rstIso(const std::optional<QDateTime> &at) {
    return at ? rstIso(*at) : nlohmann::ordered_json();
}

}  // namespace kelu
