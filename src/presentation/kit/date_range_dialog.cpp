/*
 * Shows two independent calendars side by side and reads both selections when asked. Neither
 * calendar limits the other, so a reversed pair can be on screen; chosen() puts it in order while
 * reading and leaves the calendars as they are.
 */
#include "presentation/kit/date_range_dialog.h"

#include "core/l10n/accounting_texts.h"
#include "presentation/kit/calendar_day_qt.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "core/l10n/app_strings.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

namespace {

// Both calendars get the same limits from `today`, not from the day shown. With today in 2025 they
// run from 1 January 2020 to 1 January 2026.
QCalendarWidget *calendar(CalendarDay shown, CalendarDay today) {
    auto *widget = new QCalendarWidget;
    widget->setLocale(QLocale(QLocale::Arabic));
    widget->setMinimumDate(QDate(static_cast<int>(today.year()) - 5, 1, 1));
    widget->setMaximumDate(QDate(static_cast<int>(today.year()) + 1, 1, 1));
    widget->setSelectedDate(toQDate(shown));
    widget->setGridVisible(false);
    return widget;
}

}  // namespace

DateRangeDialog::DateRangeDialog(QWidget *parent, CalendarDay first, CalendarDay last, CalendarDay today)
    : QDialog(parent), _first(calendar(first, today)), _last(calendar(last, today)) {
    setObjectName(QStringLiteral("dateRangeDialog"));
    _first->setObjectName(QStringLiteral("rangeFirst"));
    _last->setObjectName(QStringLiteral("rangeLast"));
    auto *layout = new QVBoxLayout(this);
    auto *calendars = new QHBoxLayout;
    for (const auto &[label, widget] : {std::pair{AccountingTexts::dateFrom(), _first}, std::pair{AccountingTexts::dateTo(), _last}}) {
        auto *column = new QVBoxLayout;
        column->addWidget(new QLabel(label));
        column->addWidget(widget);
        calendars->addLayout(column);
    }
    // The labels and calendars have no parent until here; joining the dialog's layout makes them
    // its children.
    layout->addLayout(calendars);
    auto *ok = new DialogActionButton(AppStrings::confirm(), [this] { accept(); });
    ok->setObjectName(QStringLiteral("rangeOk"));
    auto *cancel = DialogActionButton::cancel();
    layout->addWidget(new DialogActionsRow({cancel, ok}));
}

std::pair<CalendarDay, CalendarDay> DateRangeDialog::chosen() const {
    const CalendarDay first = fromQDate(_first->selectedDate());
    CalendarDay last = fromQDate(_last->selectedDate());
    // sys_days turns the dates into day counts for the comparison. First 10 May and last 3 May
    // give 10 May twice.
    if (std::chrono::sys_days(last) < std::chrono::sys_days(first)) last = first;
    return {first, last};
}

}  // namespace kelu
