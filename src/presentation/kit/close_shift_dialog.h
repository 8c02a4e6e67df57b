// The close-shift dialog of the till: the cash the shift should hold, the counted cash, and as
// the count is typed whether the drawer is short, over or matched; then the device's shift is
// closed on the server through ShiftService.close. A count that is unreadable or negative
// gives no amount (an error under the field, close disabled) and is never sent. A refusal by
// the server shows the server's message; any other failure the connection text. Cancel and a
// click outside close it with nothing at any time; a late answer is then dropped.
#pragma once

#include "data/services/shift_service.h"

#include <QCoro/QCoroTask>
#include <QColor>
#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QWidget;

namespace kelu {

class DialogActionButton;
class TaskLauncher;
enum class OverShort;

// The label and colour of an over/short class, shared with the shift screen's reconciliation.
QString overShortWord(OverShort kind);
QColor overShortColour(OverShort kind, const QWidget *context);
// "Over / short · <label>" on the left, the difference as money on the right, both in the class's
// colour.
QWidget *overShortRow(double difference, const QString &symbol, QWidget *context);

class CloseShiftDialog : public QDialog {
    Q_OBJECT
public:
    CloseShiftDialog(QWidget *parent, std::shared_ptr<ShiftService> shifts, rest::ShiftSummary summary, QString symbol);

    void submit();
    // The counted amount of the field, none when it gives none.
    std::optional<double> amount() const;
    bool busy() const { return _busy; }
    QString errorText() const;
    QLineEdit *field() const { return _field; }
    DialogActionButton *closeButton() const { return _close; }
    DialogActionButton *cancelButton() const { return _cancel; }
    // The over/short line (null while the field gives no amount).
    QWidget *overShortLine() const { return _overShort; }

signals:
    void failed();

private:
    void _follow();
    void _setError(const QString &text);

    std::shared_ptr<ShiftService> _shifts;
    rest::ShiftSummary _summary;
    QString _symbol;
    TaskLauncher *_tasks;
    QLineEdit *_field;
    QLabel *_error;
    QWidget *_overShortSlot;
    QWidget *_overShort = nullptr;
    DialogActionButton *_cancel;
    DialogActionButton *_close;
    bool _busy = false;
    QString _failure;
};

// True after a successful close; false when the dialog was dismissed.
QCoro::Task<bool> showCloseShiftDialog(QWidget *context, std::shared_ptr<ShiftService> shifts, rest::CashShift shift,
                                       rest::ShiftSummary summary, QString symbol);

}  // namespace kelu
