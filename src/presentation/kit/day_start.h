// The start of a local day: the given local date-time (default now) cut to 00:00.
#pragma once

#include <QDateTime>

#include <optional>

namespace kelu {

QDateTime startOfDay(const std::optional<QDateTime> &at = std::nullopt);
QDateTime startOfToday();

}  // namespace kelu
