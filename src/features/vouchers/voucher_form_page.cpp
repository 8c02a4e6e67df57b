/*
 * Builds the entry form for a new receipt or payment voucher and saves it as a draft, or saves and
 * then posts it. The page's members hold what was entered, and the widgets are a throwaway view of
 * them: a choice changes a member and queues a rebuild, while typing goes straight into the
 * member. Cash accounts and the party's open documents arrive asynchronously and lead to a rebuild
 * too. On saving, the base form asks the sheet's check first, then runs _save, which copies the
 * members into a draft before it waits for the server. Posting is a second call, so a voucher can
 * stay a draft when only that call is refused.
 */
#include "features/vouchers/voucher_form_page.h"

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
#include "data/api/reports/reports_api.h"
#include "data/api/treasury/treasury_api.h"
#include "domain/treasury/cash_account_choice.h"
#include "domain/treasury/cheque_due_day.h"
#include "domain/treasury/voucher_check.h"
#include "features/vouchers/open_documents_loader.h"
#include "features/vouchers/payment_line_input.h"
#include "features/vouchers/voucher_view_parts.h"
#include "presentation/kit/account_picker.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/amount_field.h"
#include "presentation/kit/calendar_day_qt.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/failure_told.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/kit_icons.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/pick_sheets.h"
#include "presentation/kit/screen_form_part.h"
#include "presentation/kit/scroll_layout_now.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/tap_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace kelu::features::vouchers {

namespace {


// Cuts the accounts down to the id, type and default marking that the account choice works with,
// in the same order. It filters nothing itself; _loadAccounts has already dropped inactive and
// disallowed accounts.
std::vector<treasury::CashAccountFacts> factsOf(const std::vector<rest::CashAccount> &accounts) {
    std::vector<treasury::CashAccountFacts> out;
    for (const rest::CashAccount &account : accounts) out.push_back({account.id, account.type, account.isDefaultFor});
    return out;
}

QString purposeLabel(const QString &purpose) { return voucherPurposeLabel(purpose); }

// Only the two refusals about the purpose carry a {p} to fill with its label. The missing contra
// account leaves the switch by break, so the return below it belongs to that case, and a refusal
// added to the enum without a case here would get that text too.
QString refusalText(const treasury::VoucherProblem &problem, const QString &purpose) {
    using treasury::VoucherRefusal;
    switch (problem.refusal) {
    case VoucherRefusal::totalNotPositive: return VoucherTexts::vchTotalNotPositive();
    case VoucherRefusal::lineNotPositive: return VoucherTexts::vchLineNotPositive();
    case VoucherRefusal::chequeNumberMissing: return VoucherTexts::vchChequeNumberMissing();
    case VoucherRefusal::cardNeedsClearing: return VoucherTexts::vchCardNeedsClearing();
    case VoucherRefusal::overAllocated: return VoucherTexts::vchOverAllocated();
    case VoucherRefusal::settlementNeedsParty: return VoucherTexts::vchSettlementNeedsParty();
    case VoucherRefusal::purposeNeedsParty: return VoucherTexts::vchPurposeNeedsParty().replace(QStringLiteral("{p}"), purposeLabel(purpose));
    case VoucherRefusal::purposeNeedsContra: break;
    }
    return VoucherTexts::vchPurposeNeedsContra().replace(QStringLiteral("{p}"), purposeLabel(purpose));
}

// The server's word on a refused save: the first message of the first field, else its message.
QString serverWord(const ApiException &error) {
    // A field whose message list is empty is passed over, so the general message is used only when
    // no field has a word of its own.
    for (const auto &[key, messages] : error.fieldErrors()) {
        if (!messages.isEmpty()) return messages.first();
    }
    return error.message();
}

QLineEdit *textField(const QString &name, const QString &text, int maxLength) {
    auto *field = new QLineEdit(text);
    field->setObjectName(name);
    field->setMaxLength(maxLength);
    return field;
}

// The right to create vouchers doubles as the right to see this page, since the form has nothing
// to show to someone who may not create one.
PageDecl formPage(const QString &kind) {
    PageDecl page;
    page.title = isReceiptKind(kind) ? VoucherTexts::vchNewReceiptTitle() : VoucherTexts::vchNewPaymentTitle();
    page.objectName = QStringLiteral("voucherForm");
    page.viewPermission = kVoucherCreate;
    page.lockText = VoucherTexts::vchNoCreateRight();
    return page;
}

}  // namespace

// The line keeps the typed text, and the number is read from it on each call, so the total, the
// check and the save cannot drift apart from what stands in the field.
double VoucherFormPage::Line::value() const { return userNumberOrZero(amount.toStdString()); }

// The voucher's header, lines and open documents are the one part of its frame: the page builds
// them into the part's column again after each change and answers its check; the part tells
// whether a person changed them and hands the server's field errors to the page.
class VoucherSheet : public ScreenFormPart {};

namespace {

// Declares the single section and the two buttons. The functions that save are not set here
// because they need the page; the constructor adds them to the returned declaration.
FormPageDecl voucherForm(const QString &kind, std::shared_ptr<VoucherSheet> sheet) {
    FormPageDecl decl;
    decl.page = formPage(kind);
    decl.sections = {FormSection{{}, {}, sheet, false}};
    decl.saveLabel = VoucherTexts::vchSaveDraft();
    decl.wideSave = true;
    decl.also = FormSubmitAlso{VoucherTexts::vchSaveAndPost(), QStringLiteral("saveAndPost"), kVoucherPost, {}};
    return decl;
}

}  // namespace

// Makes the sheet before delegating, because the same sheet has to go both into the base class's
// declaration and into _sheet, and the base is constructed before any member exists.
VoucherFormPage::VoucherFormPage(QString kind, VoucherApis apis, std::optional<std::int64_t> partyId, std::optional<AppSession> session,
                                 std::function<CalendarDay()> today, QWidget *parent)
    : VoucherFormPage(std::move(kind), std::move(apis), partyId, std::move(session), std::move(today), std::make_shared<VoucherSheet>(), parent) {}

VoucherFormPage::VoucherFormPage(QString kind, VoucherApis apis, std::optional<std::int64_t> partyId, std::optional<AppSession> session,
                                 std::function<CalendarDay()> today, std::shared_ptr<VoucherSheet> sheet, QWidget *parent)
    : FormPage(
          [&] {
              // This lambda runs while the base class is being constructed, so it reads the
              // parameters kind and sheet, not _kind and _sheet, which do not exist yet. The
              // parameters are moved into the members only afterwards. The inner lambdas may
              // capture this because they use the members later, when a save runs.
              FormPageDecl decl = voucherForm(kind, sheet);
              decl.save = [this](Json, QString key) { return _save(false, std::move(key)); };
              decl.also->save = [this](Json, QString key) { return _save(true, std::move(key)); };
              // Read after _save has set it: the text tells whether the voucher was posted or kept
              // as a draft, and it is empty when posting failed, as that has already been told.
              decl.savedText = [this](const Json &) { return _savedText; };
              decl.saved = [this] {
                  emit closedAfterSave();
                  closeWithResult(this, true);
              };
              return decl;
          }(),
          std::move(session), parent),
      _kind(std::move(kind)), _apis(std::move(apis)), _today(std::move(today)), _sheet(std::move(sheet)) {
    _date = toQDate(_today()).startOfDay();
    _open = new OpenDocumentsLoader(_apis.treasury, _kind, partyRoleOf(_kind), VoucherTexts::vchOpenDocsFailed(), this);
    connect(_open, &OpenDocumentsLoader::changed, this, &VoucherFormPage::_rebuildSoon);
    connect(_open, &OpenDocumentsLoader::failed, this, [this](const QString &message) { showError(this, message); });
    // A form starts with one line and removeLine keeps at least one. Its cash account is still
    // unset here; _loadAccounts fills it in once the accounts are known.
    auto first = std::make_shared<Line>();
    first->dueDay = treasury::chequeDueDay(_today());
    _lines.push_back(first);
    // A locked page stops here, without a holder, widgets or requests. The loader and the first
    // line are made above, so openDocuments() and total() still work on it, and _rebuild and
    // field() test for the missing holder.
    if (locked()) return;
    _holder = _sheet->widget();
    _sheet->passes = [this] { return _check(); };
    _sheet->showErrors = [this](const ApiFieldErrors &errors) {
        // A rebuild replaces the fields and takes the focus from the one in use, so it is done
        // only when the errors differ from those already shown.
        if (errors == _serverErrors) return;
        _serverErrors = errors;
        _rebuild();
    };
    // The server's word on a refused save: the first field's first message, else its message.
    FailureTold::install(this, [this](std::exception_ptr error) {
        // An exception_ptr shows its type only when thrown again, hence the rethrow to tell a
        // server refusal from other failures.
        try {
            std::rethrow_exception(error);
        } catch (const ApiException &refused) {
            showError(this, serverWord(refused));
        } catch (...) {
            showError(this, VoucherTexts::vchSaveFailed());
        }
        return true;
    });
    // The form's controls rest while a save runs.
    connect(this, &FormPage::busyChanged, this, [this](bool on) { _setBusy(on); });
    saveButton()->setObjectName(QStringLiteral("saveDraft"));
    // The two buttons share the row under the form, outside its scrolling, at the gap of a row of
    // its own, not the page's column's.
    actionRow()->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::m);
    actionRow()->setSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    if (QPushButton *post = alsoButton()) {
        // The green of success, in its strong shade on which white text reads.
        post->setProperty("fill", QStringLiteral("successStrong"));
    }
    // The first build comes before the requests, so the form stands at once; the account boxes and
    // the chosen party appear when their answers arrive.
    _rebuild();
    _loadAccounts();
    if (partyId) _preselect(*partyId);
}

const std::vector<rest::OpenDocument> &VoucherFormPage::openDocuments() const { return _open->documents(); }
bool VoucherFormPage::loadingOpen() const { return _open->loading(); }

// Adds the lines up afresh on each call; amounts of 300 and 200 give 500. Nothing is cached, so a
// change to a line needs no bookkeeping here.
double VoucherFormPage::total() const {
    double sum = 0;
    for (const auto &line : _lines) sum += line->value();
    return sum;
}

// Loading and choosing.

void VoucherFormPage::_loadAccounts() {
    // The answer can arrive after the page is gone, so the callback holds a guarded pointer and
    // tests it. If the request fails, _accounts stays empty: the lines then show no account box,
    // and refusal() reports that there are no cash accounts to the voucher check.
    QPointer<VoucherFormPage> self = this;
    const std::optional<QString> anyType;
    const std::optional<QString> anyCurrency;
    tasks()->start(
        _apis.treasury->cashAccounts(anyType, anyCurrency, false),
        [self](std::vector<rest::CashAccount> accounts) {
            if (!self) return;
            self->_accounts.clear();
            for (rest::CashAccount &account : accounts) {
                // The session's scopes narrow the accounts a user may choose; without a session no
                // such limit applies.
                const bool allowed = !self->session() || self->session()->scopes.allowsCashAccount(account.id);
                if (account.isActive && allowed) self->_accounts.push_back(std::move(account));
            }
            self->_accountsLoaded = true;
            for (const auto &line : self->_lines) {
                // Only a line without an account gets the default, so one that was already set is
                // left alone.
                if (!line->cashAccountId) line->cashAccountId = self->_defaultAccount(line->method);
            }
            self->_rebuildSoon();
        },
        [](std::exception_ptr) {}, QStringLiteral("accounts"));
}

void VoucherFormPage::_preselect(std::int64_t partyId) {
    QPointer<VoucherFormPage> self = this;
    const std::optional<QString> noSearch;
    tasks()->start(
        _apis.parties->lookup(partyRoleOf(_kind), noSearch),
        [self, partyId](std::vector<rest::PartyRef> parties) {
            if (!self) return;
            // The id alone is not enough, as the form shows the party's name and note, so the full
            // entry is sought in the lookup for this kind's role. If it is not there, or the
            // lookup fails, no party is chosen and the user can still pick one.
            for (rest::PartyRef &party : parties) {
                if (party.id == partyId) {
                    self->chooseParty(std::move(party));
                    return;
                }
            }
        },
        [](std::exception_ptr) {}, QStringLiteral("preselect"));
}

void VoucherFormPage::_pickParty() {
    if (busy()) return;
    QPointer<VoucherFormPage> self = this;
    tasks()->start(pickParty(this, *_apis.parties, partyRoleOf(_kind)), [self](std::optional<rest::PartyRef> party) {
        // Leaving the picker without a choice keeps the present party. Clearing it is a separate
        // act, done by the ✕ button through chooseParty with no value.
        if (self && party) self->chooseParty(std::move(party));
    });
}

// Takes a party, or nothing to clear it. _party is set first because _contraShown reads it when
// deciding whether the contra account stays. The allocations are emptied since they name documents
// of the previous party, and the loader is then pointed at the new one.
void VoucherFormPage::chooseParty(std::optional<rest::PartyRef> party) {
    _party = std::move(party);
    _allocations.clear();
    _dropHiddenContra();
    _open->choose(_party ? std::optional<std::int64_t>(_party->id) : std::nullopt);
    _rebuildSoon();
}

// An empty code falls back to invoice_settlement, so _purpose is never left empty by a choice. The
// new purpose may hide the contra field, so its value is dropped before the form is rebuilt.
void VoucherFormPage::choosePurpose(const QString &purpose) {
    _purpose = purpose.isEmpty() ? QStringLiteral("invoice_settlement") : purpose;
    _dropHiddenContra();
    _rebuildSoon();
}

void VoucherFormPage::chooseContra(std::optional<rest::LedgerAccount> account) {
    _contra = std::move(account);
    _rebuildSoon();
}

// The contra account is offered when the purpose demands it, or when there is no party. With a
// party and a purpose that does not demand it, the field is hidden.
bool VoucherFormPage::_contraShown() const { return treasury::contraRequired(_purpose.toStdString()) || !_party; }

// _save sends _contra whenever it is set, so a value left behind in a hidden field would go to the
// server without the user seeing it. Both things that can hide the field, the party and the
// purpose, call this after changing.
void VoucherFormPage::_dropHiddenContra() {
    if (!_contraShown()) _contra.reset();
}

// Splits the accounts by method: card gets the card_clearing accounts and nothing else, while cash
// and the other methods get the accounts that are not card_clearing. The list may be empty.
std::vector<rest::CashAccount> VoucherFormPage::_accountsFor(const QString &method) const {
    const bool card = method == QLatin1String("card");
    std::vector<rest::CashAccount> out;
    for (const rest::CashAccount &account : _accounts) {
        if ((account.type == "card_clearing") == card) out.push_back(account);
    }
    return out;
}

// May return nothing, for instance before the accounts have loaded, and the line then stays
// without an account. The choice depends on the voucher kind as well as on the method.
std::optional<std::int64_t> VoucherFormPage::_defaultAccount(const QString &method) const {
    return treasury::defaultAccountFor(method.toStdString(), _kind.toStdString(), factsOf(_accounts));
}

// Lines and allocations.

void VoucherFormPage::addLine() {
    if (busy()) return;
    auto line = std::make_shared<Line>();
    line->dueDay = treasury::chequeDueDay(_today());
    // If the accounts have already loaded, nothing else would give this line its default. If they
    // have not, it stays unset and _loadAccounts supplies it later.
    line->cashAccountId = _defaultAccount(line->method);
    _lines.push_back(line);
    _rebuildSoon();
}

void VoucherFormPage::removeLine(int index) {
    // The last line cannot be removed: with two lines, removing index 0 leaves one, and a further
    // call stops at the size test.
    if (busy() || _lines.size() < 2 || index < 0 || index >= int(_lines.size())) return;
    // The line's widgets live on until the queued rebuild. They hold the line by shared pointer,
    // so a late edit writes to an object that still exists.
    _lines.erase(_lines.begin() + index);
    _rebuildSoon();
}

void VoucherFormPage::changeMethod(int index, const QString &method) {
    if (index < 0 || index >= int(_lines.size())) return;
    Line &line = *_lines[std::size_t(index)];
    line.method = method.isEmpty() ? QStringLiteral("cash") : method;
    // Keeps the account when the new method still offers it. Going from cash to card, a cash
    // account is not among the card_clearing ones, so the line takes the default for card instead.
    // The cheque details are left in the line, so switching away and back finds them again.
    if (!treasury::holdsAccount(factsOf(_accountsFor(line.method)), line.cashAccountId)) line.cashAccountId = _defaultAccount(line.method);
    _rebuildSoon();
}

void VoucherFormPage::toggleAllocation(int row) {
    if (busy() || row < 0 || row >= int(_open->documents().size())) return;
    // The row is the check box's place in the card and is used as a place in the loader's list, so
    // the two must keep the same order. The allocation itself is kept by target id, not by row.
    const rest::OpenDocument &doc = _open->documents()[std::size_t(row)];
    _allocations.toggle(doc.targetId, doc.remaining, total());
    _rebuildSoon();
}

void VoucherFormPage::selectAll() {
    if (busy()) return;
    _allocations.clear();
    // Each document is set to its full remaining amount, whatever the voucher's total is. With a
    // total of 500 and documents of 300 and 400, the allocated sum is 700; the label then shows it
    // as over, and refusal() is where it is judged before a save.
    for (const rest::OpenDocument &doc : _open->documents()) _allocations.set(doc.targetId, doc.remaining);
    _rebuildSoon();
}

// Saving.

QString VoucherFormPage::refusal() const {
    // Gathers the form's state into plain facts and leaves the rules to treasury::checkVoucher. An
    // empty result means that nothing stands in the way, which is how _check reads it.
    treasury::VoucherFacts facts;
    for (const auto &line : _lines) facts.lines.push_back({line->method.toStdString(), line->value(), line->chequeNumber.toStdString()});
    facts.hasCashAccounts = !_accounts.empty();
    // Asks _accountsFor, the same filter that fills the account box, so the check and the choice
    // offered to the user agree on what counts as a card account.
    facts.hasCardClearing = !_accountsFor(QStringLiteral("card")).empty();
    facts.allocationCount = _allocations.size();
    facts.allocated = _allocations.sum();
    facts.purpose = _purpose.toStdString();
    facts.hasParty = _party.has_value();
    facts.hasContraAccount = _contra.has_value();
    const std::optional<treasury::VoucherProblem> problem = treasury::checkVoucher(facts);
    return problem ? refusalText(*problem, _purpose) : QString();
}

void VoucherFormPage::submit(bool post) {
    if (post) {
        submitAlso();
    } else {
        // Named with its class because this submit(bool) has the same name, and a derived method
        // hides the base's. Both ways go through the frame and end in _save, with post false or
        // true.
        FormPage::submit();
    }
}

bool VoucherFormPage::_check() {
    bool fieldsPass = true;
    // field->check() stands on the left of && so that it runs for every amount field, even after
    // one has failed, and each can mark its own error. The other way round, the first failure
    // would skip the rest.
    for (AmountField *field : _amountFields) fieldsPass = field->check() && fieldsPass;
    if (!fieldsPass) return false;
    // The rules across the whole voucher are asked only once the amounts themselves pass, and one
    // refusal is told at a time.
    if (const QString refused = refusal(); !refused.isEmpty()) {
        showError(this, refused);
        return false;
    }
    return true;
}

QCoro::Task<void> VoucherFormPage::_save(bool post, QString key) {
    // The page may be destroyed while a request is awaited, and this would then dangle. So
    // whatever is needed from the members is copied into locals before the first co_await, and
    // self is tested after each one before a member is touched.
    QPointer<VoucherFormPage> self = this;
    const std::optional<std::string> partyName = _party ? std::optional<std::string>(_party->name) : std::nullopt;
    VoucherDraft draft;
    draft.documentDate = Fmt::apiDate(_date);
    for (const auto &line : _lines) {
        PaymentLineEntry entry;
        entry.method = line->method.toStdString();
        entry.amount = line->value();
        entry.cashAccountId = line->cashAccountId;
        entry.reference = line->reference.toStdString();
        entry.chequeNumber = line->chequeNumber.toStdString();
        entry.bankName = line->bankName.toStdString();
        entry.drawerName = line->drawerName.toStdString();
        entry.dueDay = line->dueDay;
        draft.lines.push_back(paymentLineInput(entry, partyName));
    }
    if (_party) draft.partyId = _party->id;
    // Without a party the role is sent as other and no party id is set; with one, the role follows
    // the voucher's kind.
    draft.partyRole = _party ? partyRoleOf(_kind) : QStringLiteral("other");
    draft.purpose = _purpose;
    if (_contra) draft.contraAccountId = _contra->id;
    draft.reference = _reference.trimmed();
    draft.notes = _notes.trimmed();
    TargetTypes targets;
    // The allocations know a document by its id alone, so the type that belongs to each id is
    // taken from the loaded documents while they are still at hand.
    for (const rest::OpenDocument &doc : _open->documents()) targets.emplace_back(doc.targetId, doc.targetType);
    const std::vector<rest::SettlementInput> settlements = settlementInputs(_allocations, targets);
    const QString kind = _kind;
    // This copy keeps the API object alive across both requests, even if the page and its _apis
    // are gone by then.
    const std::shared_ptr<TreasuryApi> treasury = _apis.treasury;

    // The frame's key: a retry of a save whose answer was lost sends it again, and the server
    // makes the voucher once. A refusal goes back to the frame, its field errors under their
    // fields whatever its status.
    std::optional<rest::Voucher> created;
    try {
        rest::Voucher made = co_await treasury->createVoucher(kind, std::move(draft), key);
        created = std::move(made);
    } catch (const ApiException &error) {
        // Puts the field errors under their fields, then throws on, so the frame still treats the
        // save as failed and the form stays open for another try.
        if (self && !error.fieldErrors().empty()) _sheet->showServerErrors(error.fieldErrors());
        throw;
    }
    // With the page gone, nothing more is done: the voucher exists as a draft, and a post that was
    // asked for is not started.
    if (!self) co_return;
    std::optional<QString> postFailure;
    std::optional<rest::Voucher> posted;
    if (post) {
        // When no document was ticked, no list is passed at all, which is different from passing
        // an empty one.
        std::optional<std::vector<rest::SettlementInput>> asked;
        if (!settlements.empty()) asked = settlements;
        try {
            rest::Voucher done = co_await treasury->postVoucher(kind, created->id, std::move(asked));
            posted = std::move(done);
        } catch (const ApiException &error) {
            // A failed post is kept as text and not thrown. The draft already exists, so letting
            // the exception out would make the frame treat the whole save as failed.
            postFailure = serverWord(error);
        } catch (...) {
            postFailure = VoucherTexts::vchPostFailedShort();
        }
        if (!self) co_return;
    }
    // The draft is made from here on: a refused post is told, and the form closes as after a save.
    _savedText.clear();
    if (postFailure) {
        showError(this, VoucherTexts::vchPostFailedDraft().replace(QStringLiteral("{id}"), QString::number(created->id)).replace(QStringLiteral("{e}"), *postFailure));
    } else if (posted) {
        // The number comes from the answer to the post, not from the voucher as it was first
        // created.
        _savedText = VoucherTexts::vchPostedNumber().replace(QStringLiteral("{n}"), qText(posted->number));
    } else {
        _savedText = VoucherTexts::vchDraftSaved();
    }
}

void VoucherFormPage::_setBusy(bool on) {
    if (_holder) {
        // The controls are disabled one by one, picked out by type, and the labels and cards
        // around them are left as they are. A new kind of input added to the form must be added to
        // this list, or it stays usable while a save runs.
        for (QWidget *widget : _holder->findChildren<QWidget *>()) {
            if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget) || qobject_cast<QCheckBox *>(widget) ||
                qobject_cast<QPushButton *>(widget) || qobject_cast<TapFrame *>(widget) ||
                qobject_cast<DateField *>(widget) || qobject_cast<AccountPicker *>(widget)) {
                widget->setEnabled(!on);
            }
        }
    }
}

// The form's widgets.

QString VoucherFormPage::_fieldError(const QString &key) const {
    // Gives the first message for a key such as party_id or lines.0.amount, or an empty string,
    // which the callers pass on as no error.
    for (const auto &[field, messages] : _serverErrors) {
        if (field == key && !messages.isEmpty()) return messages.front();
    }
    return {};
}

void VoucherFormPage::_rebuildSoon() {
    // Several changes in one pass of the event loop lead to a single rebuild. The delay matters as
    // well: the caller is often inside a signal of a widget, and _rebuild deletes that widget,
    // which must not happen before its handler has returned.
    if (_rebuildQueued) return;
    _rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Reset before the rebuild, so that a change made during it can queue the next one. The
        // timer has the page as its context, so it does not fire once the page is destroyed.
        _rebuildQueued = false;
        _rebuild();
    });
}

QLineEdit *VoucherFormPage::field(const char *name) const {
    return _holder ? _holder->findChild<QLineEdit *>(QString::fromLatin1(name)) : nullptr;
}

// Null for an index without a card. The cards follow the last rebuild, not _lines, so a line just
// added has none until the queued rebuild has run, and a pointer kept from before a rebuild is
// dangling after it.
QWidget *VoucherFormPage::lineCard(int index) const {
    return index >= 0 && index < int(_lineCards.size()) ? _lineCards[std::size_t(index)] : nullptr;
}

// Searches inside one card because names such as amount and reference repeat from line to line.
QLineEdit *VoucherFormPage::lineField(int index, const char *which) const {
    QWidget *card = lineCard(index);
    return card ? card->findChild<QLineEdit *>(QString::fromLatin1(which)) : nullptr;
}

QComboBox *VoucherFormPage::lineCombo(int index, const char *which) const {
    QWidget *card = lineCard(index);
    return card ? card->findChild<QComboBox *>(QString::fromLatin1(which)) : nullptr;
}

QPushButton *VoucherFormPage::lineRemove(int index) const {
    QWidget *card = lineCard(index);
    // Null when the voucher has a single line, as its card is built without the button.
    return card ? card->findChild<QPushButton *>(QStringLiteral("removeLine")) : nullptr;
}

QCheckBox *VoucherFormPage::openCheck(int row) const {
    return row >= 0 && row < int(_openChecks.size()) ? _openChecks[std::size_t(row)] : nullptr;
}

// Builds the whole body anew from the members, then swaps it for the old one. Whatever must
// survive, typed text included, has to be in a member by now, since nothing is read back from the
// old widgets.
void VoucherFormPage::_rebuild() {
    if (!_holder) return;
    auto *scroll = qobject_cast<QScrollArea *>(content());
    // Taken before the swap, so that the user finds the form at the same height afterwards.
    const int scrolled = scroll && scroll->verticalScrollBar() ? scroll->verticalScrollBar()->value() : 0;
    const AppPalette &colours = AppColors::paletteOf(this);
    const bool receipt = isReceiptKind(_kind);
    // These point into the body that is deleted below. The lists are filled again in line and row
    // order, and the single pointers stay null when their section is not built this time, such as
    // the contra picker when it is hidden.
    _lineCards.clear();
    _amountFields.clear();
    _openChecks.clear();
    _contraPicker = nullptr;
    _selectAll = nullptr;
    _allocatedLabel = nullptr;

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::l);
    column->setSpacing(AppSpace::m);

    // The header.
    QVBoxLayout *head = nullptr;
    QWidget *headBody = sectionBody(head);
    auto *partyRow = new TapFrame([this] { _pickParty(); });
    partyRow->setObjectName(QStringLiteral("partyRow"));
    auto *partyLayout = new QHBoxLayout(partyRow);
    partyLayout->setContentsMargins(AppSpace::s, AppSpace::xs, AppSpace::s, AppSpace::xs);
    auto *personMark = new QLabel;
    personMark->setPixmap(kitIcon(KitIcon::person, colours.textSecondary).pixmap(20, 20));
    partyLayout->addWidget(personMark);
    auto *partyText = new QVBoxLayout;
    partyText->setSpacing(AppSpace::hair);
    auto *partyName = new QLabel(_party ? qText(_party->name) : receipt ? VoucherTexts::vchChooseCustomer() : VoucherTexts::vchChooseSupplier());
    partyName->setObjectName(QStringLiteral("partyName"));
    // A name in another script keeps to the start of the row.
    alignToStart(partyName);
    QFont semi = partyName->font();
    semi.setBold(_party.has_value());
    partyName->setFont(semi);
    partyText->addWidget(partyName);
    const QString partyError = _fieldError(QStringLiteral("party_id"));
    QString partyNote;
    // One note is shown at most: an error on the party comes before the mobile number, and the
    // code is used only when there is no mobile number.
    if (!partyError.isEmpty()) {
        partyNote = partyError;
    } else if (_party && _party->mobile && !_party->mobile->empty()) {
        partyNote = qText(*_party->mobile);
    } else if (_party && _party->code && !_party->code->empty()) {
        partyNote = qText(*_party->code);
    }
    if (!partyNote.isEmpty()) {
        auto *note = new QLabel(partyNote);
        note->setObjectName(QStringLiteral("partyNote"));
        alignToStart(note);
        AppStyle::setTone(note, partyError.isEmpty() ? TextTone::secondary : TextTone::error);
        partyText->addWidget(note);
    }
    partyLayout->addLayout(partyText, 1);
    _partyClear = nullptr;
    if (_party) {
        _partyClear = new QPushButton(QStringLiteral("✕"));
        _partyClear->setObjectName(QStringLiteral("partyClear"));
        _partyClear->setProperty("role", "text");
        connect(_partyClear, &QPushButton::clicked, this, [this] {
            if (!busy()) chooseParty(std::nullopt);
        });
        partyLayout->addWidget(_partyClear);
    } else {
        auto *searchMark = new QLabel;
        searchMark->setPixmap(kitIcon(KitIcon::search, colours.textSecondary).pixmap(20, 20));
        partyLayout->addWidget(searchMark);
    }
    _partyRow = partyRow;
    head->addWidget(partyRow);

    _purposeBox = new QComboBox;
    _purposeBox->setObjectName(QStringLiteral("purpose"));
    for (const QString &code : voucherPurposeCodes()) _purposeBox->addItem(voucherPurposeLabel(code), code);
    // findData gives -1 for a code that is not in the list, and the max turns that into the first
    // entry in place of an empty box.
    _purposeBox->setCurrentIndex(std::max(0, _purposeBox->findData(_purpose)));
    // activated is sent for a user's choice and not for setCurrentIndex, so filling the box during
    // a rebuild cannot queue another one.
    connect(_purposeBox, &QComboBox::activated, this, [this](int index) { choosePurpose(_purposeBox->itemData(index).toString()); });
    head->addWidget(labelledField(VoucherTexts::vchPurpose(), _purposeBox, _fieldError(QStringLiteral("purpose"))));

    if (_contraShown()) {
        const bool required = treasury::contraRequired(_purpose.toStdString());
        AccountPickerSetup contra;
        contra.label = required ? VoucherTexts::vchContraRequired() : VoucherTexts::vchContra();
        contra.value = _contra;
        contra.onChanged = [this](std::optional<rest::LedgerAccount> account) { chooseContra(std::move(account)); };
        contra.postingOnly = true;
        contra.clearable = true;
        contra.errorText = _fieldError(QStringLiteral("contra_account_id"));
        contra.noteText = required ? VoucherTexts::vchContraRequiredHelp() : VoucherTexts::vchContraHelp();
        _contraPicker = new AccountPicker(*_apis.reports, std::move(contra));
        _contraPicker->setObjectName(QStringLiteral("contra"));
        head->addWidget(_contraPicker);
    }

    DateFieldSetup date;
    date.label = VoucherTexts::vchDate();
    date.value = _date;
    // _save needs a date, so clearing the field means today, not no date.
    date.onChanged = [this](std::optional<QDateTime> value) { _date = value ? *value : toQDate(_today()).startOfDay(); };
    head->addWidget(new DateField(std::move(date)));

    QLineEdit *reference = textField(QStringLiteral("reference"), _reference, 60);
    // Typing only updates the member. A rebuild here would delete the field under the cursor; the
    // next one takes the text from the member.
    connect(reference, &QLineEdit::textChanged, this, [this](const QString &text) { _reference = text; });
    head->addWidget(labelledField(VoucherTexts::vchReference(), reference, _fieldError(QStringLiteral("reference"))));
    QLineEdit *notes = textField(QStringLiteral("notes"), _notes, 255);
    connect(notes, &QLineEdit::textChanged, this, [this](const QString &text) { _notes = text; });
    head->addWidget(labelledField(VoucherTexts::vchNotes(), notes, _fieldError(QStringLiteral("notes"))));
    column->addWidget(new SectionCard(VoucherTexts::vchHeaderSection(), nullptr, headBody));

    // The payment lines.
    for (int i = 0; i < int(_lines.size()); ++i) column->addWidget(_lineWidget(i));
    _addLine = new QPushButton(QStringLiteral("+ ") + VoucherTexts::vchAddLine());
    _addLine->setObjectName(QStringLiteral("addLine"));
    _addLine->setProperty("role", "outlined");
    connect(_addLine, &QPushButton::clicked, this, &VoucherFormPage::addLine);
    column->addWidget(_addLine, 0, Qt::AlignLeading);

    // Open documents belong to a party, so without one the section is left out and _allocatedLabel
    // stays null.
    if (_party) column->addWidget(_openSection());

    QWidget *totalRow = moneyLine(VoucherTexts::vchVoucherTotal(), total(), QStringLiteral("voucherTotal"));
    _totalLabel = totalRow->findChild<QLabel *>(QStringLiteral("voucherTotal"));
    column->addWidget(totalRow);

    column->addStretch(1);

    // The new body takes the old one's place at once.
    delete _body;
    _body = body;
    _holder->layout()->addWidget(body);
    if (scroll && scroll->verticalScrollBar()) {
        // The scroll bar clamps a value to its present range, and that range follows the new body
        // only once it is laid out. Without this step the old position could be cut short.
        layOutScrollNow(scroll);
        scroll->verticalScrollBar()->setValue(scrolled);
    }
    _refreshTotals();
    // New widgets start enabled, so a rebuild during a save would otherwise open the form for
    // editing again.
    _setBusy(busy());
}

QWidget *VoucherFormPage::_lineWidget(int index) {
    // The handlers below capture this shared pointer and not the index where they only write to
    // the line, so they reach the right one even if its place in the list has changed.
    const std::shared_ptr<Line> line = _lines[std::size_t(index)];
    // The server counts lines from zero in its error keys: the second line has the prefix lines.1.
    // and its amount error is under lines.1.amount, while the card's title shows it as 2.
    const QString at = QStringLiteral("lines.") + QString::number(index) + QLatin1Char('.');
    QVBoxLayout *column = nullptr;
    QWidget *cardBody = sectionBody(column);

    auto *method = new QComboBox;
    method->setObjectName(QStringLiteral("method"));
    for (const QString &code : paymentMethodCodes()) method->addItem(paymentMethodLabel(code), code);
    method->setCurrentIndex(std::max(0, method->findData(line->method)));
    connect(method, &QComboBox::activated, this, [this, index, method](int chosen) { changeMethod(index, method->itemData(chosen).toString()); });
    column->addWidget(labelledField(VoucherTexts::vchMethod(), method, _fieldError(at + QStringLiteral("method"))));

    auto *amountEdit = new QLineEdit(line->amount);
    amountEdit->setObjectName(QStringLiteral("amount"));
    QPointer<VoucherFormPage> self = this;
    // This is a plain callback and not a Qt connection, so it is not cut when the page goes, hence
    // the guarded pointer. It refreshes the totals only, as a rebuild would remove the field being
    // typed in.
    auto *amount = new AmountField(amountEdit, VoucherTexts::vchAmount(), false, [self, line](const QString &text) {
        line->amount = text;
        if (self) self->_refreshTotals();
    });
    amount->setErrorText(_fieldError(at + QStringLiteral("amount")));
    _amountFields.push_back(amount);
    column->addWidget(amount);

    const bool cheque = line->method == QLatin1String("cheque");
    const std::vector<rest::CashAccount> offered = _accountsFor(line->method);
    // A cheque line shows no account box. Other methods lack it too while nothing can be offered,
    // for instance a card line without a card_clearing account, which refusal() hands to the check
    // as a fact of its own.
    if (!cheque && !offered.empty()) {
        auto *account = new QComboBox;
        account->setObjectName(QStringLiteral("account"));
        for (const rest::CashAccount &one : offered) {
            account->addItem(qText(one.name) + QStringLiteral(" (") + qText(one.currency) + QLatin1Char(')'), QVariant::fromValue<qlonglong>(one.id));
        }
        // An index of -1 leaves the box blank, so a line without an account does not look as if
        // the first one had been chosen.
        account->setCurrentIndex(line->cashAccountId ? account->findData(QVariant::fromValue<qlonglong>(*line->cashAccountId)) : -1);
        connect(account, &QComboBox::activated, this, [line, account](int chosen) { line->cashAccountId = account->itemData(chosen).toLongLong(); });
        const QString label = line->method == QLatin1String("card") ? VoucherTexts::vchCardAccount() : VoucherTexts::vchCashAccount();
        column->addWidget(labelledField(label, account, _fieldError(at + QStringLiteral("cash_account_id"))));
    }
    if (cheque) {
        QLineEdit *number = textField(QStringLiteral("chequeNumber"), line->chequeNumber, 30);
        connect(number, &QLineEdit::textChanged, this, [line](const QString &text) { line->chequeNumber = text; });
        column->addWidget(labelledField(VoucherTexts::vchChequeNumber(), number, _fieldError(at + QStringLiteral("cheque.number"))));
        QLineEdit *bank = textField(QStringLiteral("bank"), line->bankName, 80);
        connect(bank, &QLineEdit::textChanged, this, [line](const QString &text) { line->bankName = text; });
        column->addWidget(labelledField(VoucherTexts::vchBank(), bank));
        QLineEdit *drawer = textField(QStringLiteral("drawer"), line->drawerName, 120);
        connect(drawer, &QLineEdit::textChanged, this, [line](const QString &text) { line->drawerName = text; });
        column->addWidget(labelledField(VoucherTexts::vchDrawerOptional(), drawer));
        DateFieldSetup due;
        due.label = VoucherTexts::vchDueDate();
        due.value = toQDate(line->dueDay).startOfDay();
        due.onChanged = [line](std::optional<QDateTime> value) {
            // A cleared due date is ignored and the line keeps its last day, unlike the voucher's
            // date, which goes back to today.
            if (value) line->dueDay = fromQDate(value->date());
        };
        auto *dueField = new DateField(std::move(due));
        dueField->setObjectName(QStringLiteral("dueDate"));
        column->addWidget(dueField);
    }
    QLineEdit *reference = textField(QStringLiteral("reference"), line->reference, 60);
    connect(reference, &QLineEdit::textChanged, this, [line](const QString &text) { line->reference = text; });
    column->addWidget(labelledField(VoucherTexts::vchLineReference(), reference));

    QPushButton *remove = nullptr;
    // Matches the guard in removeLine: the button is there only when a line can be removed.
    if (_lines.size() >= 2) {
        remove = new QPushButton(QStringLiteral("✕"));
        remove->setObjectName(QStringLiteral("removeLine"));
        remove->setToolTip(VoucherTexts::vchRemoveLine());
        remove->setProperty("role", "text");
        connect(remove, &QPushButton::clicked, this, [this, index] { removeLine(index); });
    }
    auto *card = new SectionCard(VoucherTexts::vchLineTitle().replace(QStringLiteral("{n}"), QString::number(index + 1)), remove, cardBody);
    card->setObjectName(QStringLiteral("line%1").arg(index));
    _lineCards.push_back(card);
    return card;
}

QWidget *VoucherFormPage::_openSection() {
    OpenDocumentsSetup setup;
    setup.title = VoucherTexts::vchOpenDocuments();
    // The button to select all makes sense only with documents to select; while they load or when
    // there are none, _selectAll stays null.
    if (!_open->documents().empty()) {
        _selectAll = new QPushButton(VoucherTexts::vchSelectAll());
        _selectAll->setObjectName(QStringLiteral("selectAll"));
        _selectAll->setProperty("role", "text");
        connect(_selectAll, &QPushButton::clicked, this, &VoucherFormPage::selectAll);
        setup.headerButton = _selectAll;
    }
    setup.loading = _open->loading();
    setup.emptyText = VoucherTexts::vchNoOpenDocuments();
    setup.emptyName = QStringLiteral("noOpenDocuments");
    setup.checkPrefix = QStringLiteral("open");
    setup.totalLabel = VoucherTexts::vchAllocated();
    setup.totalAmount = _allocations.sum();
    const OpenDocumentsCard shown = openDocumentsCard(setup, _open->documents(), [this](std::int64_t id) { return _allocations.of(id); });
    for (int row = 0; row < int(shown.checks.size()); ++row) {
        // clicked comes from the user and not from setChecked, so showing the stored allocation in
        // a box does not toggle it again. The rebuild that follows a click redraws the boxes from
        // _allocations.
        connect(shown.checks[std::size_t(row)], &QCheckBox::clicked, this, [this, row] { toggleAllocation(row); });
    }
    _openChecks = shown.checks;
    _allocatedLabel = shown.total;
    shown.card->setObjectName(QStringLiteral("openDocuments"));
    return shown.card;
}

// Updates the two sums in place, so it can run on each keystroke. With 700 allocated, typing a
// total of 500 turns the allocated sum to the error tone, and raising the total to 800 turns it
// back. Either label may be missing, hence the tests.
void VoucherFormPage::_refreshTotals() {
    const double sum = total();
    if (_totalLabel) _totalLabel->setText(moneyOf(sum));
    if (_allocatedLabel) {
        _allocatedLabel->setText(moneyOf(_allocations.sum()));
        const bool over = treasury::overAllocated(_allocations.sum(), sum);
        AppStyle::setTone(_allocatedLabel, over ? TextTone::error : TextTone::accent);
        _allocatedLabel->setProperty("over", over);
    }
}

}  // namespace kelu::features::vouchers
