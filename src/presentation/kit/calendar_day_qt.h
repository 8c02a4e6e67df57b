// Calendar days at the toolkit's edge: to and from QDate.
#pragma once

#include "base/time/calendar_day.h"

#include <QDate>

namespace kelu {

inline QDate toQDate(CalendarDay day) {
    return QDate(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                 static_cast<int>(static_cast<unsigned>(day.day())));
}

inline CalendarDay fromQDate(const QDate &date) {
    return calendarDay(date.year(), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

}  // namespace kelu
