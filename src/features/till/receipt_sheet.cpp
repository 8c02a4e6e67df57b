/*
 * Asks for one amount and stores it as a receipt through SalePushService. The button and Enter
 * both lead to save(), which starts the _saveFlow coroutine; this checks the amount, locks the
 * button, waits for the write and then either accepts the dialog or unlocks it with an error.
 * _saving is the shared guard against a second write. The flow can outlast the dialog, so after
 * the wait it looks at a QPointer before it touches a member.
 */
#include "features/till/receipt_sheet.h"

#include "core/l10n/connection_texts.h"
#include "core/theme/app_tokens.h"
#include "features/till/payment_sheet_strings.h"
#include "features/till/receipt_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "data/services/sale_push_service.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/sheet_placement.h"
#include "presentation/kit/task_launcher.h"
#include "features/till/amount_field.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu {

ReceiptSheet::ReceiptSheet(QWidget *parent, std::shared_ptr<SalePushService> push, int decimals)
    : QDialog(parent), _push(std::move(push)), _decimals(decimals), _amount(new QLineEdit), _error(new QLabel) {
    setObjectName(QStringLiteral("receiptSheet"));
    setWindowTitle(ReceiptTexts::newReceipt());
    setModal(true);
    setMinimumWidth(360);
    setMaximumWidth(520);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xlPlus, AppSpace::sm, AppSpace::xlPlus, AppSpace::lPlus);
    layout->setSpacing(AppSpace::sm);
    addSheetHandle(layout);
    auto *titleRow = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(22, 22));
    titleRow->addWidget(icon);
    auto *title = new QLabel(ReceiptTexts::newReceipt());
    AppStyle::setLook(title, {.size = TextSize::heading, .weight = TextWeight::bold});
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);
    auto *hint = new QLabel(ReceiptTexts::advanceHint());
    hint->setWordWrap(true);
    AppStyle::setTone(hint, TextTone::secondary);
    layout->addWidget(hint);
    layout->addWidget(new QLabel(SaleTexts::amountLabel()));
    _amount->setObjectName(QStringLiteral("receiptAmount"));
    // Restricting what can be typed does not replace the check in _saveFlow, where an empty or
    // unfinished amount is still refused.
    restrictToAmount(_amount);
    connect(_amount, &QLineEdit::returnPressed, this, &ReceiptSheet::save);
    layout->addWidget(_amount);
    _error->setObjectName(QStringLiteral("receiptError"));
    _error->setWordWrap(true);
    AppStyle::setLook(_error, {.size = TextSize::caption, .tone = TextTone::error});
    _error->hide();
    layout->addWidget(_error);
    _save = new DialogActionButton(ReceiptTexts::saveReceipt(), [this] { save(); }, DialogActionKind::primary,
                                   style()->standardIcon(QStyle::SP_DialogApplyButton));
    // Enter belongs to the field: the button must not also take it as the default.
    _save->setAutoDefault(false);
    layout->addWidget(_save);
    shapeSheet(this, opensWideSheet(parent));
    _amount->setFocus();
}

// An empty text hides the label, so clearing the error and showing one go through the same call.
void ReceiptSheet::_setError(const QString &text) {
    _error->setText(text);
    _error->setVisible(!text.isEmpty());
}

void ReceiptSheet::save() {
    if (_saving) return;
    // A launcher already among the sheet's children is used again, so repeated attempts after a
    // refused amount do not each add one.
    auto *tasks = findChild<TaskLauncher *>();
    if (!tasks) tasks = new TaskLauncher(this, QStringLiteral("receipt sheet"));
    tasks->start(_saveFlow(), [] {});
}

QCoro::Task<void> ReceiptSheet::_saveFlow() {
    QPointer<ReceiptSheet> self = this;
    if (_saving) co_return;
    // The amount is checked before _saving is set, so a refused amount leaves the sheet ready for
    // the next press and is not counted in _started.
    const AmountInput amount = readAmountField(_amount->text(), _decimals);
    if (!amount.ok()) {
        // Too many decimals has its own message with the allowed number; the other errors share
        // the one asking for an amount.
        _setError(amount.error == AmountInputError::tooManyDecimals ? PaymentSheetStrings::current().tooManyDecimals(_decimals)
                                                                    : SaleTexts::amountRequired());
        co_return;
    }
    _saving = true;
    ++_started;
    _setError(QString());
    _save->setBusy(true);
    _save->setEnabled(false);
    // The write goes on after the sheet is gone: the service outlives it.
    std::shared_ptr<SalePushService> push = _push;
    bool stored = false;
    try {
        co_await push->createStandaloneReceipt(*amount.value);
        stored = true;
    } catch (...) {
        stored = false;
    }
    // The sheet may have been deleted during the wait. Up to here only locals of the coroutine are
    // used, and nothing may touch a member before this test.
    if (!self) co_return;
    emit saveEnded(stored);
    // After a success _saving stays true and the button disabled, so a further press cannot store
    // a second receipt while the sheet closes.
    if (stored) {
        accept();
        co_return;
    }
    // After a failure the typed amount stays in the field and the lock is lifted, so the same
    // receipt can be tried again.
    _saving = false;
    _save->setBusy(false);
    _save->setEnabled(true);
    _setError(ConnectionTexts::genericError());
}

QCoro::Task<bool> showStandaloneReceiptSheet(QWidget *context, std::shared_ptr<SalePushService> push, int decimals) {
    auto *sheet = new ReceiptSheet(context, std::move(push), decimals);
    const int answer = co_await runModal(sheet);
    // Accepted comes from the accept() in _saveFlow after a finished write; a dismissed sheet
    // gives another code and thus false.
    co_return answer == QDialog::Accepted;
}

}  // namespace kelu
