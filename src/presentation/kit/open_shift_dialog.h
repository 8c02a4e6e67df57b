// The open-shift dialog of the till: the opening float, then a shift opened on the server
// through ShiftService.open. An amount that is empty, unreadable or negative is refused under
// the field and nothing is sent; a refusal by the server shows the server's message, any other
// failure the connection text; the dialog then stays open with what was typed. Cancel and a
// click outside close it with nothing at any time; a late answer is then dropped.
#pragma once

#include "data/services/shift_service.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace kelu {

class DialogActionButton;
class TaskLauncher;

class OpenShiftDialog : public QDialog {
    Q_OBJECT
public:
    OpenShiftDialog(QWidget *parent, std::shared_ptr<ShiftService> shifts);

    void submit();
    bool busy() const { return _busy; }
    QString errorText() const;
    QLineEdit *field() const { return _field; }
    QLabel *errorLabel() const { return _error; }
    DialogActionButton *confirmButton() const { return _confirm; }
    DialogActionButton *cancelButton() const { return _cancel; }
    const std::optional<ShiftWithSummary> &opened() const { return _opened; }

signals:
    // A submit ended without closing the dialog (refused or failed).
    void failed();

private:
    void _setError(const QString &text);
    void _setBusy(bool busy);

    std::shared_ptr<ShiftService> _shifts;
    TaskLauncher *_tasks;
    QLineEdit *_field;
    QLabel *_error;
    DialogActionButton *_cancel;
    DialogActionButton *_confirm;
    bool _busy = false;
    std::optional<ShiftWithSummary> _opened;
};

// The new shift and its money, or none when the dialog was dismissed.
QCoro::Task<std::optional<ShiftWithSummary>> showOpenShiftDialog(QWidget *context, std::shared_ptr<ShiftService> shifts);

}  // namespace kelu
