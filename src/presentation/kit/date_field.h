// DateField: a form field of one date. It shows the date ("yyyy/MM/dd") with a calendar mark
// in front and, at the end, a clear button (when it may clear and holds a date) or a drop-down
// mark. The accounting forms use this field with its help text and enabled flag. A
// tap (while enabled) opens a calendar from 1 January ten years back to 1 January two years ahead; the
// day chosen reaches the form as that day at 00:00 local time; cancelling changes nothing.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace kelu {

class TaskLauncher;

// The calendar's first and last dates for a given today.
struct DateRange {
    QDate first;
    QDate last;
};
DateRange datePickerRange(const QDate &today);

struct DateFieldSetup {
    QString label;
    std::optional<QDateTime> value;
    std::function<void(std::optional<QDateTime>)> onChanged;
    QString errorText;
    bool clearable = false;
    // The line under the field when it shows no error (as the accounting forms use it).
    QString helpText;
    // A disabled field opens no calendar and offers no clear button.
    bool enabled = true;
};

// The calendar dialog of the field.
class DatePickDialog : public QDialog {
    Q_OBJECT
public:
    DatePickDialog(QWidget *parent, const QDate &initial);
    QCalendarWidget *calendar() const { return _calendar; }
    QDate chosen() const;

private:
    QCalendarWidget *_calendar;
};

class DateField : public QWidget {
    Q_OBJECT
public:
    explicit DateField(DateFieldSetup setup, QWidget *parent = nullptr);

    QLineEdit *field() const { return _field; }
    QToolButton *endButton() const { return _end; }
    bool showsClear() const { return _setup.enabled && _setup.clearable && _setup.value.has_value(); }
    // Hands a chosen day to the form (as the dialog does).
    void choose(const QDate &day);
    void tap();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _refresh();

    DateFieldSetup _setup;
    TaskLauncher *_launcher;
    QLineEdit *_field;
    QToolButton *_end;
};

}  // namespace kelu
