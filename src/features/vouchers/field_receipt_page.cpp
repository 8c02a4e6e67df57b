/*
 * Takes a payment from a customer in the field and creates and posts the receipt in one press.
 * What a person enters is kept in members, not in the widgets: the cards are thrown away and built
 * again from those members whenever the customer, method, invoices or accounts change. On a press,
 * refusal() checks the entries, _confirm() asks, _receive() creates the draft voucher and posts
 * it, and _startAgain() clears the page for the next receipt. A draft whose post failed is
 * remembered in _kept, so the next press can post it instead of making another.
 */
#include "features/vouchers/field_receipt_page.h"

#include "base/text/number_text.h"
#include "base/text/user_number.h"
#include "core/theme/app_tokens.h"
#include "features/vouchers/voucher_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "core/utils/fmt.h"
#include "core/utils/q_text.h"
#include "data/api/parties/parties_api.h"
#include "data/api/treasury/treasury_api.h"
#include "data/network/api_exception.h"
#include "domain/treasury/cash_account_choice.h"
#include "domain/treasury/cheque_due_day.h"
#include "domain/treasury/field_receipt_check.h"
#include "features/vouchers/open_documents_loader.h"
#include "features/vouchers/payment_line_input.h"
#include "features/vouchers/voucher_view_parts.h"
#include "presentation/kit/calendar_day_qt.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/failure_told.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/kit_icons.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/pick_sheets.h"
#include "presentation/kit/screen_form_part.h"
#include "presentation/kit/scroll_layout_now.h"
#include "presentation/kit/search_sheet.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/tap_frame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace kelu::features::vouchers {

namespace {

// The position of a method is also its button's id in _methods. The loop in _paymentCard() counts
// to three, and methodLabel() gives an unknown method the cash label, so a new method has to be
// added in all of them.
const char *const kMethods[] = {"cash", "cheque", "transfer"};
constexpr double kSheetShare = 0.7;

// The text of a failed call: the first field's first message, else the message, else the fallback.
QString errorText(std::exception_ptr error, const QString &fallback) {
    try {
        // Rethrown to sort it by type; the pointer must hold an exception, as rethrowing a null
        // one is undefined.
        std::rethrow_exception(error);
    } catch (const ApiException &api) {
        // A field with an empty list of messages is passed over, and the next field is tried.
        for (const auto &[key, messages] : api.fieldErrors()) {
            if (!messages.isEmpty()) return messages.first();
        }
        return api.message();
    } catch (...) {
        return fallback;
    }
}

// Whatever is neither cheque nor transfer counts as cash.
QString methodLabel(const QString &method) {
    if (method == QLatin1String("cheque")) return VoucherTexts::vchCheque();
    if (method == QLatin1String("transfer")) return VoucherTexts::vchTransfer();
    return VoucherTexts::vchCash();
}

// Words a refusal of the domain check. overAllocated leaves the switch for the last return, which
// also gives the function an answer after every path.
QString fieldRefusalText(treasury::FieldReceiptRefusal refusal) {
    using treasury::FieldReceiptRefusal;
    switch (refusal) {
    case FieldReceiptRefusal::noCustomer: return VoucherTexts::vchChooseCustomerFirst();
    case FieldReceiptRefusal::amountUnreadable: return VoucherTexts::vchAmountUnreadable();
    case FieldReceiptRefusal::amountNotPositive: return VoucherTexts::vchTotalNotPositive();
    case FieldReceiptRefusal::chequeNumberMissing: return VoucherTexts::vchChequeNumberMissing();
    case FieldReceiptRefusal::overAllocated: break;
    }
    return VoucherTexts::vchOverReceived();
}

// The receipt is made and posted in one press: it needs both rights, or only the lock shows.
FormPageDecl fieldForm(std::shared_ptr<ScreenFormPart> part) {
    FormPageDecl decl;
    decl.page.title = VoucherTexts::vchFieldTitle();
    decl.page.objectName = QStringLiteral("fieldReceipt");
    decl.page.lockText = VoucherTexts::vchFieldLocked();
    decl.page.alsoNeeded = {kVoucherPost};
    decl.createPermission = kVoucherCreate;
    // The whole screen is one untitled section whose content the page fills itself.
    decl.sections = {FormSection{{}, {}, std::move(part), false}};
    decl.saveLabel = VoucherTexts::vchReceiveAndPost();
    decl.saveIcon = QStyle::SP_DialogApplyButton;
    decl.wideSave = true;
    return decl;
}

}  // namespace

// Builds the search sheet for customers. The sheet only borrows parties, so the caller must keep
// it alive until the sheet closes.
SearchSheet *fieldReceiptCustomerSheet(QWidget *context, PartiesApi &parties) {
    SearchSheetSetup setup;
    setup.hint = VoucherTexts::vchCustomerSearch();
    setup.emptyText = VoucherTexts::vchNoResults();
    setup.heightShare = kSheetShare;
    setup.searchOnEnter = true;
    setup.searchEachEdit = true;
    setup.quietFailure = true;
    PartiesApi *api = &parties;
    setup.search = [api](QString query) -> QCoro::Task<std::vector<SheetRow>> {
        const std::vector<rest::PartyRef> found = co_await api->customers(query);
        std::vector<SheetRow> rows;
        // The last field carries the party itself as the row's answer; _pickCustomer() casts it
        // back to rest::PartyRef, so the two types must stay the same.
        for (const rest::PartyRef &party : found) rows.push_back({qText(party.name), partyPickerSubtitle(party), KitIcon::person, party});
        co_return rows;
    };
    return new SearchSheet(context, std::move(setup));
}

// Makes the form part up front, because both the base class's declaration and the _part member
// need the same one.
FieldReceiptPage::FieldReceiptPage(std::shared_ptr<TreasuryApi> treasury, std::shared_ptr<PartiesApi> parties,
                                   std::optional<std::int64_t> partyId, std::optional<AppSession> session,
                                   std::function<CalendarDay()> today, QWidget *parent)
    : FieldReceiptPage(std::move(treasury), std::move(parties), partyId, std::move(session), std::move(today),
                       std::make_shared<ScreenFormPart>(), parent) {}

FieldReceiptPage::FieldReceiptPage(std::shared_ptr<TreasuryApi> treasury, std::shared_ptr<PartiesApi> parties,
                                   std::optional<std::int64_t> partyId, std::optional<AppSession> session,
                                   std::function<CalendarDay()> today, std::shared_ptr<ScreenFormPart> part, QWidget *parent)
    : FormPage(
          [&] {
              FormPageDecl decl = fieldForm(part);
              // These callbacks capture the page while its members are not yet built, so they may
              // run only after construction. The form's Json is ignored: the entries are read from
              // the page's members.
              decl.save = [this](Json, QString key) { return _receive(std::move(key)); };
              decl.confirmSave = [this](QWidget *) { return _confirm(); };
              // Read after a successful save, when _receive() has stored the number of the posted
              // voucher.
              decl.savedText = [this](const Json &) { return VoucherTexts::vchPostedNumber().replace(QStringLiteral("{n}"), _postedNumber); };
              // The page stays for the next receipt of the same customer.
              decl.saved = [this] { _startAgain(); };
              return decl;
          }(),
          std::move(session), parent),
      _treasury(std::move(treasury)), _parties(std::move(parties)), _part(std::move(part)), _today(std::move(today)),
      _dueDay(treasury::chequeDueDay(_today())) {
    // Loads the chosen customer's open invoices and belongs to the page. Its changes only queue a
    // rebuild, since several can come close together.
    _open = new OpenDocumentsLoader(_treasury, TreasuryApi::kReceipts, QStringLiteral("customer"), VoucherTexts::vchOpenInvoicesFailed(), this);
    connect(_open, &OpenDocumentsLoader::changed, this, &FieldReceiptPage::_rebuildSoon);
    connect(_open, &OpenDocumentsLoader::failed, this, [this](const QString &message) { showError(this, message); });
    // Without both rights the whole screen is the lock, untitled; the loads run all the same.
    if (locked()) titleLabel()->hide();
    _loadAccounts();
    if (partyId) _preselect(*partyId);
    // A locked page has no cards, so the checks and hooks below would have nothing to work on.
    if (locked()) return;
    // Tells the reason and stops the submission. _confirm() and _receive() read _customer without
    // testing it first and rely on this check having passed.
    _part->passes = [this] {
        const QString refused = refusal();
        if (!refused.isEmpty()) showError(this, refused);
        return refused.isEmpty();
    };
    // What a person gave for this receipt; the customer stays from one receipt to the next.
    _part->changed = [this] {
        // The method, the account and the due day are left out: they have starting values, so they
        // do not show that a person entered something.
        return !_amountText.trimmed().isEmpty() || !_referenceText.trimmed().isEmpty() || !_chequeText.trimmed().isEmpty() ||
               !_bankText.trimmed().isEmpty() || !_allocations.empty();
    };
    // _failureText() words the failure, so one that came after the draft was made can name that
    // draft.
    FailureTold::install(this, [this](std::exception_ptr error) {
        showError(this, _failureText(error));
        return true;
    });
    connect(this, &FormPage::busyChanged, this, [this](bool on) { _setBusy(on); });
    saveButton()->setProperty("action", "submit");
    // The press stands in sight under the cards, at their edges.
    actionRow()->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::l);
    // Built at once, not queued, so the page has its cards when the constructor returns.
    _rebuild();
}

const std::vector<rest::OpenDocument> &FieldReceiptPage::openDocuments() const { return _open->documents(); }
bool FieldReceiptPage::loadingOpen() const { return _open->loading(); }

// Zero stands for an empty text as well as an unreadable one; amountInvalid() tells them apart.
double FieldReceiptPage::amount() const { return userNumberOrZero(_amountText.toStdString()); }

// A blank field is not invalid, so an untouched form shows no error under the amount.
bool FieldReceiptPage::amountInvalid() const {
    return !_amountText.trimmed().isEmpty() && !parseUserNumber(_amountText.toStdString()).has_value();
}

// The id of a draft that was created but whose post has not succeeded; empty once a post goes
// through.
std::optional<std::int64_t> FieldReceiptPage::keptDraft() const { return _kept ? std::optional<std::int64_t>(_kept->id) : std::nullopt; }

// Loading and choosing.

void FieldReceiptPage::_loadAccounts() {
    QPointer<FieldReceiptPage> self = this;
    tasks()->start(
        _treasury->cashAccounts(),
        [self](std::vector<rest::CashAccount> accounts) {
            if (!self) return;
            std::vector<rest::CashAccount> offered;
            std::vector<treasury::CashAccountFacts> facts;
            for (rest::CashAccount &account : accounts) {
                // Without a session there are no scopes to narrow by, so the account counts as
                // allowed.
                const bool allowed = !self->session() || self->session()->scopes.allowsCashAccount(account.id);
                if (!account.isActive || account.type == "card_clearing" || !allowed) continue;
                // The facts are copied before the account is moved into offered; the other way
                // round they would be read from a moved-from object.
                facts.push_back({account.id, account.type, account.isDefaultFor});
                offered.push_back(std::move(account));
            }
            self->_offered = std::move(offered);
            // May come out empty; the account box then stands with nothing chosen.
            self->_selected = treasury::fieldReceiptDefault(facts);
            self->_accountsLoaded = true;
            self->_rebuildSoon();
        },
        [](std::exception_ptr) {}, QStringLiteral("accounts"));
}

// Loads the customer the page was opened for and chooses it as a person would. On failure the page
// stays without a customer, and one can still be picked by hand.
void FieldReceiptPage::_preselect(std::int64_t id) {
    QPointer<FieldReceiptPage> self = this;
    tasks()->start(
        _parties->party(id),
        [self](rest::Party party) {
            if (self) self->chooseCustomer(party.toRef());
        },
        [](std::exception_ptr) {}, QStringLiteral("preselect"));
}

void FieldReceiptPage::_pickCustomer() {
    if (busy()) return;
    QPointer<FieldReceiptPage> self = this;
    // A lambda without captures: the closure is gone as soon as this method returns, while the
    // coroutine still waits on the sheet. What it needs comes in as parameters, which live in its
    // own frame; the shared pointer there keeps the API alive for the sheet.
    auto pick = [](QWidget *context, std::shared_ptr<PartiesApi> parties) -> QCoro::Task<std::optional<rest::PartyRef>> {
        SearchSheet *sheet = fieldReceiptCustomerSheet(context, *parties);
        // The sheet may be destroyed while it is open, so its answer is read only through a
        // guarded pointer.
        QPointer<SearchSheet> guard = sheet;
        const int result = co_await runModal(sheet);
        if (result != QDialog::Accepted || !guard || !guard->answer()) co_return std::nullopt;
        rest::PartyRef chosen = std::any_cast<rest::PartyRef>(*guard->answer());
        co_return chosen;
    };
    tasks()->start(pick(this, _parties), [self](std::optional<rest::PartyRef> party) {
        if (self && party) self->chooseCustomer(std::move(*party));
    });
}

// The ticks are dropped because they belong to the former customer's invoices. The amount and the
// other texts stay.
void FieldReceiptPage::chooseCustomer(rest::PartyRef customer) {
    _customer = std::move(customer);
    _allocations.clear();
    _open->choose(_customer->id);
    _rebuildSoon();
}

// Needs a rebuild because a cheque has other fields than cash or transfer. Texts already typed are
// kept in members, so they come back when the method is changed back.
void FieldReceiptPage::chooseMethod(const QString &method) {
    if (busy()) return;
    _method = method;
    _rebuildSoon();
}

// row counts in the loader's documents, the order in which _openCard() draws them. A row outside
// the list is ignored, as the list may have changed since the card was drawn.
void FieldReceiptPage::toggleAllocation(int row) {
    if (busy() || row < 0 || row >= int(_open->documents().size())) return;
    const rest::OpenDocument &doc = _open->documents()[std::size_t(row)];
    // The amount goes along with what remains on the invoice, so the tick is reckoned against the
    // money entered at this moment.
    _allocations.toggle(doc.targetId, doc.remaining, amount());
    _rebuildSoon();
}

void FieldReceiptPage::payAll() {
    if (busy()) return;
    _allocations.clear();
    double open = 0;
    for (const rest::OpenDocument &doc : _open->documents()) {
        _allocations.set(doc.targetId, doc.remaining);
        open += doc.remaining;
    }
    _amountText = QString::fromStdString(apiNumber(open, 2));
    // setText() does not emit textEdited, so _amountText has to be set by hand as well, as the
    // line above does.
    if (_amount) _amount->setText(_amountText);
    _rebuildSoon();
}

// Submitting.

QString FieldReceiptPage::refusal() const {
    treasury::FieldReceiptFacts facts;
    facts.hasCustomer = _customer.has_value();
    facts.amountInvalid = amountInvalid();
    facts.amount = amount();
    facts.method = _method.toStdString();
    facts.chequeNumber = _chequeText.toStdString();
    facts.hasAllocations = !_allocations.empty();
    facts.allocated = _allocations.sum();
    const std::optional<treasury::FieldReceiptRefusal> refused = treasury::checkFieldReceipt(facts);
    return refused ? fieldRefusalText(*refused) : QString();
}

// Asks for confirmation with the amount and the customer's name. It runs after the part's check,
// so the customer is there.
QCoro::Task<bool> FieldReceiptPage::_confirm() {
    ConfirmOptions options;
    options.confirmLabel = VoucherTexts::vchPostConfirm();
    options.destructive = false;
    const QString message = VoucherTexts::vchConfirmMessage()
                                .replace(QStringLiteral("{a}"), moneyOf(amount()))
                                .replace(QStringLiteral("{name}"), qText(_customer->name));
    const QString title = VoucherTexts::vchConfirmTitle();
    QPointer<FieldReceiptPage> self = this;
    const bool confirmed = co_await confirmAction(this, message, title, options);
    // self is tested before _customer: if the page was destroyed during the question, reading its
    // member would be reading freed memory.
    co_return confirmed && self && _customer;
}

// Makes the voucher under the submission's key (a retry of a creation whose answer was lost
// sends it again, so the server makes it once) and posts it.
QCoro::Task<void> FieldReceiptPage::_receive(QString key) {
    QPointer<FieldReceiptPage> self = this;
    // Forgets a post that failed earlier; otherwise a failure to create the draft this time would
    // be told as a failed post.
    _postFailedFor.reset();
    PaymentLineEntry entry;
    entry.method = _method.toStdString();
    entry.amount = amount();
    entry.cashAccountId = _selected;
    entry.reference = _referenceText.toStdString();
    entry.chequeNumber = _chequeText.toStdString();
    entry.bankName = _bankText.toStdString();
    entry.dueDay = _dueDay;
    // The same line is sent in the draft and compared with the kept one, so it is built once.
    const rest::VoucherLineInput line = paymentLineInput(entry, _customer->name);
    // The allocations know an invoice by its id only; the settlements also need its type, which
    // comes from the loaded documents.
    TargetTypes targets;
    for (const rest::OpenDocument &doc : _open->documents()) targets.emplace_back(doc.targetId, doc.targetType);
    const std::vector<rest::SettlementInput> settlements = settlementInputs(_allocations, targets);
    const std::int64_t customerId = _customer->id;
    const Json lineJson = line.toJson();
    // The local copy keeps the API alive through both calls even if the page is closed meanwhile.
    const std::shared_ptr<TreasuryApi> treasury = _treasury;

    // The draft a failed post left for this same receipt is posted again, not made twice.
    std::optional<std::int64_t> draftId;
    // Suppose the post of a receipt for 200 fails. Pressing again with the same customer and line
    // finds the draft and only posts it; with the amount changed to 250 the line differs and a new
    // voucher is made. The ticks are not compared, because they go with the post and not with the
    // draft.
    if (_kept && _kept->customerId == customerId && _kept->line == lineJson) draftId = _kept->id;
    if (!draftId) {
        VoucherDraft draft;
        draft.documentDate = QString::fromStdString(apiDate(_today()));
        draft.lines.push_back(line);
        draft.partyId = customerId;
        draft.partyRole = QStringLiteral("customer");
        draft.purpose = QStringLiteral("invoice_settlement");
        const rest::Voucher made = co_await treasury->createVoucher(TreasuryApi::kReceipts, std::move(draft), key);
        // The page may be gone after the wait; from here on members are touched, so the work ends.
        if (!self) co_return;
        draftId = made.id;
        // Noted before the post, so that a failure there leaves the draft to be found by the next
        // press.
        _kept = Kept{*draftId, customerId, lineJson};
        // The draft is made: the key has done its work, whatever the post does.
        submissionKept();
    }
    // No ticks are sent as no value at all, not as an empty list, which leaves the choice of
    // invoices to the server.
    std::optional<std::vector<rest::SettlementInput>> asked;
    if (!settlements.empty()) asked = settlements;
    // Set before the call, because a failing post leaves by exception and _failureText() reads
    // this afterwards. It is cleared below once the post succeeds.
    _postFailedFor = draftId;
    const rest::Voucher posted = co_await treasury->postVoucher(TreasuryApi::kReceipts, *draftId, std::move(asked));
    if (!self) co_return;
    _postFailedFor.reset();
    _kept.reset();
    _postedNumber = qText(posted.number);
}

// Chooses between two failures: with no draft it tells that saving failed; with one, say 41, it
// says the post of draft 41 failed and adds the reason.
QString FieldReceiptPage::_failureText(std::exception_ptr error) const {
    if (!_postFailedFor) return errorText(error, VoucherTexts::vchSaveFailed());
    return VoucherTexts::vchPostFailedDraft()
        .replace(QStringLiteral("{id}"), QString::number(*_postFailedFor))
        .replace(QStringLiteral("{e}"), errorText(error, VoucherTexts::vchPostFailedShort()));
}

// Empties what belonged to the posted receipt and goes back to cash, while the customer and the
// chosen account stay. The open invoices are loaded again, as the receipt has changed what remains
// on them.
void FieldReceiptPage::_startAgain() {
    _amountText.clear();
    _referenceText.clear();
    _chequeText.clear();
    _bankText.clear();
    _allocations.clear();
    _method = QStringLiteral("cash");
    _open->reload();
    _rebuild();
    // Comes last, when the entries are empty and the part's changed() no longer reports any.
    _part->kept();
}

// Locks or frees the controls in the cards; labels are left alone, so they are not greyed. Before
// the first build there is no body and nothing to do.
void FieldReceiptPage::_setBusy(bool on) {
    if (!_body) return;
    for (QWidget *widget : _body->findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget) || qobject_cast<QCheckBox *>(widget) ||
            qobject_cast<QPushButton *>(widget) || qobject_cast<TapFrame *>(widget) || qobject_cast<DateField *>(widget)) {
            widget->setEnabled(!on);
        }
    }
    if (!on) _refreshFigures();
}

// The screen's widgets.

QPushButton *FieldReceiptPage::methodButton(const char *method) const {
    // An unknown method gives the index past the end, 3, for which the group has no button, so the
    // result is null.
    return _methods ? qobject_cast<QPushButton *>(_methods->button(int(std::find_if(std::begin(kMethods), std::end(kMethods),
                                                                                      [&](const char *one) { return qstrcmp(one, method) == 0; }) -
                                                                         std::begin(kMethods))))
                    : nullptr;
}

// Null for a row that is not drawn, such as when no customer is chosen.
QCheckBox *FieldReceiptPage::openCheck(int row) const {
    return row >= 0 && row < int(_openChecks.size()) ? _openChecks[std::size_t(row)] : nullptr;
}

// Puts the rebuild off to the next turn of the event loop. Many calls come from a signal of a
// widget inside the cards, and deleting it in its own handler would crash. Several calls in one
// turn give one rebuild, and a page destroyed before then cancels the timer.
void FieldReceiptPage::_rebuildSoon() {
    if (_rebuildQueued) return;
    _rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        _rebuildQueued = false;
        _rebuild();
    });
}

// Replaces all cards with new ones made from the members. It deletes the old widgets at once, so
// handlers of the cards' own widgets must go through _rebuildSoon().
void FieldReceiptPage::_rebuild() {
    if (locked()) return;
    // These are not built in every state, so they are cleared before the old widgets go; a
    // leftover pointer would dangle. The amount, reference and method widgets are made anew on
    // each build.
    _openChecks.clear();
    _payAll = nullptr;
    _accountBox = nullptr;
    _chequeNumber = nullptr;
    _bank = nullptr;
    _totalLabel = nullptr;
    // The cards go at once, as the screen is built again: none of their widgets is found after.
    delete _body;
    _body = new QWidget;
    auto *column = new QVBoxLayout(_body);
    column->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::l);
    column->setSpacing(AppSpace::m);
    column->addWidget(_customerCard());
    column->addWidget(_paymentCard());
    // Without a customer there are no invoices to show, so the card is left out.
    if (_customer) column->addWidget(_openCard());
    column->addStretch(1);
    _part->column()->addWidget(_body);
    // Shown and laid out now, as the page stands, so a press finds the new cards where they are;
    // the scroll stays where it was.
    if (_part->widget()->isVisible()) _body->show();
    layOutScrollNow(_body);
    _refreshFigures();
    // New widgets start enabled, so a rebuild during a submission must lock them again.
    _setBusy(busy());
}

// The whole row is the button that opens the customer search. Under the name stands the mobile or,
// without one, the customer's code.
QWidget *FieldReceiptPage::_customerCard() {
    const AppPalette &colours = AppColors::paletteOf(this);
    auto *row = new TapFrame([this] { _pickCustomer(); });
    row->setObjectName(QStringLiteral("customerRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(AppSpace::s, AppSpace::xs, AppSpace::s, AppSpace::xs);
    auto *mark = new QLabel;
    mark->setPixmap(kitIcon(KitIcon::person, colours.textSecondary).pixmap(20, 20));
    layout->addWidget(mark);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::hair);
    auto *name = new QLabel(_customer ? qText(_customer->name) : VoucherTexts::vchChooseCustomer());
    name->setObjectName(QStringLiteral("customerName"));
    // A name in another script keeps to the start of the row.
    alignToStart(name);
    texts->addWidget(name);
    if (_customer) {
        const QString under = _customer->mobile && !_customer->mobile->empty() ? qText(*_customer->mobile) : qText(_customer->code);
        if (!under.isEmpty()) {
            auto *note = new QLabel(under);
            AppStyle::setTone(note, TextTone::secondary);
            alignToStart(note);
            texts->addWidget(note);
        }
    }
    layout->addLayout(texts, 1);
    auto *search = new QLabel;
    search->setPixmap(kitIcon(KitIcon::search, colours.textSecondary).pixmap(20, 20));
    layout->addWidget(search);
    _customerRow = row;
    return new SectionCard(VoucherTexts::vchCustomer(), nullptr, row);
}

// Builds the fields for the chosen method, filled from the members; their handlers write each
// change back, which is what lets the entries survive a rebuild.
QWidget *FieldReceiptPage::_paymentCard() {
    QVBoxLayout *column = nullptr;
    QWidget *cardBody = sectionBody(column);

    _amount = new QLineEdit(_amountText);
    _amount->setObjectName(QStringLiteral("amount"));
    _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // textEdited fires for typing only. The figures are refreshed in place, because a rebuild
    // would take the field and its cursor away from the person typing.
    connect(_amount, &QLineEdit::textEdited, this, [this](const QString &text) {
        _amountText = text;
        _refreshFigures();
    });
    // Always built; _refreshFigures() decides whether it shows.
    _amountError = new QLabel(VoucherTexts::vchBadNumber());
    _amountError->setObjectName(QStringLiteral("amountError"));
    AppStyle::setTone(_amountError, TextTone::error);
    auto *amountBox = labelledField(VoucherTexts::vchAmount(), _amount);
    amountBox->layout()->addWidget(_amountError);
    column->addWidget(amountBox);

    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    _methods = new QButtonGroup(cardBody);
    _methods->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        const QString code = QString::fromLatin1(kMethods[i]);
        auto *segment = new QPushButton(methodLabel(code));
        segment->setObjectName(QStringLiteral("method_") + code);
        segment->setCheckable(true);
        segment->setChecked(code == _method);
        segment->setMinimumHeight(36);
        segment->setProperty("role", QStringLiteral("receiptMethod"));
        // The id is the position in kMethods, which methodButton() relies on.
        _methods->addButton(segment, i);
        connect(segment, &QPushButton::clicked, this, [this, code] { chooseMethod(code); });
        segments->addWidget(segment, 1);
    }
    column->addLayout(segments);

    const bool cheque = _method == QLatin1String("cheque");
    // A cheque shows no account, and an empty list no box; _selected is kept meanwhile.
    if (!cheque && !_offered.empty()) {
        _accountBox = new QComboBox;
        _accountBox->setObjectName(QStringLiteral("account"));
        for (const rest::CashAccount &account : _offered) {
            _accountBox->addItem(qText(account.name) + QStringLiteral(" (") + qText(account.currency) + QLatin1Char(')'),
                                 QVariant::fromValue<qlonglong>(account.id));
        }
        // The data is stored and searched as qlonglong alike. With no selection, or one that is
        // not offered, the index is -1 and the box shows none.
        _accountBox->setCurrentIndex(_selected ? _accountBox->findData(QVariant::fromValue<qlonglong>(*_selected)) : -1);
        connect(_accountBox, &QComboBox::activated, this, [this](int index) { _selected = _accountBox->itemData(index).toLongLong(); });
        column->addWidget(labelledField(VoucherTexts::vchCashAccount(), _accountBox));
    }
    if (cheque) {
        _chequeNumber = new QLineEdit(_chequeText);
        _chequeNumber->setObjectName(QStringLiteral("chequeNumber"));
        connect(_chequeNumber, &QLineEdit::textChanged, this, [this](const QString &text) { _chequeText = text; });
        column->addWidget(labelledField(VoucherTexts::vchChequeNumber(), _chequeNumber));
        _bank = new QLineEdit(_bankText);
        _bank->setObjectName(QStringLiteral("bank"));
        connect(_bank, &QLineEdit::textChanged, this, [this](const QString &text) { _bankText = text; });
        column->addWidget(labelledField(VoucherTexts::vchBank(), _bank));
        DateFieldSetup due;
        due.label = VoucherTexts::vchDueDate();
        due.value = toQDate(_dueDay).startOfDay();
        due.onChanged = [this](std::optional<QDateTime> value) {
            // A cleared date is ignored, so _dueDay keeps its last day and is never empty.
            if (value) _dueDay = fromQDate(value->date());
        };
        auto *dueField = new DateField(std::move(due));
        dueField->setObjectName(QStringLiteral("dueDate"));
        column->addWidget(dueField);
    }
    _reference = new QLineEdit(_referenceText);
    _reference->setObjectName(QStringLiteral("reference"));
    connect(_reference, &QLineEdit::textChanged, this, [this](const QString &text) { _referenceText = text; });
    column->addWidget(labelledField(VoucherTexts::vchReferenceOptional(), _reference));
    return new SectionCard(VoucherTexts::vchAmountSection(), nullptr, cardBody);
}

// Shows the open invoices with a tick for each and a total line. The "pay all" button is there
// only when there are invoices to pay.
QWidget *FieldReceiptPage::_openCard() {
    OpenDocumentsSetup setup;
    setup.title = VoucherTexts::vchOpenInvoices();
    if (!_open->documents().empty()) {
        _payAll = new QPushButton(VoucherTexts::vchPayAll());
        _payAll->setObjectName(QStringLiteral("payAll"));
        _payAll->setProperty("role", "text");
        connect(_payAll, &QPushButton::clicked, this, &FieldReceiptPage::payAll);
        setup.headerButton = _payAll;
    }
    setup.loading = _open->loading();
    setup.emptyText = VoucherTexts::vchNoInvoices();
    setup.emptyName = QStringLiteral("noInvoices");
    setup.checkPrefix = QStringLiteral("invoice");
    // Without ticks the server settles the oldest first: the line shows what is open.
    double open = 0;
    for (const rest::OpenDocument &doc : _open->documents()) open += doc.remaining;
    const bool some = !_allocations.empty();
    setup.totalLabel = some ? VoucherTexts::vchAllocated() : VoucherTexts::vchOldestFirst();
    // With invoices of 120 and 80 and no tick the line shows 200 as open; with only the first
    // allocated in full it shows 120 as allocated.
    setup.totalAmount = some ? _allocations.sum() : open;
    const OpenDocumentsCard shown = openDocumentsCard(setup, _open->documents(), [this](std::int64_t id) { return _allocations.of(id); });
    for (int row = 0; row < int(shown.checks.size()); ++row) {
        // A check's position equals its document's position, which is the index toggleAllocation()
        // expects.
        connect(shown.checks[std::size_t(row)], &QCheckBox::clicked, this, [this, row] { toggleAllocation(row); });
    }
    _openChecks = shown.checks;
    _totalLabel = shown.total;
    shown.card->setObjectName(QStringLiteral("openInvoices"));
    return shown.card;
}

// Updates what depends on the amount without building anything again: the error under it, the
// colour of the total and the words on the submit button. It must run after each change of the
// amount and after each rebuild.
void FieldReceiptPage::_refreshFigures() {
    if (_amountError) _amountError->setVisible(amountInvalid());
    if (_totalLabel) {
        // Only ticked invoices can be over: 300 allocated against an amount of 200 turns the total
        // to the error tone, while the plain sum of open invoices does not.
        const bool over = !_allocations.empty() && treasury::overAllocated(_allocations.sum(), amount());
        AppStyle::setTone(_totalLabel, over ? TextTone::error : TextTone::accent);
        _totalLabel->setProperty("over", over);
    }
    if (auto *submit = static_cast<SubmitButton *>(saveButton())) {
        // A positive amount is named on the button itself; at zero, or while the text is
        // unreadable, the general label returns.
        submit->setLabel(amount() > 0 ? VoucherTexts::vchReceiveAmount().replace(QStringLiteral("{a}"), moneyOf(amount()))
                                      : VoucherTexts::vchReceiveAndPost());
    }
}

}  // namespace kelu::features::vouchers
