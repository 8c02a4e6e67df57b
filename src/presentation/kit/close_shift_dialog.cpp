/*
 * Takes a counted amount from the field, shows its difference from the expected cash, and sends it
 * to the shift service. Each text change runs _follow, which rebuilds the difference row, the
 * error line and the close button's state from the text. submit then sets `_busy`, which blocks a
 * second request until the first fails; success accepts the dialog instead. The awaiting
 * showCloseShiftDialog turns the modal result into a bool.
 */
#include "presentation/kit/close_shift_dialog.h"

#include "core/l10n/connection_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/l10n/shift_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "domain/pos/cash_reckoning.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/server_message.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/kit/cash_dialog_parts.h"
#include "presentation/kit/currency_amount.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kelu {

QString overShortWord(OverShort kind) {
    switch (kind) {
    case OverShort::shortage: return ShiftTexts::shortageLabel();
    case OverShort::surplus: return ShiftTexts::surplusLabel();
    case OverShort::matched: break;
    }
    // The matched case breaks out to this return, which also serves a value outside the three
    // cases.
    return ShiftTexts::matchedLabel();
}

QColor overShortColour(OverShort kind, const QWidget *context) {
    const AppPalette &colours = AppColors::paletteOf(context);
    switch (kind) {
    case OverShort::shortage: return colours.error;
    case OverShort::surplus: return colours.success;
    case OverShort::matched: break;
    }
    return colours.textSecondary;
}

// The row is returned without a parent, so the caller must put it in a layout; `context` only
// supplies the palette.
QWidget *overShortRow(double difference, const QString &symbol, QWidget *context) {
    const OverShort kind = classifyOverShort(difference);
    const QColor colour = overShortColour(kind, context);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("overShortRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(ShiftTexts::overShortLabel() + QStringLiteral(" · ") + overShortWord(kind));
    label->setObjectName(QStringLiteral("overShortLabel"));
    auto *amount = new QLabel(money(symbol, difference));
    amount->setObjectName(QStringLiteral("overShortAmount"));
    amount->setLayoutDirection(Qt::LeftToRight);
    amount->setProperty("colour", colour.name());
    label->setProperty("colour", colour.name());
    // A colour that has no matching tone falls back to the primary one, while the `colour`
    // property still carries the class's colour.
    const TextTone tone = AppStyle::toneIn(colour).value_or(TextTone::primary);
    AppStyle::setLook(label, {.weight = TextWeight::bold, .tone = tone});
    AppStyle::setLook(amount, {.size = TextSize::subtitle, .weight = TextWeight::black, .tone = tone});
    layout->addWidget(label, 1);
    layout->addWidget(amount);
    return row;
}

CloseShiftDialog::CloseShiftDialog(QWidget *parent, std::shared_ptr<ShiftService> shifts, rest::ShiftSummary summary,
                                   QString symbol)
    : QDialog(parent), _shifts(std::move(shifts)), _summary(summary), _symbol(std::move(symbol)),
      _tasks(new TaskLauncher(this, QStringLiteral("close shift"))) {
    QVBoxLayout *layout = cashDialogColumn(this, QStringLiteral("closeShiftDialog"), ShiftTexts::closeShiftAction(), 380);

    auto *expected = new QHBoxLayout;
    auto *expectedLabel = new QLabel(ShiftTexts::expectedCashLabel());
    AppStyle::setTone(expectedLabel, TextTone::secondary);
    // Comes from the summary copied at construction, so it stays the same while the dialog is
    // open.
    auto *expectedAmount = new QLabel(money(_symbol, _summary.expectedCash));
    expectedAmount->setObjectName(QStringLiteral("expectedCash"));
    expectedAmount->setLayoutDirection(Qt::LeftToRight);
    AppStyle::setWeight(expectedAmount, TextWeight::bold);
    expected->addWidget(expectedLabel, 1);
    expected->addWidget(expectedAmount);
    layout->addLayout(expected);

    const CashAmountField counted = addCashAmountField(layout, ShiftTexts::countedCashLabel(), QStringLiteral("countedCash"));
    _field = counted.edit;
    _error = counted.error;
    // A fixed place for the difference row, so each replacement lands between the error line and
    // the buttons.
    _overShortSlot = new QWidget;
    auto *slot = new QVBoxLayout(_overShortSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_overShortSlot);
    connect(_field, &QLineEdit::textChanged, this, &CloseShiftDialog::_follow);
    connect(_field, &QLineEdit::returnPressed, this, &CloseShiftDialog::submit);

    _cancel = DialogActionButton::cancel();
    _close = new DialogActionButton(ShiftTexts::closeShiftAction(), [this] { submit(); }, DialogActionKind::destructive);
    layout->addSpacing(AppSpace::xs);
    layout->addWidget(new DialogActionsRow({_cancel, _close}));
    // No text change has happened yet, so this first call is what disables the close button for
    // the empty field.
    _follow();
    // Waits for the next turn of the event loop, by when the dialog can be on screen; the field as
    // context drops the call if it is destroyed first.
    QTimer::singleShot(0, _field, [field = _field] { field->setFocus(); });
}

std::optional<double> CloseShiftDialog::amount() const { return readCashAmount(_field->text().toStdString()); }

// Asks isHidden, not isVisible, because a child of a dialog that is not on screen is never visible
// even when its error is set.
QString CloseShiftDialog::errorText() const { return _error->isHidden() ? QString() : _error->text(); }

void CloseShiftDialog::_setError(const QString &text) { setCashAmountError({_field, _error}, text); }

// Blank text gives neither an amount nor an error, only a disabled close button. With 200
// expected, typing 190 builds a row for -10.
void CloseShiftDialog::_follow() {
    const std::optional<double> counted = amount();
    if (_overShort) {
        // deleteLater waits for the event loop, so the old row is hidden now to keep it from
        // showing beside the new one.
        _overShort->hide();
        _overShort->deleteLater();
        _overShort = nullptr;
    }
    if (counted) {
        _overShort = overShortRow(*counted - _summary.expectedCash, _symbol, this);
        _overShortSlot->layout()->addWidget(_overShort);
    }
    // Typed text that gives no amount says so at once; a failure of the last close stays shown
    // until the text changes.
    const bool unreadable = !counted && !_field->text().trimmed().isEmpty();
    _setError(unreadable ? SaleTexts::amountRequired() : _failure);
    _failure.clear();
    // The field can still be edited during a request, so `_busy` is tested here too; otherwise
    // typing would enable the button again.
    _close->setEnabled(!_busy && counted.has_value());
}

void CloseShiftDialog::submit() {
    const std::optional<double> counted = amount();
    // Return in the field calls this directly, past the disabled button, so the same conditions
    // are checked again.
    if (_busy || !counted) return;
    _busy = true;
    _failure.clear();
    _setError(QString());
    _close->setBusy(true);
    _close->setEnabled(false);
    // Success leaves `_busy` set, so nothing more can be sent while the dialog goes away.
    _tasks->start(
        _shifts->close(*counted), [this](ShiftWithSummary) { accept(); },
        [this](std::exception_ptr error) {
            _busy = false;
            _close->setBusy(false);
            // The text may have changed since the request was sent, so the amount is read again
            // before another try is offered.
            _close->setEnabled(amount().has_value());
            // The server's reason when it refused the close (its own text, or the close failure
            // text when it gave none); the connection text for anything else.
            _setError(serverMessageOr(error, ConnectionTexts::networkErrorSetup()));
            // Emitted last, so a listener finds the dialog no longer busy and its error text in
            // place.
            emit failed();
        });
}

QCoro::Task<bool> showCloseShiftDialog(QWidget *context, std::shared_ptr<ShiftService> shifts, rest::CashShift shift,
                                       rest::ShiftSummary summary, QString symbol) {
    (void)shift;  // the service closes the device's current shift
    auto *dialog = new CloseShiftDialog(context, std::move(shifts), summary, std::move(symbol));
    const int result = co_await runModal(dialog);
    co_return result == QDialog::Accepted;
}

}  // namespace kelu
