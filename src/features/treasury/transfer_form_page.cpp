/*
 * Builds the form that makes a fund transfer between two cash accounts, saved as a draft or saved
 * and posted at once. The constructor hands its callbacks to the form frame, builds the fields and
 * loads the accounts, which fill both boxes when they arrive. Each choice of account runs
 * _followAccounts, which shows the received amount only between two currencies. _passes checks the
 * input and _send turns it into a request; _send relies on that check, since it reads both chosen
 * accounts without testing them.
 */
#include "features/treasury/transfer_form_page.h"

#include "base/text/user_number.h"
#include "core/theme/app_tokens.h"
#include "features/treasury/treasury_texts.h"
#include "core/theme/app_style.h"
#include "core/utils/fmt.h"
#include "core/utils/q_text.h"
#include "data/api/treasury/treasury_api.h"
#include "domain/treasury/transfer_check.h"
#include "features/treasury/treasury_form_parts.h"
#include "features/treasury/treasury_rights.h"
#include "presentation/kit/amount_field.h"
#include "presentation/kit/day_start.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/field_refusal.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/screen_form_part.h"
#include "presentation/kit/snackbar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu::features::treasury {

namespace {

constexpr int kNotesLength = 255;

// Holds the fixed part of the declaration. The save callbacks need the page itself, so the
// constructor adds them.
FormPageDecl transferForm(std::shared_ptr<ScreenFormPart> part) {
    FormPageDecl decl;
    decl.page.title = TreasuryTexts::trfFormTitle();
    decl.page.objectName = QStringLiteral("transferForm");
    decl.page.lockText = TreasuryTexts::trfLocked();
    decl.createPermission = kTransfersCreate;
    decl.sections = {FormSection{{}, {}, std::move(part), false}};
    decl.saveLabel = TreasuryTexts::trfSaveDraft();
    decl.wideSave = true;
    decl.also = FormSubmitAlso{TreasuryTexts::trfSavePost(), QStringLiteral("saveAndPost"), kTransfersPost, {}};
    // The post is told by its words and its green alone.
    decl.also->icon.reset();
    decl.saveFailedText = TreasuryTexts::trfSaveFailed();
    return decl;
}

std::string textOf(const QLineEdit *field) { return field->text().toStdString(); }

}  // namespace

// The part is made here, ahead of the delegated constructor, because the base class needs it in
// its declaration before the member _part exists; both then share the one object.
TransferFormPage::TransferFormPage(std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session, QWidget *parent)
    : TransferFormPage(std::move(treasury), std::move(session), std::make_shared<ScreenFormPart>(), parent) {}

TransferFormPage::TransferFormPage(std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session,
                                   std::shared_ptr<ScreenFormPart> part, QWidget *parent)
    : FormPage(
          [&] {
              // This runs while the base is being built, before the page's own members exist. The
              // callbacks only store the page pointer here and must not be called until
              // construction is over. The part is copied, not moved, because _part takes it
              // afterwards.
              FormPageDecl decl = transferForm(part);
              decl.save = [this](Json, QString key) { return _send(false, std::move(key)); };
              decl.also->save = [this](Json, QString key) { return _send(true, std::move(key)); };
              // Read when the text is asked for, not now, so it gives what _send stored after the
              // server's answer.
              decl.savedText = [this](const Json &) { return _savedText; };
              decl.result = [] { return std::any(true); };
              return decl;
          }(),
          std::move(session), parent),
      _treasury(std::move(treasury)),
      _part(std::move(part)),
      _date(startOfToday()) {
    // A locked page builds no fields and asks for no accounts.
    if (locked()) return;
    _part->passes = [this] { return _passes(); };
    _part->showErrors = [this](const ApiFieldErrors &errors) { _showServerErrors(errors); };
    // A refusal with field errors shows under the fields alone.
    tellFieldRefusalsInPlace(this);
    _build();

    QPointer<TransferFormPage> self = this;
    // The API pointer is a parameter and not a capture, so it lives in the coroutine's frame after
    // this closure is gone.
    auto load = [](std::shared_ptr<TreasuryApi> api) -> QCoro::Task<std::vector<rest::CashAccount>> {
        std::vector<rest::CashAccount> accounts = co_await api->cashAccounts();
        co_return accounts;
    };
    tasks()->start(
        load(_treasury),
        [self](std::vector<rest::CashAccount> accounts) {
            if (!self) return;
            const std::optional<AppSession> &current = self->session();
            for (rest::CashAccount &account : accounts) {
                // Only accounts within the session's scope are offered; with no session, all of
                // them are.
                if (!current || current->scopes.allowsCashAccount(account.id)) self->_accounts.push_back(std::move(account));
            }
            self->_fillAccounts();
            emit self->accountsLoaded();
        },
        [self](std::exception_ptr error) {
            if (!self) return;
            showError(self, TaskLauncher::messageOf(error, TreasuryTexts::trfAccountsFailed()));
            // The signal is sent on failure too, so a listener waiting for the end of the load is
            // not left hanging; the boxes then stay empty.
            emit self->accountsLoaded();
        },
        QStringLiteral("accounts"));
}

void TransferFormPage::_build() {
    QVBoxLayout *column = _part->column();
    column->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::l);
    column->setSpacing(AppSpace::m);
    auto *fields = new QWidget;
    auto *form = new QVBoxLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(AppSpace::m);
    _from = new QComboBox;
    _from->setObjectName(QStringLiteral("fromAccount"));
    _to = new QComboBox;
    _to->setObjectName(QStringLiteral("toAccount"));
    // The name of an error line is "error_" plus the server's field key, which is how errorLine
    // finds it again. Changing one without the other would lose the message.
    form->addWidget(labelledField(TreasuryTexts::trfFrom(), _from, fieldErrorLine(QStringLiteral("error_from_cash_account_id"))));
    form->addWidget(labelledField(TreasuryTexts::trfTo(), _to, fieldErrorLine(QStringLiteral("error_to_cash_account_id"))));
    for (QComboBox *box : {_from, _to}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { _followAccounts(); });
    }
    auto *amount = new QLineEdit;
    amount->setObjectName(QStringLiteral("amount"));
    _amount = new AmountField(amount, TreasuryTexts::trfAmount(), false);
    form->addWidget(_amount);
    auto *received = new QLineEdit;
    received->setObjectName(QStringLiteral("receivedAmount"));
    _received = new AmountField(received, TreasuryTexts::trfReceived(), false);
    _received->hide();
    form->addWidget(_received);
    _fee = new QLineEdit;
    _fee->setObjectName(QStringLiteral("fee"));
    _fee->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    form->addWidget(labelledField(TreasuryTexts::trfFee(), _fee, fieldErrorLine(QStringLiteral("error_fee_amount"))));
    DateFieldSetup date;
    date.label = TreasuryTexts::trfDate();
    date.value = _date;
    // A cleared date falls back to the start of today, so _date holds a value to send.
    date.onChanged = [this](std::optional<QDateTime> value) { _date = value.value_or(startOfToday()); };
    _dateField = new DateField(date);
    _dateField->setObjectName(QStringLiteral("transferDate"));
    form->addWidget(_dateField);
    _notes = new QLineEdit;
    _notes->setObjectName(QStringLiteral("notes"));
    _notes->setMaxLength(kNotesLength);
    form->addWidget(labelledField(TreasuryTexts::trfNotes(), _notes, nullptr));
    column->addWidget(new SectionCard(TreasuryTexts::trfData(), nullptr, fields));

    // The save buttons stay in sight under the form, sharing its width.
    saveButton()->setObjectName(QStringLiteral("saveDraft"));
    actionRow()->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::m);
    actionRow()->setSpacing(AppSpace::sm);
    if (QPushButton *post = alsoButton()) {
        // The green of success, in its strong shade on which white text reads.
        AppStyle::mark(post, "fill", QStringLiteral("successStrong"));
    }
}

// The cast is not checked at run time: it holds only while the frame's save button really is a
// SubmitButton.
SubmitButton *TransferFormPage::draftButton() const { return static_cast<SubmitButton *>(saveButton()); }

// For "fee_amount" this looks for the label "error_fee_amount" anywhere below the page, and gives
// null when there is none.
QLabel *TransferFormPage::errorLine(const char *key) const {
    return findChild<QLabel *>(QStringLiteral("error_") + QLatin1String(key));
}

void TransferFormPage::_fillAccounts() {
    for (QComboBox *box : {_from, _to}) {
        // Signals are held back while a box is cleared and filled, so _followAccounts runs once at
        // the end instead of on each passing selection.
        const QSignalBlocker quiet(box);
        box->clear();
        for (const rest::CashAccount &account : _accounts) {
            box->addItem(qText(account.name) + QStringLiteral(" (") + qText(account.currency) + QLatin1Char(')'),
                         QVariant::fromValue<qlonglong>(account.id));
        }
        // QComboBox selects the first item added to an empty box by itself. Going back to -1 makes
        // the user choose, and _chosen reads that as no account.
        box->setCurrentIndex(-1);
    }
    _followAccounts();
}

std::optional<std::int64_t> TransferFormPage::_chosen(QComboBox *box) const {
    if (!box || box->currentIndex() < 0) return std::nullopt;
    return box->currentData().toLongLong();
}

// The pointer leads into _accounts and is valid only until that vector changes, so callers use it
// at once and do not keep it.
const rest::CashAccount *TransferFormPage::_account(std::optional<std::int64_t> id) const {
    if (!id) return nullptr;
    for (const rest::CashAccount &account : _accounts) {
        if (account.id == *id) return &account;
    }
    return nullptr;
}

// False until both accounts are chosen, so the received amount stays hidden while either box is
// empty.
bool TransferFormPage::crossCurrency() const {
    const rest::CashAccount *from = _account(_chosen(_from));
    const rest::CashAccount *to = _account(_chosen(_to));
    return from && to && from->currency != to->currency;
}

void TransferFormPage::_followAccounts() {
    const bool cross = crossCurrency();
    if (cross) {
        // Two currencies imply that the target account was found, so the pointer is not null here.
        const QString label = TreasuryTexts::trfReceived().replace(QStringLiteral("{c}"), qText(_account(_chosen(_to))->currency));
        for (QLabel *text : _received->findChildren<QLabel *>()) {
            // The field's own error label is among its child labels and is skipped, or the caption
            // would overwrite its message.
            if (text->objectName() != QLatin1String("amountError")) text->setText(label);
        }
    }
    // Hiding does not clear what was typed: an amount entered for a USD to EUR transfer remains
    // when the target changes to a USD account, and _send leaves it out.
    _received->setVisible(cross);
}

void TransferFormPage::_showServerErrors(const ApiFieldErrors &errors) {
    // These three fields have separate error lines, found by key; the two amount fields show their
    // errors themselves, with the server's "to_amount" going to the received field.
    for (const char *key : {"from_cash_account_id", "to_cash_account_id", "fee_amount"}) {
        if (QLabel *line = errorLine(key)) showFieldError(line, firstFieldError(errors, QLatin1String(key)));
    }
    _amount->setErrorText(firstFieldError(errors, QStringLiteral("amount")));
    _received->setErrorText(firstFieldError(errors, QStringLiteral("to_amount")));
}

bool TransferFormPage::_passes() {
    const bool cross = crossCurrency();
    bool valid = _amount->check();
    // The check stands before && so that it runs even when the first amount has failed, and both
    // fields can show their errors in one attempt.
    if (cross) valid = _received->check() && valid;
    if (!valid) return false;
    TransferChoice choice;
    choice.fromId = _chosen(_from);
    choice.toId = _chosen(_to);
    // A currency is filled in only for an account that was found; a missing choice is left for
    // transferRefusal to judge.
    if (const rest::CashAccount *from = _account(choice.fromId)) choice.fromCurrency = from->currency;
    if (const rest::CashAccount *to = _account(choice.toId)) choice.toCurrency = to->currency;
    choice.received = userNumberOrZero(textOf(_received->field()));
    // These refusals concern the accounts and amounts together, so they are told through showError
    // and not under a single field.
    switch (transferRefusal(choice)) {
    case TransferRefusal::chooseBoth: showError(this, TreasuryTexts::trfChooseBoth()); return false;
    case TransferRefusal::sameAccount: showError(this, TreasuryTexts::trfSameAccount()); return false;
    case TransferRefusal::receivedMissing: showError(this, TreasuryTexts::trfReceivedMissing()); return false;
    case TransferRefusal::none: break;
    }
    return true;
}

// Sends what the form holds under the submission's key (the frame's: a retry of a save whose
// answer was lost sends it again, so the server makes the transfer once).
QCoro::Task<void> TransferFormPage::_send(bool post, QString key) {
    QPointer<TransferFormPage> self = this;
    const bool cross = crossCurrency();
    FundTransferDraft draft;
    // Dereferenced without a test: _passes must have accepted the form first, as an empty box
    // would give nullopt here.
    draft.fromCashAccountId = *_chosen(_from);
    draft.toCashAccountId = *_chosen(_to);
    draft.amount = userNumberOrZero(textOf(_amount->field()));
    // Set only between two currencies, so an amount left in the hidden field is not sent.
    if (cross) draft.toAmount = userNumberOrZero(textOf(_received->field()));
    draft.feeAmount = parseUserNumber(textOf(_fee));
    draft.documentDate = Fmt::apiDate(_date);
    draft.notes = _notes->text().trimmed();
    draft.post = post;
    // The local pointer keeps the API alive during the wait even if the page is destroyed. The
    // form's values were all read before this point.
    std::shared_ptr<TreasuryApi> api = _treasury;
    const rest::FundTransfer made = co_await api->createFundTransfer(draft, key);
    // The page may be gone by now. The transfer has been made all the same; only the message for
    // the user is dropped.
    if (!self) co_return;
    // Stored for the savedText callback. A posted transfer is told with its number, a draft
    // without one.
    _savedText = post ? TreasuryTexts::trfPosted() + QLatin1Char(' ') + qText(made.number) : TreasuryTexts::trfDraftSaved();
}

}  // namespace kelu::features::treasury
