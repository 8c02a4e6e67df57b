/*
 * Converts a moment to local time before taking its date, so a UTC value yields the local day's
 * midnight.
 */
#include "presentation/kit/day_start.h"

namespace kelu {

QDateTime startOfDay(const std::optional<QDateTime> &at) {
    const QDateTime local = (at ? *at : QDateTime::currentDateTime()).toLocalTime();
    return QDateTime(local.date(), QTime(0, 0), Qt::LocalTime);
}

QDateTime startOfToday() { return startOfDay(); }

}  // namespace kelu
