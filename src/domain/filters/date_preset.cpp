/*
 * Turns a preset into days, and checks a range by rebuilding the preset's days for the given today
 * and comparing.
 */
#include "domain/filters/date_preset.h"

namespace kelu {

DayRange presetRange(DatePreset preset, CalendarDay today) {
    switch (preset) {
    case DatePreset::all: return {};
    case DatePreset::today: return {today, today};
    case DatePreset::week: return {addDays(today, -6), today};
    case DatePreset::month: return {firstOfMonth(today), today};
    }
    return {};
}

bool presetSelected(DatePreset preset, const DayRange &range, CalendarDay today) {
    if (preset == DatePreset::all) return !range.from && !range.to;
    if (!range.from || !range.to) return false;
    // On the 1st, today and month give the same range, so both match.
    return presetRange(preset, today) == range;
}

}  // namespace kelu
