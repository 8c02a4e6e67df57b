/*
 * Shows one receipt or payment voucher and lets a person with the right post or cancel it. Loading
 * fetches the voucher, together with the cash accounts while none are held, and then builds a
 * whole new body from them. Posting and cancelling each run as a coroutine that asks first, marks
 * the page busy, calls the server with a key from the shared action key and ends in one common
 * finish, which reloads after a success. The voucher held here is not altered by an action itself,
 * so a new status appears only when the reloaded voucher arrives.
 */
#include "features/vouchers/voucher_detail_page.h"

#include "core/l10n/accounting_texts.h"
#include "core/theme/app_tokens.h"
#include "features/vouchers/voucher_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "core/utils/fmt.h"
#include "core/utils/q_text.h"
#include "data/api/treasury/treasury_api.h"
#include "features/vouchers/voucher_view_parts.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/doc_row_card.h"
#include "presentation/kit/prompt_text.h"
#include "presentation/kit/snackbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu::features::vouchers {

namespace {

constexpr int kReasonLength = 200;

// The title by kind stands only until a voucher is shown; _show then replaces it with the
// voucher's number.
PageDecl detailPage(const QString &kind) {
    PageDecl page;
    page.title = isReceiptKind(kind) ? VoucherTexts::vchReceipt() : VoucherTexts::vchPayment();
    page.objectName = QStringLiteral("voucherDetail");
    page.loadFailedText = VoucherTexts::vchLoadFailed();
    return page;
}

// A dense row: a title with a small line under it, and the amount in bold at the end.
QWidget *denseRow(const QString &title, const QString &subtitle, double amount, const QString &name) {
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, AppSpace::hair, 0, AppSpace::hair);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::seam);
    auto *head = new QLabel(title);
    head->setObjectName(QStringLiteral("rowTitle"));
    texts->addWidget(head);
    // Without a subtitle no label is made at all, so the row has no blank second line; settlement
    // rows use this.
    if (!subtitle.isEmpty()) {
        auto *sub = new QLabel(subtitle);
        sub->setObjectName(QStringLiteral("rowSubtitle"));
        AppStyle::setTone(sub, TextTone::secondary);
        sub->setWordWrap(true);
        alignToStart(sub);
        texts->addWidget(sub);
    }
    // The stretch gives the texts all spare width, which pushes the amount to the end of the row.
    layout->addLayout(texts, 1);
    auto *value = new QLabel(moneyOf(amount));
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    layout->addWidget(value);
    return row;
}

}  // namespace

// The base is built before the members, so detailPage reads kind before it is moved into _kind.
// The refresh comes last, when the loader and the scroll area that _show fills are both in place.
VoucherDetailPage::VoucherDetailPage(QString kind, std::int64_t id, std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session,
                                     QWidget *parent)
    : Page(detailPage(kind), std::move(session), parent), _kind(std::move(kind)), _id(id), _treasury(std::move(treasury)) {
    _scroll = new QScrollArea;
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    setContent(_scroll);
    setLoader([this] { load(); });
    refresh();
}

// Finds a button by its "action" property ("post", "cancel" or "cancelDraft") rather than by its
// translated label. The result is null before the first voucher is shown, and when the status or
// the rights left that button out. The pointer lasts only until the next _show, which replaces the
// body.
QPushButton *VoucherDetailPage::actionButton(const char *name) const {
    if (!_scroll->widget()) return nullptr;
    for (QPushButton *button : _scroll->widget()->findChildren<QPushButton *>()) {
        if (button->property("action").toString() == QLatin1String(name)) return button;
    }
    return nullptr;
}

// Fetches the voucher and hands it to _show, by one of two routes: the page's own run while there
// is no voucher yet, or a background task once one is on screen.
void VoucherDetailPage::load() {
    // The cash accounts (inactive ones too) are fetched once, with the first voucher.
    auto fetch = [](std::shared_ptr<TreasuryApi> treasury, QString kind, std::int64_t id, bool withAccounts) -> QCoro::Task<Loaded> {
        Loaded loaded;
        loaded.voucher = co_await treasury->voucher(kind, id);
        // When the accounts are not asked for, the field stays unset, which tells show to keep
        // those already held; an empty list would replace them.
        if (withAccounts) {
            const std::optional<QString> anyType;
            const std::optional<QString> anyCurrency;
            std::vector<rest::CashAccount> accounts = co_await treasury->cashAccounts(anyType, anyCurrency, true);
            loaded.accounts = std::move(accounts);
        }
        co_return loaded;
    };
    QPointer<VoucherDetailPage> self = this;
    const auto show = [self](Loaded loaded) {
        // The answer may come after the page is closed, so the pointer is tested before any member
        // is touched.
        if (!self) return false;
        self->_voucher = std::move(loaded.voucher);
        if (loaded.accounts) self->_accounts = std::move(*loaded.accounts);
        self->_show();
        return true;
    };
    if (!_voucher) {
        run(fetch(_treasury, _kind, _id, _accounts.empty()), show);
        return;
    }
    // A reload keeps the voucher on screen until the new one arrives; its failure shows as the
    // first load's would.
    auto failing = [](std::exception_ptr error) -> QCoro::Task<Loaded> {
        // Rethrowing inside a coroutine turns the stored error into a task that fails, which is
        // what run can take. The co_return after it is not reached, but it makes this lambda a
        // coroutine; without it the error would be thrown at the call itself.
        std::rethrow_exception(error);
        co_return Loaded{};
    };
    tasks()->start(
        fetch(_treasury, _kind, _id, _accounts.empty()), [show](Loaded loaded) { show(std::move(loaded)); },
        [self, show, failing](std::exception_ptr error) {
            if (self) self->run(failing(error), show);
        },
        QStringLiteral("reload"));
}

// Builds the body afresh from _voucher and _accounts and swaps it in at the end, so no widget from
// an earlier state of the voucher is carried over.
void VoucherDetailPage::_show() {
    if (!_voucher) return;
    const rest::Voucher &voucher = *_voucher;
    const bool receipt = isReceiptKind(_kind);
    titleLabel()->setText(qText(voucher.number));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::l);
    column->setSpacing(AppSpace::m);

    auto *statusRow = new QHBoxLayout;
    const AccStatusLook look = accStatusLook(qText(voucher.status));
    auto *chip = new StatusChip(look.label, look.colour);
    chip->setObjectName(QStringLiteral("statusChip"));
    statusRow->addWidget(chip);
    statusRow->addStretch(1);
    statusRow->addWidget(new QLabel(Fmt::date(voucher.documentDate)));
    column->addLayout(statusRow);

    QVBoxLayout *data = nullptr;
    QWidget *dataBody = sectionBody(data);
    // Captures data by reference and adds to whatever column it points to, so it may be called
    // only after sectionBody has filled that pointer.
    const auto detail = [&](const QString &label, const QString &value, const char *name) {
        auto *row = new DetailRow(label, value);
        row->setObjectName(QString::fromLatin1(name));
        data->addWidget(row);
    };
    detail(VoucherTexts::vchAmount(), moneyOf(voucher.total), "amountRow");
    // The base amount is a second row only for another currency: a voucher in "USD" shows both
    // totals, one in "ILS" just the first.
    if (voucher.currency != "ILS") detail(VoucherTexts::vchBase(), moneyOf(voucher.totalBase), "baseRow");
    // A missing name and an empty one both show the same "none" text, so the row is present either
    // way.
    detail(receipt ? VoucherTexts::vchPayer() : VoucherTexts::vchPayee(),
           voucher.partyName && !voucher.partyName->empty() ? qText(*voucher.partyName) : AccountingTexts::accountingNone(), "partyRow");
    detail(VoucherTexts::vchPurpose(), voucherPurposeLabel(voucher.purpose ? std::optional<QString>(qText(*voucher.purpose)) : std::nullopt),
           "purposeRow");
    if (voucher.reference && !voucher.reference->empty()) detail(VoucherTexts::vchReference(), qText(*voucher.reference), "referenceRow");
    if (voucher.notes && !voucher.notes->empty()) detail(VoucherTexts::vchNotes(), qText(*voucher.notes), "notesRow");
    // The unallocated amount is shown for a posted voucher only; a draft has no such row.
    if (voucher.isPosted()) detail(VoucherTexts::vchUnallocated(), moneyOf(voucher.unallocatedBase), "unallocatedRow");
    if (voucher.cancelReason) detail(VoucherTexts::vchCancelReason(), qText(*voucher.cancelReason), "cancelReasonRow");
    column->addWidget(new SectionCard(VoucherTexts::vchDataSection(), nullptr, dataBody));

    QVBoxLayout *lines = nullptr;
    QWidget *linesBody = sectionBody(lines);
    for (const rest::VoucherLine &line : voucher.lines) {
        QStringList parts;
        if (line.cashAccountId) {
            // The number is the fallback for an account that is not in the list: a line on account
            // 7 reads "#7" unless an account with id 7 gives its name.
            QString name = QStringLiteral("#") + QString::number(*line.cashAccountId);
            for (const rest::CashAccount &account : _accounts) {
                if (account.id == *line.cashAccountId) name = qText(account.name);
            }
            parts << name;
        } else {
            parts << AccountingTexts::accountingNone();
        }
        if (line.chequeId) parts << VoucherTexts::vchChequeRef().replace(QStringLiteral("{id}"), QString::number(*line.chequeId));
        // The parts are joined in a fixed order, account, cheque, reference: account "Main" with
        // reference "A1" and no cheque reads "Main · A1".
        if (line.reference && !line.reference->empty()) parts << qText(*line.reference);
        lines->addWidget(denseRow(paymentMethodLabel(qText(line.method)), parts.join(QStringLiteral(" · ")), line.amount,
                                  QStringLiteral("paymentLine")));
    }
    column->addWidget(new SectionCard(VoucherTexts::vchLinesSection().replace(QStringLiteral("{n}"), QString::number(voucher.lines.size())),
                                      nullptr, linesBody));

    if (!voucher.settlements.empty()) {
        QVBoxLayout *settled = nullptr;
        QWidget *settledBody = sectionBody(settled);
        for (const rest::VoucherSettlement &one : voucher.settlements) {
            settled->addWidget(denseRow(qText(one.targetType) + QStringLiteral(" #") + QString::number(one.targetId), {}, one.amount,
                                        QStringLiteral("settlementRow")));
        }
        column->addWidget(new SectionCard(
            VoucherTexts::vchAllocationsSection().replace(QStringLiteral("{n}"), QString::number(voucher.settlements.size())), nullptr,
            settledBody));
    }

    auto *actions = new QHBoxLayout;
    // The status and the rights together choose the buttons. A draft can offer posting and its own
    // cancel button, a cancelled voucher offers nothing, and any other status can offer the cancel
    // button alone.
    const bool draft = voucher.status == "draft";
    const bool cancelled = voucher.status == "cancelled";
    if (draft && can(kVoucherPost)) {
        auto *postButton = new DialogActionButton(VoucherTexts::vchPostVoucher(), [this] { post(); }, DialogActionKind::primary);
        postButton->setProperty("action", "post");
        actions->addWidget(postButton);
    }
    if (!draft && !cancelled && can(kVoucherCancel)) {
        auto *cancelButton = new DialogActionButton(VoucherTexts::vchCancelVoucher(), [this] { cancel(); }, DialogActionKind::destructive);
        cancelButton->setProperty("action", "cancel");
        actions->addWidget(cancelButton);
    }
    if (draft && can(kVoucherCancel)) {
        auto *cancelDraft = new QPushButton(VoucherTexts::vchCancelDraft());
        cancelDraft->setProperty("action", "cancelDraft");
        cancelDraft->setProperty("role", "outlined");
        AppStyle::setTone(cancelDraft, TextTone::error);
        // Cancelling a draft runs the same cancel as for a posted voucher, reason included; only
        // the label and look differ.
        connect(cancelDraft, &QPushButton::clicked, this, &VoucherDetailPage::cancel);
        actions->addWidget(cancelDraft);
    }
    actions->addStretch(1);
    column->addLayout(actions);
    column->addStretch(1);
    // The scroll area deletes its former widget when it is given a new one, so the old buttons end
    // here and no pointer to them may be kept.
    _scroll->setWidget(body);
    // New buttons start enabled, so the current busy state is applied to them again; otherwise a
    // body built during an action could be pressed.
    _setBusy(_busy);
}

// Stores the state even when there is no body yet, and _show applies it once one is built. It
// covers every push button in the body, not only the action buttons.
void VoucherDetailPage::_setBusy(bool on) {
    _busy = on;
    if (!_scroll->widget()) return;
    for (QPushButton *button : _scroll->widget()->findChildren<QPushButton *>()) button->setEnabled(!on);
}

void VoucherDetailPage::post() {
    if (_busy) return;
    _actionKey.begin(QStringLiteral("post"));
    // Both callbacks are empty because _post catches the server's error itself and reports either
    // outcome through _finish.
    tasks()->start(_post(), [] {}, [](std::exception_ptr) {}, QStringLiteral("post"));
}

void VoucherDetailPage::cancel() {
    if (_busy) return;
    _actionKey.begin(QStringLiteral("cancel"));
    tasks()->start(_cancel(), [] {}, [](std::exception_ptr) {}, QStringLiteral("cancel"));
}

// Asks, posts and reports. The busy state starts only after a yes, so a declined question leaves
// nothing to undo.
QCoro::Task<void> VoucherDetailPage::_post() {
    QPointer<VoucherDetailPage> self = this;
    ConfirmOptions options;
    options.confirmLabel = VoucherTexts::vchPostConfirm();
    options.destructive = false;
    const QString message = VoucherTexts::vchPostAsk();
    const QString title = VoucherTexts::vchPostVoucher();
    const bool confirmed = co_await confirmAction(this, message, title, options);
    // The page can be destroyed while the question is open, so self is tested before the first use
    // of a member.
    if (!confirmed || !self) co_return;
    _setBusy(true);
    // Local copies live in the coroutine's frame, so the api object and the kind last through the
    // request even if the page goes away meanwhile.
    const std::shared_ptr<TreasuryApi> treasury = _treasury;
    const QString kind = _kind;
    // Left unset: posting from this page sends no settlements of its own.
    std::optional<std::vector<rest::SettlementInput>> noSettlements;
    const QString key = _actionKey.forTry();
    std::exception_ptr failure;
    try {
        co_await treasury->postVoucher(kind, _id, std::move(noSettlements), key);
    } catch (...) {
        // The error is kept rather than shown here, so success and failure both pass the test
        // below that the page still exists.
        failure = std::current_exception();
    }
    if (!self) co_return;
    _finish(failure, VoucherTexts::vchPosted(), VoucherTexts::vchPostVoucherFailed());
}

// Follows the same steps as _post, but a typed reason takes the place of the yes or no question.
QCoro::Task<void> VoucherDetailPage::_cancel() {
    QPointer<VoucherDetailPage> self = this;
    PromptOptions options;
    options.confirmLabel = VoucherTexts::vchCancelVoucher();
    const QString hint = VoucherTexts::vchCancelReason();
    const QString title = VoucherTexts::vchCancelVoucher();
    const std::optional<QString> answer = co_await promptText(this, hint, kReasonLength, title, options);
    if (!answer || !self) co_return;
    const QString reason = answer->trimmed();
    // A reason of blanks ends the action quietly, before the page is busy and before any request;
    // " wrong sum " is sent as "wrong sum".
    if (reason.isEmpty()) co_return;
    _setBusy(true);
    const std::shared_ptr<TreasuryApi> treasury = _treasury;
    const QString kind = _kind;
    const QString key = _actionKey.forTry();
    std::exception_ptr failure;
    try {
        co_await treasury->cancelVoucher(kind, _id, reason, key);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    _finish(failure, VoucherTexts::vchCancelled(), VoucherTexts::vchCancelVoucherFailed());
}

// Common end of both actions, to be called only while the page exists. The key is told the outcome
// first, whichever way it went. After a failure the shown voucher stays and its buttons are
// enabled again, so the person can repeat the action; the server's message is preferred to the
// fallback.
void VoucherDetailPage::_finish(std::exception_ptr failure, const QString &success, const QString &fallback) {
    _actionKey.ended(failure);
    if (failure) {
        showError(this, TaskLauncher::messageOf(failure, fallback));
    } else {
        showSuccess(this, success);
        load();
    }
    _setBusy(false);
}

}  // namespace kelu::features::vouchers
