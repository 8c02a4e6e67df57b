/*
 * Edits opening balances as a list of rows and posts them as one request. Each Row holds pointers
 * to its widgets plus the chosen account and party; the amount lives only in its field's text.
 * Changes to rows end in _followRows(), which brings the widgets in line with that state and
 * recomputes the totals. On saving, the form calls _passes() and _send(); the server's errors come
 * back through _showServerErrors(), which relies on the row mapping that _send() stored.
 */
#include "features/treasury/opening_balance_form_page.h"

#include "core/theme/app_tokens.h"
#include "features/treasury/treasury_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/utils/q_text.h"
#include "data/api/parties/parties_api.h"
#include "data/api/reports/reports_api.h"
#include "domain/treasury/opening_rows.h"
#include "features/treasury/treasury_form_parts.h"
#include "features/treasury/treasury_rights.h"
#include "presentation/kit/account_picker.h"
#include "presentation/kit/amount_field.h"
#include "presentation/kit/day_start.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/screen_form_part.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/amount_row.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/pick_sheets.h"
#include "presentation/kit/snackbar.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu::features::treasury {

namespace {

FormPageDecl openingForm(std::shared_ptr<ScreenFormPart> part) {
    FormPageDecl decl;
    decl.page.title = TreasuryTexts::obFormTitle();
    decl.page.objectName = QStringLiteral("openingBalanceForm");
    decl.page.lockText = TreasuryTexts::obFormLocked();
    decl.createPermission = kOpeningPost;
    decl.sections = {FormSection{{}, {}, std::move(part), false}};
    decl.saveLabel = TreasuryTexts::obSubmit();
    decl.saveIcon = QStyle::SP_DialogApplyButton;
    decl.wideSave = true;
    decl.saveFailedText = TreasuryTexts::obPostFailed();
    return decl;
}

// Copies the rows into plain data for the totals and the request. No row is skipped, even a blank
// one, so position i here is form row i, which the mapping of errors back to rows depends on.
std::vector<OpeningFormRow> formRowsOf(const std::vector<OpeningBalanceFormPage::Row> &rows) {
    std::vector<OpeningFormRow> out;
    for (const OpeningBalanceFormPage::Row &row : rows) {
        OpeningFormRow one;
        if (row.account) {
            one.accountId = row.account->id;
            one.currency = row.account->currency;
        }
        if (row.party) one.partyId = row.party->id;
        one.amountText = row.amount->field()->text().toStdString();
        out.push_back(one);
    }
    return out;
}

// True when the account names a party role; an absent account, an absent role and an empty role
// all count as no.
bool holdsParties(const std::optional<rest::LedgerAccount> &account) {
    return account && account->partyRole && !account->partyRole->empty();
}

}  // namespace

// Creates the part here and delegates, so that the base class's declaration and the _part member
// share one object.
OpeningBalanceFormPage::OpeningBalanceFormPage(Apis apis, std::optional<AppSession> session, QWidget *parent)
    : OpeningBalanceFormPage(std::move(apis), std::move(session), std::make_shared<ScreenFormPart>(), parent) {}

OpeningBalanceFormPage::OpeningBalanceFormPage(Apis apis, std::optional<AppSession> session, std::shared_ptr<ScreenFormPart> part,
                                               QWidget *parent)
    : FormPage(
          [&] {
              FormPageDecl decl = openingForm(part);
              // The form's Json is ignored, since the rows are read from their own widgets by
              // _send(). The lambdas capture a page still under construction, so they must not be
              // called before the constructor body.
              decl.save = [this](Json, QString key) { return _send(std::move(key)); };
              decl.savedText = [this](const Json &) { return _postedText; };
              decl.result = [] { return std::any(true); };
              return decl;
          }(),
          std::move(session), parent),
      _apis(std::move(apis)),
      _part(std::move(part)),
      _date(startOfToday()) {
    if (locked()) return;
    _part->passes = [this] { return _passes(); };
    _part->showErrors = [this](const ApiFieldErrors &errors) { _showServerErrors(errors); };
    // The rows rest while a post runs.
    connect(this, &FormPage::busyChanged, this, [this](bool on) { _setBusy(on); });
    // The column for rows and the two total labels must exist before addRow(), which fills the one
    // and writes to the others.
    _build();
    addRow();
}

void OpeningBalanceFormPage::_build() {
    QVBoxLayout *column = _part->column();
    column->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::l);
    column->setSpacing(AppSpace::m);

    auto *head = new QWidget;
    auto *headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->setSpacing(AppSpace::sm);
    DateFieldSetup date;
    date.label = TreasuryTexts::obDate();
    date.helpText = TreasuryTexts::obDateHelp();
    date.value = _date;
    // A cleared date falls back to the start of today, so _send() has a day to post.
    date.onChanged = [this](std::optional<QDateTime> value) { _date = value.value_or(startOfToday()); };
    _dateField = new DateField(date);
    _dateField->setObjectName(QStringLiteral("balanceDate"));
    headColumn->addWidget(_dateField);
    auto *totals = new QHBoxLayout;
    totals->setSpacing(AppSpace::l);
    auto *debit = new AmountRow(TreasuryTexts::obDebit(), 0);
    // The labels are kept because _showTotals() rewrites their text at every change of an amount.
    _debit = debit->amountLabel();
    _debit->setObjectName(QStringLiteral("debitTotal"));
    auto *credit = new AmountRow(TreasuryTexts::obCredit(), 0, AppColor::info);
    _credit = credit->amountLabel();
    _credit->setObjectName(QStringLiteral("creditTotal"));
    totals->addWidget(debit, 1);
    totals->addWidget(credit, 1);
    headColumn->addLayout(totals);
    auto *note = new QLabel(TreasuryTexts::obDifferenceNote());
    note->setWordWrap(true);
    AppStyle::setTone(note, TextTone::secondary);
    headColumn->addWidget(note);
    column->addWidget(new SectionCard(TreasuryTexts::obEntryData(), nullptr, head));

    auto *rowsBody = new QWidget;
    _rowsColumn = new QVBoxLayout(rowsBody);
    _rowsColumn->setContentsMargins(0, 0, 0, 0);
    _rowsColumn->setSpacing(AppSpace::s);
    _add = new QToolButton;
    _add->setObjectName(QStringLiteral("addRow"));
    _add->setText(QStringLiteral("+"));
    _add->setToolTip(TreasuryTexts::obNewRow());
    _add->setAccessibleName(TreasuryTexts::obNewRow());
    connect(_add, &QToolButton::clicked, this, [this] { addRow(); });
    column->addWidget(new SectionCard(TreasuryTexts::obRows(), _add, rowsBody));

    // The post button stays in sight under the rows.
    saveButton()->setObjectName(QStringLiteral("postBalances"));
    actionRow()->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::m);
}

// The cast is unchecked: it rests on the form making its save button a SubmitButton.
SubmitButton *OpeningBalanceFormPage::submitButton() const { return static_cast<SubmitButton *>(saveButton()); }

// Finds the row a widget belongs to by climbing its parents until one is a row's box. A remove
// button inside the second row's box gives 1; a widget of a row already removed meets no listed
// box and gives none.
std::optional<std::size_t> OpeningBalanceFormPage::_indexOf(const QObject *part) const {
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        for (const QObject *at = part; at; at = at->parent()) {
            if (at == _rows[i].box) return i;
        }
    }
    return std::nullopt;
}

// Builds the widgets of an empty row, lists it and then lets _makePicker() and _followRows()
// complete it. Ignored while a post runs, so the rows keep the places the request was built from.
void OpeningBalanceFormPage::addRow() {
    if (_busy) return;
    Row row;
    row.box = new QWidget;
    row.box->setObjectName(QStringLiteral("openingRow"));
    auto *column = new QVBoxLayout(row.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::s);
    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("rowDivider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setProperty("role", QStringLiteral("rule"));
    column->addWidget(divider);
    auto *head = new QHBoxLayout;
    row.header = new QLabel;
    QFont bold = row.header->font();
    bold.setBold(true);
    row.header->setFont(bold);
    head->addWidget(row.header, 1);
    row.remove = new QToolButton;
    row.remove->setObjectName(QStringLiteral("removeRow"));
    row.remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    row.remove->setToolTip(TreasuryTexts::obRemoveRow());
    row.remove->setAccessibleName(TreasuryTexts::obRemoveRow());
    // Handlers capture the box and not the index, because indexes shift: with three rows, removing
    // the first moves the third from index 2 to 1, while its box stays the same.
    QWidget *box = row.box;
    connect(row.remove, &QToolButton::clicked, this, [this, box] {
        if (const auto index = _indexOf(box)) removeRow(*index);
    });
    head->addWidget(row.remove);
    column->addLayout(head);
    // A slot of its own keeps the picker's place in the row, as _makePicker() replaces the picker
    // whenever its error or value has to change.
    row.pickerSlot = new QWidget;
    new QVBoxLayout(row.pickerSlot);
    row.pickerSlot->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(row.pickerSlot);
    auto *amount = new QLineEdit;
    amount->setObjectName(QStringLiteral("rowAmount"));
    // Each edit of the amount recomputes the totals from all rows.
    row.amount = new AmountField(amount, TreasuryTexts::obAmount(), true, [this](const QString &) { _showTotals(); });
    column->addWidget(row.amount);
    row.partyBox = new QWidget;
    auto *party = new QVBoxLayout(row.partyBox);
    party->setContentsMargins(0, 0, 0, 0);
    party->setSpacing(AppSpace::xxs);
    party->addWidget(formFieldLabel(TreasuryTexts::obParty()));
    auto *partyLine = new QHBoxLayout;
    row.partyField = new QLineEdit;
    row.partyField->setObjectName(QStringLiteral("rowParty"));
    row.partyField->setReadOnly(true);
    // The field is read-only, so a click on it opens the party sheet through eventFilter().
    row.partyField->installEventFilter(this);
    partyLine->addWidget(row.partyField, 1);
    row.partyClear = new QToolButton;
    row.partyClear->setObjectName(QStringLiteral("clearParty"));
    row.partyClear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    connect(row.partyClear, &QToolButton::clicked, this, [this, box] {
        if (const auto index = _indexOf(box)) chooseParty(*index, std::nullopt);
    });
    partyLine->addWidget(row.partyClear);
    party->addLayout(partyLine);
    auto *help = new QLabel(TreasuryTexts::obPartyHelp());
    help->setWordWrap(true);
    AppStyle::setTone(help, TextTone::secondary);
    party->addWidget(help);
    column->addWidget(row.partyBox);
    _rowsColumn->addWidget(row.box);
    // Listed before the picker is made, since _makePicker() finds its row by index.
    _rows.push_back(row);
    _makePicker(_rows.size() - 1);
    _followRows();
}

// Takes a row out, but never the last one, and not during a post. The remaining rows get new
// numbers, pickers and totals.
void OpeningBalanceFormPage::removeRow(std::size_t index) {
    if (_busy || _rows.size() <= 1 || index >= _rows.size()) return;
    QWidget *box = _rows[index].box;
    _rows.erase(_rows.begin() + static_cast<std::ptrdiff_t>(index));
    box->hide();
    box->setParent(nullptr);
    // The call usually comes from a button inside this box, so deleting it at once would destroy
    // the sender during its own signal. Unparenting takes it out of the layout right away.
    box->deleteLater();
    // The server's errors named the rows by their places, which have moved.
    _errors.clear();
    for (std::size_t i = 0; i < _rows.size(); ++i) _makePicker(i);
    _followRows();
    _showTotals();
}

// Replaces the row's account picker with one built from the row's current account and error. The
// error text is given in the setup, so showing or clearing an error means a new picker.
void OpeningBalanceFormPage::_makePicker(std::size_t index) {
    Row &row = _rows[index];
    if (row.picker) {
        row.picker->hide();
        row.picker->setParent(nullptr);
        // Deferred, because the old picker's own change callback can lead here through
        // chooseAccount().
        row.picker->deleteLater();
    }
    AccountPickerSetup setup;
    setup.label = TreasuryTexts::obAccount();
    setup.value = row.account;
    setup.postingOnly = true;
    setup.enabled = !_busy;
    const auto error = _errors.find(openingRowKey(index, "account_id"));
    // Only the first message for the field is shown.
    if (error != _errors.end() && !error->second.empty()) setup.errorText = QString::fromStdString(error->second.front());
    QWidget *box = row.box;
    setup.onChanged = [this, box](std::optional<rest::LedgerAccount> account) {
        if (const auto at = _indexOf(box)) chooseAccount(*at, std::move(account));
    };
    row.picker = new AccountPicker(*_apis.reports, setup);
    row.picker->setObjectName(QStringLiteral("rowAccount"));
    row.pickerSlot->layout()->addWidget(row.picker);
}

// Stores the account and drops the party if the new account takes none, so that no hidden party is
// sent with the row.
void OpeningBalanceFormPage::chooseAccount(std::size_t index, std::optional<rest::LedgerAccount> account) {
    if (index >= _rows.size()) return;
    Row &row = _rows[index];
    row.account = std::move(account);
    if (!holdsParties(row.account)) row.party.reset();
    // A choice made other than through the row's own sheet shows in its field too.
    const std::optional<rest::LedgerAccount> &shown = row.picker->value();
    // A rebuild is needed only if the picker shows something else: with account 7 in both nothing
    // happens, but with 9 chosen from code while the picker shows 7, or nothing, it is made again.
    if (shown.has_value() != row.account.has_value() || (shown && shown->id != row.account->id)) _makePicker(index);
    _followRows();
}

// Also clears the party when given none, which is what the clear button does.
void OpeningBalanceFormPage::chooseParty(std::size_t index, std::optional<rest::PartyRef> party) {
    if (index >= _rows.size()) return;
    _rows[index].party = std::move(party);
    _followRows();
}

// The one place where row state becomes visible: numbering, remove buttons, party fields, amount
// errors and totals. It reads _busy, _errors and _rows, so those must be updated before the call.
void OpeningBalanceFormPage::_followRows() {
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        Row &row = _rows[i];
        // Rows are counted from 1 for the user: index 0 reads as row 1.
        row.header->setText(TreasuryTexts::obRow().replace(QStringLiteral("{n}"), QString::number(i + 1)));
        row.remove->setVisible(_rows.size() > 1);
        row.remove->setEnabled(!_busy);
        if (QWidget *divider = row.box->findChild<QFrame *>(QStringLiteral("rowDivider"))) divider->setVisible(i > 0);
        row.partyBox->setVisible(holdsParties(row.account));
        row.partyField->setText(row.party ? qText(row.party->name) : QString());
        row.partyClear->setVisible(row.party.has_value());
        row.partyBox->setEnabled(!_busy);
        // A row without a server message gets an empty text, so an earlier one does not linger
        // after the errors were cleared or mapped anew.
        const auto error = _errors.find(openingRowKey(i, "amount"));
        row.amount->setErrorText(error != _errors.end() && !error->second.empty() ? QString::fromStdString(error->second.front()) : QString());
    }
    _showTotals();
}

// Computed from the fields' text at each call; no total is stored that could fall behind.
double OpeningBalanceFormPage::debitTotal() const { return openingTotals(formRowsOf(_rows)).debit; }
double OpeningBalanceFormPage::creditTotal() const { return openingTotals(formRowsOf(_rows)).credit; }

void OpeningBalanceFormPage::_showTotals() {
    const OpeningTotals totals = openingTotals(formRowsOf(_rows));
    _debit->setText(moneyText(totals.debit));
    _credit->setText(moneyText(totals.credit));
}

// Makes the read-only party field act as a button. The release is consumed when it opens the
// sheet; during a post it passes on unused.
bool OpeningBalanceFormPage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonRelease && !_busy) {
        for (std::size_t i = 0; i < _rows.size(); ++i) {
            if (watched == _rows[i].partyField) {
                tasks()->start(_pickParty(i), [] {}, [](std::exception_ptr) {}, QStringLiteral("party"));
                return true;
            }
        }
    }
    return Page::eventFilter(watched, event);
}

// Asks for a party fitting the role of the row's account. Nothing opens for an account without a
// role, and a dismissed sheet leaves the present party.
QCoro::Task<void> OpeningBalanceFormPage::_pickParty(std::size_t index) {
    QPointer<OpeningBalanceFormPage> self = this;
    if (index >= _rows.size() || !holdsParties(_rows[index].account)) co_return;
    // The box and the role are taken before the wait, as rows may be removed or moved while the
    // sheet is open. Afterwards the box gives the row's present index, or none if it is gone.
    QWidget *box = _rows[index].box;
    const QString role = qText(*_rows[index].account->partyRole);
    // pickParty() gets a plain reference, so this pointer keeps the API alive for the length of
    // the wait.
    std::shared_ptr<PartiesApi> parties = _apis.parties;
    std::optional<rest::PartyRef> chosen = co_await pickParty(this, *parties, role);
    if (!self || !chosen) co_return;
    if (const auto at = _indexOf(box)) chooseParty(*at, std::move(chosen));
}

// Follows the form's busy state. _busy is set first because _followRows() reads it for the remove
// buttons and the party boxes.
void OpeningBalanceFormPage::_setBusy(bool on) {
    _busy = on;
    _add->setEnabled(!on);
    _dateField->setEnabled(!on);
    for (Row &row : _rows) row.pickerSlot->setEnabled(!on);
    _followRows();
}

// The server's errors name a row by its place in the request last sent: each shows under the
// form's own row. None clears them.
void OpeningBalanceFormPage::_showServerErrors(const ApiFieldErrors &errors) {
    // The domain function works on standard strings, so keys and messages are converted before the
    // mapping.
    std::map<std::string, std::vector<std::string>> byRequest;
    for (const auto &[key, messages] : errors) {
        for (const QString &message : messages) byRequest[key.toStdString()].push_back(message.toStdString());
    }
    // If the request left out form row 1, its row 1 is form row 2, and an error for it has to
    // appear there. _sentRows holds those places as they were at sending.
    _errors = byRequest.empty() ? std::map<std::string, std::vector<std::string>>() : openingErrorsByFormRow(byRequest, _sentRows);
    // The pickers take their error only when built; the amounts get theirs in _followRows().
    for (std::size_t i = 0; i < _rows.size(); ++i) _makePicker(i);
    _followRows();
}

// Checks every amount, then that the request would hold at least one row; otherwise an error is
// shown and nothing is sent.
bool OpeningBalanceFormPage::_passes() {
    bool valid = true;
    // check() stands first so that it runs for every row. With the operands swapped, the first bad
    // amount would stop the others from being checked and marked.
    for (Row &row : _rows) valid = row.amount->check() && valid;
    if (!valid) return false;
    if (openingRequest(formRowsOf(_rows)).rows.empty()) {
        showError(this, TreasuryTexts::obNoRows());
        return false;
    }
    return true;
}

// Builds the request from the rows, posts it under the given key and prepares the success text. A
// failed post is not caught here: the exception goes on to the form that awaits this task.
QCoro::Task<void> OpeningBalanceFormPage::_send(QString key) {
    QPointer<OpeningBalanceFormPage> self = this;
    const OpeningRequest request = openingRequest(formRowsOf(_rows));
    // Stored before the post, because _showServerErrors() needs the mapping of this very request
    // if it is refused.
    _sentRows = request.formRow;
    std::vector<rest::OpeningBalanceRow> rows;
    // The order is kept, so a row's place in the post matches its entry in formRow.
    for (const OpeningRequestRow &one : request.rows) rows.push_back(rest::OpeningBalanceRow{one.accountId, one.amount, one.currency, one.partyId});
    std::shared_ptr<ReportsApi> api = _apis.reports;
    const QDate day = _date.date();
    const std::vector<rest::JournalEntry> entries = co_await api->postOpeningBalances(day, rows, key);
    if (!self) co_return;
    // Counts the entries returned, not the rows sent: if three rows come back as two entries, the
    // text says 2.
    _postedText = TreasuryTexts::obPosted().replace(QStringLiteral("{n}"), QString::number(entries.size()));
}

}  // namespace kelu::features::treasury
