/*
 * Turns an entered opening amount into a shift opened through the service and hands that shift to
 * an awaiting caller. Enter and the confirm button both lead to submit, which reads the field,
 * marks the dialog busy and starts the call. Success stores the shift and accepts the dialog;
 * failure clears the busy mark and shows a message, ready for another try.
 */
#include "presentation/kit/open_shift_dialog.h"

#include "core/l10n/connection_texts.h"
#include "core/l10n/home_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/l10n/shift_texts.h"
#include "core/theme/app_tokens.h"
#include "domain/pos/cash_reckoning.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/server_message.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/kit/cash_dialog_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kelu {

OpenShiftDialog::OpenShiftDialog(QWidget *parent, std::shared_ptr<ShiftService> shifts)
    : QDialog(parent), _shifts(std::move(shifts)), _tasks(new TaskLauncher(this, QStringLiteral("open shift"))) {
    QVBoxLayout *layout = cashDialogColumn(this, QStringLiteral("openShiftDialog"), ShiftTexts::openShiftAction(), 360);
    const CashAmountField amount = addCashAmountField(layout, ShiftTexts::openingFloatLabel(), QStringLiteral("openingFloat"));
    _field = amount.edit;
    _error = amount.error;
    connect(_field, &QLineEdit::returnPressed, this, &OpenShiftDialog::submit);
    _cancel = DialogActionButton::cancel();
    _confirm = new DialogActionButton(HomeTexts::confirm(), [this] { submit(); }, DialogActionKind::success);
    layout->addSpacing(AppSpace::xs);
    layout->addWidget(new DialogActionsRow({_cancel, _confirm}));
    // Runs once control is back in the event loop, and is dropped if the field is destroyed first.
    QTimer::singleShot(0, _field, [field = _field] { field->setFocus(); });
}

QString OpenShiftDialog::errorText() const { return _error->isHidden() ? QString() : _error->text(); }

void OpenShiftDialog::_setError(const QString &text) { setCashAmountError({_field, _error}, text); }

void OpenShiftDialog::_setBusy(bool busy) {
    _busy = busy;
    _confirm->setBusy(busy);
}

void OpenShiftDialog::submit() {
    // Enter in the field gets here without the button, so this check keeps a second request from
    // starting while one runs.
    if (_busy) return;
    _setError(QString());
    // An amount that cannot be read is never taken for 0.
    const std::optional<double> amount = readCashAmount(_field->text().toStdString());
    // Tests whether an amount was read, not its value: a float read as 0 goes on to the service.
    if (!amount) {
        _setError(SaleTexts::amountRequired());
        emit failed();
        return;
    }
    _setBusy(true);
    _tasks->start(
        _shifts->open(*amount),
        [this](ShiftWithSummary shift) {
            // Stored before accept(), which emits accepted at once: the handler in
            // showOpenShiftDialog copies opened() right then.
            _opened = std::move(shift);
            accept();
        },
        [this](std::exception_ptr error) {
            _setBusy(false);
            _setError(serverMessageOr(error, ConnectionTexts::networkErrorSetup()));
            emit failed();
        });
}

QCoro::Task<std::optional<ShiftWithSummary>> showOpenShiftDialog(QWidget *context, std::shared_ptr<ShiftService> shifts) {
    auto *dialog = new OpenShiftDialog(context, std::move(shifts));
    // Lives in the coroutine's frame, so the handler's reference stays valid while runModal is
    // awaited.
    std::optional<ShiftWithSummary> opened;
    // The result is read before runModal deletes the dialog.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, &opened] { opened = dialog->opened(); });
    const int result = co_await runModal(dialog);
    if (result != QDialog::Accepted) co_return std::nullopt;
    co_return opened;
}

}  // namespace kelu
