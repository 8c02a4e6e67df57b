// The quick date ranges of the back office's document filter bars, counted in calendar days:
// "today", "last 7 days" (today and the 6 days before it, by the calendar, so a daylight-saving
// change inside the week moves nothing) and "this month" (the 1st to today); the accounting
// bar adds "all" (no bounds). A chip is drawn selected when the filter's range is the preset's
// on the same calendar days. Qt-free.
#pragma once

#include "base/time/calendar_day.h"

#include <optional>

namespace kelu {

enum class DatePreset { all, today, week, month };

struct DayRange {
    std::optional<CalendarDay> from;
    std::optional<CalendarDay> to;
    bool operator==(const DayRange &) const = default;
};

// The preset's range on the given today.
DayRange presetRange(DatePreset preset, CalendarDay today);
// Whether the range is the preset's: "all" when both ends are absent; the others when both ends
// are there and on the preset's days.
bool presetSelected(DatePreset preset, const DayRange &range, CalendarDay today);

}  // namespace kelu
