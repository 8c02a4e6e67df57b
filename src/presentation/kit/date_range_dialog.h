// DateRangeDialog: the picker of a date range, two calendars (first day, last day) that offer
// 1 January five years before the current year to 1 January of the next year. It answers the
// two days, or nothing when closed without a choice; a last day before the first is taken as
// the first day.
#pragma once

#include "base/time/calendar_day.h"

#include <QDialog>

#include <optional>
#include <utility>

class QCalendarWidget;

namespace kelu {

class DateRangeDialog : public QDialog {
    Q_OBJECT
public:
    DateRangeDialog(QWidget *parent, CalendarDay first, CalendarDay last, CalendarDay today);
    QCalendarWidget *firstCalendar() const { return _first; }
    QCalendarWidget *lastCalendar() const { return _last; }
    std::pair<CalendarDay, CalendarDay> chosen() const;

private:
    QCalendarWidget *_first;
    QCalendarWidget *_last;
};

}  // namespace kelu
