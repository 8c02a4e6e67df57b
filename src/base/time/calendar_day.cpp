/*
 * Turns moments into local calendar days, moves days through the serial day count of std::chrono,
 * and writes both date texts through one helper that differs only in the separator.
 */
#include "base/time/calendar_day.h"

#include <cstdio>

namespace kelu {

CalendarDay calendarDay(int year, unsigned month, unsigned day) {
    return CalendarDay{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
}

CalendarDay localDayOf(std::time_t moment) {
    std::tm parts{};
    localtime_r(&moment, &parts);
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    return calendarDay(parts.tm_year + 1900, static_cast<unsigned>(parts.tm_mon + 1), static_cast<unsigned>(parts.tm_mday));
}

CalendarDay localToday() { return localDayOf(std::time(nullptr)); }

CalendarDay addDays(CalendarDay day, int count) {
    // The serial count carries over month ends: 2024-01-31 plus 1 gives 2024-02-01.
    return CalendarDay{std::chrono::sys_days(day) + std::chrono::days(count)};
}

CalendarDay firstOfMonth(CalendarDay day) { return CalendarDay{day.year(), day.month(), std::chrono::day(1)}; }

namespace {
std::string joined(CalendarDay day, char separator) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%c%02u%c%02u", static_cast<int>(day.year()), separator,
                  static_cast<unsigned>(day.month()), separator, static_cast<unsigned>(day.day()));
    return text;
}
}  // namespace

std::string apiDate(CalendarDay day) { return joined(day, '-'); }
std::string displayDate(CalendarDay day) { return joined(day, '/'); }

}  // namespace kelu
