// A new cheque's due date: thirty calendar days after the day it is entered, counted by the
// calendar so that a change to or from daylight-saving time moves nothing. Qt-free.
#pragma once

#include "base/time/calendar_day.h"

namespace kelu::treasury {

inline constexpr int kChequeDueDays = 30;

inline CalendarDay chequeDueDay(CalendarDay entered) { return addDays(entered, kChequeDueDays); }

}  // namespace kelu::treasury
