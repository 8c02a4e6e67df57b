// The checkout screen's commands to the hub: payments and their void, the bill's discount,
// service charge and customer, the close (also on the customer's account), receipts and going back
// to ordering.
#include "features/rst_checkout/rst_checkout_page.h"

#include "features/rst_checkout/rst_checkout_dialogs.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_choice_sheet.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_reason_dialog.h"
#include "rst_kit/rst_run.h"

#include "base/json/json_utils.h"
#include "core/theme/rst_colors.h"
#include "data/services/printing/print_message.h"
#include "restaurant/domain/rst_format.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/modal_result.h"
#include "presentation/navigation/page_stack.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_bill_calculator.h"
#include "restaurant/hub/rst_print_outcome.h"

#include <QLineEdit>
#include <QPointer>
#include <QUuid>

namespace kelu {

using Json = nlohmann::ordered_json;

// Stores the outcome as the page's "rstResult" property when there is one, then takes the page off
// the stack. Without a result the property stays as it was, so whoever reads it can tell a plain
// departure from true (closed) or false (back to ordering).
void RstCheckoutPage::_leave(std::optional<bool> result) {
    if (result) setProperty("rstResult", *result);
    PageStack *stack = PageStack::around(this);
    // indexOf gives -1 for a page that is not on the stack and 0 for the bottom one; neither may
    // be popped.
    if (!stack || stack->indexOf(this) <= 0) return;
    // Another page may lie on top by now, and popping then would remove that page instead of this
    // one.
    if (stack->top() == this) stack->pop();
}

// Records one payment: applies a typed discount first, checks the entries, sends the command, then
// takes the hub's answer into the bill and either closes it or stays for the next payment.
QCoro::Task<void> RstCheckoutPage::pay() {
    // The page can be destroyed during any co_await, so self is tested after each one before a
    // member is touched.
    QPointer<RstCheckoutPage> self = this;
    if (_busy || !_detail) co_return;
    // Applying the discount reloads the bill and, outside the amount split, works the amount out
    // again. It has to happen before the amount is read below, or the old total would be charged.
    if (_canDiscount() && _discountDirty()) {
        QCoro::Task<bool> applying = applyDiscount();
        const bool applied = co_await std::move(applying);
        if (!applied || !self) co_return;
    }
    const double amount = rstRound2(rstEntryNumber(_entries.amount));
    if (amount <= 0) co_return;
    // More than what is left is refused. Cash handed over above the amount belongs in the received
    // entry, which is where change comes from.
    if (amount > remaining() + kRstMoneyTolerance || closed()) co_return;
    const bool cash = _payMethod == RstPaymentMethod::cash;
    // This is checked before _busy is set, so the early return has nothing to undo.
    if (cash && rstReceivedShort(_entries)) {
        showRstMessage(this, _t[QStringLiteral("received_short")], true);
        co_return;
    }
    // From here a second pay(), a close or the way back returns at once, and the debounced reload
    // is skipped. The refresh then greys the pay button.
    _busy = true;
    _refreshEntries();
    std::vector<RstAllocation> allocations;
    // Only the item and seat splits share the payment out. For the other two modes the list stays
    // empty, which further down decides whether a full read is needed.
    if (_splitMode == RstSplitMode::items || _splitMode == RstSplitMode::seat) allocations = rstAllocate(amount, _chosen());
    const double tip = rstEntryNumber(_entries.tip);
    Json payload = {{"bill_uuid", bill().uuid.toStdString()},
                    {"method", rstPaymentMethodText(_payMethod).toStdString()},
                    {"amount", amount},
                    {"tip_amount", tip}};
    // An empty received entry is left out of the command rather than sent as 0.
    if (cash && !_entries.received.empty()) payload["received_amount"] = rstEntryNumber(_entries.received);
    const QString reference = _referenceText.trimmed();
    if (!cash && !reference.isEmpty()) payload["reference_no"] = reference.toStdString();
    payload["allocations"] = rstAllocationsJson(allocations);
    // The key outlives a failed try, so pressing pay again sends the same key and the hub can tell
    // a repeat from a second payment.
    const QString key = paymentKey();
    QCoro::Task<std::optional<Json>> sending = _send(QStringLiteral("RECORD_PAYMENT"), std::move(payload), key);
    const std::optional<Json> result = co_await std::move(sending);
    if (!self || closed()) co_return;
    _busy = false;
    // Nothing was recorded as far as the screen knows: the entries and the key stay for another
    // try, and the build brings the buttons back.
    if (!result) {
        _build();
        co_return;
    }
    // The payment is in, so the next one needs a key of its own; keeping this one would make it
    // look like a repeat.
    _paymentKey.reset();
    _pickedItems.clear();
    _entries.received.clear();
    _entries.tip.clear();
    _referenceText.clear();
    _entries.active = _payMethod == RstPaymentMethod::card ? _nextField().toStdString() : std::string("received");
    const RstRecordedPayment recorded = RstRecordedPayment::fromJson(*result);
    const double change = recorded.change;
    const QString paymentUuid = recorded.paymentUuid;
    // The notices of this payment so far are covered by what follows.
    _debounce->stop();
    // A payment of the whole bill or of an amount changes the bill and its list of payments, both
    // in the hub's answer (the amounts as the hub keeps them, to the cent); one shared out over
    // items changes their paid amounts too, which only a read of the bill brings.
    if (!allocations.empty() || !_applyPayment(recorded, cents(amount), cents(tip))) co_await reload();
    if (!self || closed()) co_return;
    // The change goes along to the closing dialog, so it is not shown here as well, and the
    // receipt of this single payment is skipped in favour of the bill's.
    if (fullyPaid()) {
        co_await closeBill(change);
        co_return;
    }
    if (change > kRstMoneyTolerance) showRstMessage(this, _t[QStringLiteral("change")] + QStringLiteral(": ") + _money(change));
    if (_autoPrint()) co_await printReceipt(paymentUuid, true);
}

// Sends the typed discount and answers whether the hub took it; callers stop on false, which also
// covers a page that has gone.
QCoro::Task<bool> RstCheckoutPage::applyDiscount() {
    QPointer<RstCheckoutPage> self = this;
    Json payload = {{"bill_uuid", bill().uuid.toStdString()},
                    {"discount_type", _entries.discountPercent ? "PERCENT" : "FIXED"},
                    {"discount_value", rstEntryNumber(_entries.discount)}};
    // The version of the bill as last read goes with the command, so the discount is tied to the
    // state the cashier was looking at.
    const std::optional<std::int64_t> version = bill().version;
    QCoro::Task<std::optional<Json>> sending =
        _send(QStringLiteral("APPLY_BILL_DISCOUNT"), std::move(payload), std::nullopt, version);
    const std::optional<Json> answer = co_await std::move(sending);
    if (!self) co_return false;
    co_await reload();
    if (!self) co_return false;
    // After a refusal the entry goes back to the bill's own discount: with 10 percent on the bill
    // and 25 typed, it shows 10 again. It is cleared first because _loadDiscount() leaves the
    // entry alone when the bill has none.
    if (!answer && !closed()) {
        _entries.discount.clear();
        _loadDiscount();
        _build();
    }
    co_return answer.has_value();
}

// Enter on the discount entry: a changed discount is applied and the next entry selected; an
// unchanged one just moves on. After a refusal the selection stays on the discount.
QCoro::Task<void> RstCheckoutPage::discountEntered() {
    QPointer<RstCheckoutPage> self = this;
    if (_busy) co_return;
    if (_canDiscount() && _discountDirty()) {
        QCoro::Task<bool> applying = applyDiscount();
        const bool applied = co_await std::move(applying);
        if (!applied || !self) co_return;
    }
    if (self && !closed()) select(_nextField());
}

// Sends the opposite of the bill's present flag and reads the bill again whatever the answer, so
// the button shows what the hub holds.
QCoro::Task<void> RstCheckoutPage::toggleServiceCharge() {
    QPointer<RstCheckoutPage> self = this;
    Json payload = {{"bill_uuid", bill().uuid.toStdString()},
                    {"removed", !bill().serviceChargeRemoved}};
    QCoro::Task<std::optional<Json>> sending = _send(QStringLiteral("SET_SERVICE_CHARGE"), std::move(payload));
    co_await std::move(sending);
    if (self) co_await reload();
}

QCoro::Task<void> RstCheckoutPage::pickCustomer() {
    QPointer<RstCheckoutPage> self = this;
    if (_busy || !_deps.pickCustomer) co_return;
    const bool has = bill().partyId.has_value();
    QCoro::Task<std::optional<RstCheckoutCustomer>> picking = _deps.pickCustomer(this, has);
    const std::optional<RstCheckoutCustomer> chosen = co_await std::move(picking);
    // No answer from the picker means it was dismissed and the bill stays as it is. A customer
    // without a partyId is a choice too: the walk-in customer.
    if (!chosen || !self || closed()) co_return;
    // Both fields start as null, which is what takes the customer off the bill; a chosen customer
    // overwrites them.
    Json payload = {{"bill_uuid", bill().uuid.toStdString()}, {"party_id", nullptr}, {"customer_name", nullptr}};
    if (chosen->partyId) {
        payload["party_id"] = *chosen->partyId;
        if (chosen->name) payload["customer_name"] = chosen->name->toStdString();
    }
    QCoro::Task<std::optional<Json>> sending = _send(QStringLiteral("SET_BILL_CUSTOMER"), std::move(payload));
    co_await std::move(sending);
    if (!self) co_return;
    co_await reload();
    // The picker took the focus; without giving it back, typed digits would not reach the screen's
    // entries.
    if (self && !closed()) setFocus(Qt::OtherFocusReason);
}

// Posts the bill, prints, shows the closing dialog and leaves with true. pay() calls it with the
// change of the last payment, closeOnCredit() with no change and onCredit set.
QCoro::Task<void> RstCheckoutPage::closeBill(double change, bool onCredit) {
    QPointer<RstCheckoutPage> self = this;
    if (_busy) co_return;
    _busy = true;
    if (_closeAll) _closeAll->setEnabled(false);
    Json payload = {{"bill_uuid", bill().uuid.toStdString()}};
    if (onCredit) payload["on_credit"] = true;
    // closeKey() hands out the same key at each try, so a close repeated after a lost answer is
    // not a second command.
    const QString key = closeKey();
    QCoro::Task<std::optional<Json>> sending = _send(QStringLiteral("COMPLETE_CHECKOUT"), std::move(payload), key);
    const std::optional<Json> answer = co_await std::move(sending);
    if (!self || closed()) co_return;
    _busy = false;
    if (!answer) {
        _build();
        co_return;
    }
    // With auto print on, the receipt of the whole bill goes out before the dialog opens; silent
    // drops the notice of success, while a printer failure still asks.
    if (_autoPrint()) {
        co_await printReceipt(std::nullopt, true);
        if (!self || closed()) co_return;
    }
    const QString invoice = RstPostedBill::fromJson(*answer).invoiceNumber.value_or(QString());
    auto *done = new RstCheckoutDoneDialog(this, invoice, change, _currency(), [this, self] {
        if (self) _run(printReceipt(std::nullopt, false));
    }, _t);
    co_await runModal(done);
    if (!self || closed()) co_return;
    _leave(true);
}

// Closes the bill with the unpaid rest on the customer's account. A block verdict ends it with a
// message, a warn verdict adds a warning to the question, and nothing is sent before the cashier
// confirms.
QCoro::Task<void> RstCheckoutPage::closeOnCredit() {
    QPointer<RstCheckoutPage> self = this;
    if (_busy || !_canCloseOnCredit()) co_return;
    const std::int64_t party = bill().partyId.value_or(0);
    const double left = remaining();
    // The default verdict is ok, so without a credit check the question is still asked, just
    // without a warning.
    RstCreditCheck check;
    if (_deps.creditCheck) {
        QCoro::Task<RstCreditCheck> checking = _deps.creditCheck(party, left);
        check = co_await std::move(checking);
    }
    if (!self || closed()) co_return;
    if (check.verdict == RstCreditVerdict::block) {
        showRstMessage(this, _t[QStringLiteral("credit_over_limit")], true);
        co_return;
    }
    QString name = bill().customerName;
    if (name.isEmpty()) name = check.name;
    QString message = _t[QStringLiteral("credit_confirm")];
    message.replace(QStringLiteral("{amount}"), _money(left)).replace(QStringLiteral("{name}"), name);
    if (check.verdict == RstCreditVerdict::warn) message += QStringLiteral("\n\n") + _t[QStringLiteral("credit_warn")];
    ConfirmOptions options;
    options.confirmLabel = _t[QStringLiteral("close_on_credit")];
    options.cancelLabel = _t[QStringLiteral("cancel")];
    options.destructive = check.verdict == RstCreditVerdict::warn;
    options.icon = rstIcon(RstIcon::payments, RstColor::teal, 32);
    const QString title = _t[QStringLiteral("close_on_credit")];
    QCoro::Task<bool> asking = confirmAction(this, message, title, options);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !self || closed()) co_return;
    co_await closeBill(0, true);
}

// Prints the receipt of one payment, or of the whole bill without a payment uuid, and repeats for
// as long as the printer fails and the cashier asks for it again.
QCoro::Task<void> RstCheckoutPage::printReceipt(std::optional<QString> paymentUuid, bool silent) {
    QPointer<RstCheckoutPage> self = this;
    // Copied before the first wait: a reload in the meantime replaces the detail that bill()
    // refers to.
    const std::string billUuid = bill().uuid.toStdString();
    while (true) {
        Json payload = {{"bill_uuid", billUuid}};
        if (paymentUuid) payload["payment_uuid"] = paymentUuid->toStdString();
        // A new key for every print: a second print is a second command.
        const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QCoro::Task<std::optional<Json>> sending = _send(QStringLiteral("PRINT_RECEIPT"), std::move(payload), key);
        const std::optional<Json> answer = co_await std::move(sending);
        if (!answer || !self || !rstScreenShown(self)) co_return;
        const std::optional<PrintResult> printed = rstPrintOutcomeOf(jsonField(*answer, "print"));
        // An answer that carries no print outcome counts as sent.
        if (!printed || printed->ok()) {
            if (!silent) showRstMessage(this, _t[QStringLiteral("receipt_sent")]);
            co_return;
        }
        // The hub recorded the print but the printer did not take it: say so, and offer it again.
        ConfirmOptions options;
        options.confirmLabel = _t[QStringLiteral("reprint")];
        options.cancelLabel = _t[QStringLiteral("cancel")];
        options.destructive = false;
        options.icon = rstIcon(RstIcon::printDisabled, RstColor::red, 32);
        const QString title = _t[QStringLiteral("receipt_failed")];
        const QString reason = printMessage(*printed);
        QCoro::Task<bool> asking = confirmAction(this, reason, title, options);
        const bool again = co_await std::move(asking);
        if (!again || !self || !rstScreenShown(self)) co_return;
    }
}

// Asks for a reason first and sends nothing when the question is dismissed. The bill is read again
// whether or not the hub accepted the void.
QCoro::Task<void> RstCheckoutPage::voidPayment(QString paymentUuid) {
    QPointer<RstCheckoutPage> self = this;
    QCoro::Task<std::optional<QString>> asking = askReason(this, _t[QStringLiteral("void")], _t);
    const std::optional<QString> reason = co_await std::move(asking);
    if (!reason || !self || closed()) co_return;
    Json payload = {{"payment_uuid", paymentUuid.toStdString()}, {"reason", reason->toStdString()}};
    QCoro::Task<std::optional<Json>> sending = _send(QStringLiteral("VOID_PAYMENT"), std::move(payload));
    co_await std::move(sending);
    if (self) co_await reload();
}

// Gives the checkout up at the hub and leaves only once it has answered; after a refusal the
// screen stays, so the table is not left with a checkout nobody sees.
QCoro::Task<void> RstCheckoutPage::backToOrdering() {
    QPointer<RstCheckoutPage> self = this;
    if (_busy) co_return;
    Json payload = {{"bill_uuid", bill().uuid.toStdString()}};
    QCoro::Task<std::optional<Json>> sending = _send(QStringLiteral("CANCEL_CHECKOUT"), std::move(payload));
    const std::optional<Json> answer = co_await std::move(sending);
    if (!answer || !self || closed()) co_return;
    _leave(false);
}

}  // namespace kelu
