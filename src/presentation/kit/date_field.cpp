/*
 * Keeps the date in _setup.value and redraws the field and its end button from it. A tap on the
 * field or on the drop-down mark runs the calendar dialog through the task launcher, and the
 * chosen day comes back through choose(). Both choosing and clearing store the value, refresh and
 * then call onChanged, so the form's callback meets a field that already shows the new state.
 */
#include "presentation/kit/date_field.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/kit_icons.h"

#include "core/l10n/kit_texts.h"
#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "presentation/kit/day_start.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/task_launcher.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

// An empty result covers both a cancelled dialog and one destroyed during the wait. The QPointer
// tells the second case, so chosen() is not called on a deleted dialog.
QCoro::Task<std::optional<QDate>> pickDate(QWidget *parent, QDate initial) {
    QPointer<DatePickDialog> dialog = new DatePickDialog(parent, initial);
    const int result = co_await runModal(dialog.data());
    if (result != QDialog::Accepted || !dialog) co_return std::nullopt;
    co_return dialog->chosen();
}

}  // namespace

// For 10 May 2024 this gives 1 January 2014 to 1 January 2026; only the year of `today` counts.
DateRange datePickerRange(const QDate &today) {
    return {QDate(today.year() - 10, 1, 1), QDate(today.year() + 2, 1, 1)};
}

DatePickDialog::DatePickDialog(QWidget *parent, const QDate &initial) : QDialog(parent), _calendar(new QCalendarWidget) {
    setObjectName(QStringLiteral("datePickDialog"));
    auto *layout = new QVBoxLayout(this);
    const DateRange range = datePickerRange(QDate::currentDate());
    _calendar->setLocale(QLocale(QLocale::Arabic));
    _calendar->setDateRange(range.first, range.last);
    // The calendar holds its selection within the range, so an initial day outside it moves to the
    // nearer end.
    _calendar->setSelectedDate(initial);
    layout->addWidget(_calendar);
    auto *cancel = DialogActionButton::cancel();
    auto *ok = new DialogActionButton(KitTexts::dateOk(), [this] { accept(); });
    // A day activated in the calendar, by double click or Enter, accepts the dialog as the OK
    // button does.
    connect(_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    layout->addWidget(new DialogActionsRow({cancel, ok}));
}

QDate DatePickDialog::chosen() const { return _calendar->selectedDate(); }

DateField::DateField(DateFieldSetup setup, QWidget *parent)
    : QWidget(parent), _setup(std::move(setup)), _launcher(new TaskLauncher(this, QStringLiteral("date field"))),
      _field(new QLineEdit), _end(new QToolButton) {
    setObjectName(QStringLiteral("invDateField"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::hair);
    column->addWidget(formFieldLabel(_setup.label));
    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpace::xxs);
    _field->setReadOnly(true);
    _field->addAction(kitIcon(KitIcon::calendar, AppColor::primary), QLineEdit::LeadingPosition);
    // The line edit has no click signal, so its mouse releases are caught in eventFilter().
    _field->installEventFilter(this);
    row->addWidget(_field, 1);
    _end->setObjectName(QStringLiteral("dateFieldEnd"));
    _end->setAutoRaise(true);
    connect(_end, &QToolButton::clicked, this, [this] {
        // The button's role is decided at the press. After a clear the value is gone, so the next
        // press opens the calendar.
        if (showsClear()) {
            _setup.value.reset();
            _refresh();
            if (_setup.onChanged) _setup.onChanged(std::nullopt);
        } else {
            tap();
        }
    });
    row->addWidget(_end);
    column->addLayout(row);
    addFormFieldNote(column, _setup.errorText, _setup.helpText);
    _field->setEnabled(_setup.enabled);
    _refresh();
}

void DateField::_refresh() {
    _field->setText(_setup.value ? Fmt::date(_setup.value) : QString());
    _end->setText(showsClear() ? QStringLiteral("✕") : QStringLiteral("▾"));
    _end->setEnabled(_setup.enabled);
}

void DateField::choose(const QDate &day) {
    // Noon keeps clear of clock changes around midnight, so the local date taken by startOfDay is
    // surely `day`.
    const QDateTime midnight = startOfDay(QDateTime(day, QTime(12, 0), Qt::LocalTime));
    _setup.value = midnight;
    _refresh();
    if (_setup.onChanged) _setup.onChanged(midnight);
}

void DateField::tap() {
    if (!_setup.enabled) return;
    // Converted to local time before the date is taken: a value of 22:30 UTC opens on the next day
    // where local time is two hours ahead. Without a value the calendar opens on today.
    const QDate initial = (_setup.value ? *_setup.value : QDateTime::currentDateTime()).toLocalTime().date();
    _launcher->start(pickDate(this, initial), [this](std::optional<QDate> day) {
        if (day) choose(*day);
    });
}

bool DateField::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _field && event->type() == QEvent::MouseButtonRelease) tap();
    // The event is passed on, so the field still handles the release itself.
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelu
