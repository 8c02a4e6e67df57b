// Calendar days: local dates without a time of day, and the day arithmetic the back office's
// filters need. A day is counted by the calendar, never as 86,400 seconds, so a daylight-saving
// change between two days moves nothing. Qt-free.
#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace kelu {

using CalendarDay = std::chrono::year_month_day;

// Today's local date (the C library's local time zone).
CalendarDay localToday();
// The local date of a moment.
CalendarDay localDayOf(std::time_t moment);
// The day `count` days after `day` (before it when negative), by the calendar.
CalendarDay addDays(CalendarDay day, int count);
// The first day of the day's month.
CalendarDay firstOfMonth(CalendarDay day);
// "yyyy-MM-dd".
std::string apiDate(CalendarDay day);
// "yyyy/MM/dd".
std::string displayDate(CalendarDay day);
// A day from its year, month and day numbers.
CalendarDay calendarDay(int year, unsigned month, unsigned day);

}  // namespace kelu
