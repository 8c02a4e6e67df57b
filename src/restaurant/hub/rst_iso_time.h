// Time stamps as the restaurant's maps write them: UTC, ISO-8601 with milliseconds and "Z"; and
// a moment as the Qt-free domain takes it.
#pragma once

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

// The text Qt writes for the UTC moment with Qt::ISODateWithMs ("2025-03-05T19:07:00.000Z"),
// written here from the moment's milliseconds for the years 0 to 9999 (Qt's own for any other).
std::string rstIsoText(const QDateTime &at);
// The same for the moment `ms` milliseconds after the epoch.
std::string rstIsoTextOfMs(std::int64_t ms);

inline nlohmann::ordered_json rstIso(const QDateTime &at) {
    if (!at.isValid()) return nullptr;
    return rstIsoText(at);
}
inline nlohmann::ordered_json rstIso(const std::optional<QDateTime> &at) {
    return at ? rstIso(*at) : nlohmann::ordered_json();
}

// The moment to the whole second, for the domain's rules (the business day).
inline std::chrono::sys_seconds rstInstant(const QDateTime &at) {
    return std::chrono::sys_seconds(std::chrono::seconds(at.toSecsSinceEpoch()));
}

}  // namespace kelu
