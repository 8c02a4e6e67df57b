/*
 * Shows a statement of account for a chosen account, customer or supplier over an optional period,
 * and opens its PDF. The setters and the choice widgets only change _account, _party, _from and
 * _to; show() packs these into a StatementInputs and _load() fetches the statement. Its answer
 * fills _statement and _shownInputs together, and _fillStatement() draws the summary and the
 * movements from it. For a customer or supplier, setMode() first looks up the control account
 * while PartySearchDialog supplies the party, and both are needed before show() will load.
 * Reloading and the PDF use _shownInputs, not the choices being edited.
 */
#include "features/accounting/statement_page.h"

#include "core/theme/app_tokens.h"
#include "presentation/kit/layout_emptying.h"

#include "base/money/money_format.h"
#include "features/accounting/ledger_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "data/api/parties/parties_api.h"
#include "data/api/reports/reports_api.h"
#include "data/v2/v2_api.h"
#include "features/accounting/ledger_colours.h"
#include "features/accounting/statement_row_delegate.h"
#include "presentation/kit/account_picker.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/document_pdf.h"
#include "presentation/kit/amount_row.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/kit_icons.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu::features::accounting {

namespace {

// Everything but supplier gives customer, account mode included, so this is meant for the two
// party modes; pickParty() turns account mode away before it opens the search.
QString roleOf(StatementMode mode) {
    return mode == StatementMode::supplier ? QStringLiteral("supplier") : QStringLiteral("customer");
}

// The control account of a party's statement: the first whose "system_key" names the role's
// side; none when the chart has no such account.
QCoro::Task<std::optional<rest::LedgerAccount>> controlAccount(std::shared_ptr<ReportsApi> reports, StatementMode mode) {
    // The shared pointer is taken by value, so the coroutine holds the API alive while it waits
    // here, even if the page goes away meanwhile.
    const std::vector<rest::LedgerAccount> chart = co_await reports->accounts(false);
    const std::string key = mode == StatementMode::supplier ? "payable" : "receivable";
    for (const rest::LedgerAccount &account : chart) {
        if (account.systemKey == key) co_return account;
    }
    co_return std::nullopt;
}

// Plain text is set because a QLabel otherwise guesses, and would render text that looks like
// markup. The label has no parent yet: the caller must put it in a layout, which gives it one.
QLabel *statementText(const QString &text, const char *name) {
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The form of a day in the PDF query; the screen itself writes days with slashes.
std::string dayText(const QDate &day) { return day.toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

// A zero side of a movement reads as a dash, so a row with only a debit of 50 shows 50 beside a
// dash. The colours in _fillStatement() test the same isZero, which keeps dash and colour in step.
QString amountOrDash(double value) {
    return MoneyFormat::isZero(value) ? QStringLiteral("—") : QString::fromStdString(MoneyFormat::amount(value));
}

}  // namespace

// Choices left open are omitted from the query, not sent empty: an account with a start day and
// nothing else gives just account_id and from.
Json statementPdfQuery(const StatementInputs &inputs) {
    Json query = Json::object();
    query["account_id"] = inputs.accountId;
    if (inputs.partyId) query["party_id"] = *inputs.partyId;
    if (inputs.from) query["from"] = dayText(*inputs.from);
    if (inputs.to) query["to"] = dayText(*inputs.to);
    return query;
}

PartySearchDialog::PartySearchDialog(std::shared_ptr<PartiesApi> parties, StatementMode mode, QWidget *parent)
    : QDialog(parent), _parties(std::move(parties)), _role(roleOf(mode)) {
    setObjectName(QStringLiteral("partySearchDialog"));
    setWindowTitle(mode == StatementMode::supplier ? LedgerTexts::chooseSupplier() : LedgerTexts::chooseCustomer());
    resize(420, 400);
    auto *column = new QVBoxLayout(this);
    _field = new QLineEdit;
    _field->setObjectName(QStringLiteral("partySearch"));
    _field->setPlaceholderText(LedgerTexts::partySearch());
    _field->addAction(kitIcon(KitIcon::search, AppColors::paletteOf(this).textSecondary), QLineEdit::LeadingPosition);
    column->addWidget(_field);
    _list = new QListWidget;
    _list->setObjectName(QStringLiteral("partyList"));
    column->addWidget(_list, 1);
    auto *cancel = DialogActionButton::cancel();
    cancel->setObjectName(QStringLiteral("partyCancel"));
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(cancel);
    column->addLayout(actions);
    // Every change of the text starts a search at once. The slots are connected and the list
    // exists before the first search below, whose answer fills that list.
    connect(_field, &QLineEdit::textChanged, this, &PartySearchDialog::_search);
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(_list->row(item)); });
    _field->setFocus();
    // An empty text asks without a query, so the dialog starts with an unfiltered lookup of the
    // role instead of waiting for typing.
    _search(QString());
}

void PartySearchDialog::_search(const QString &text) {
    // Numbers the searches so that late answers can be told apart. If "a" asks as 2 and "ab" as 3,
    // the answer to 2 is dropped whenever it arrives, even when 3 fails.
    const int serial = ++_serial;
    const QString q = text.trimmed();
    QPointer<PartySearchDialog> self = this;
    // The lambda captures nothing and gets all it needs as parameters. Parameters are copied into
    // the coroutine's frame, while captures live in the lambda object, which is gone when
    // _search() returns and the lookup is still waiting.
    auto run = [](std::shared_ptr<PartiesApi> parties, QString role, std::optional<QString> query,
                  QPointer<PartySearchDialog> dialog, int asked) -> QCoro::Task<void> {
        std::vector<rest::PartyRef> found;
        bool answered = false;
        try {
            found = co_await parties->lookup(role, query);
            answered = true;
        } catch (...) {
            // A failed search keeps the list shown.
        }
        // The dialog may have been closed and deleted during the wait, so this check must come
        // before any use of its members.
        if (!dialog) co_return;
        dialog->_loading = false;
        // Only the latest search's answer applies.
        if (!answered || asked != dialog->_serial) co_return;
        // _found and the list are replaced together and in the same order, since choose() uses the
        // row in the list as the index into _found.
        dialog->_found = std::move(found);
        dialog->_list->clear();
        for (const rest::PartyRef &party : dialog->_found) {
            QString line = QString::fromStdString(party.name);
            // The code goes on a second line of the same item, so a party still takes exactly one
            // row.
            if (party.code && !party.code->empty()) line += QLatin1Char('\n') + QString::fromStdString(*party.code);
            dialog->_list->addItem(line);
        }
    };
    std::optional<QString> query = q.isEmpty() ? std::nullopt : std::optional<QString>(q);
    // The coroutine does its own work on the dialog, so there is nothing left to do when it
    // finishes.
    QCoro::connect(run(_parties, _role, std::move(query), self, serial), this, [] {});
}

// Takes a row of the list as last filled. A row outside _found is ignored and leaves the dialog
// open; otherwise the party is copied to _answer before accept(), because the accepted handler
// reads it.
void PartySearchDialog::choose(int row) {
    if (row < 0 || row >= int(_found.size())) return;
    _answer = _found[std::size_t(row)];
    accept();
}

StatementPage::StatementPage(Apis apis, std::optional<AppSession> session, std::optional<std::int64_t> accountId,
                             QWidget *parent)
    : Page([] {
          // The base class is built before the members and the constructor's body, so its
          // declaration is filled in by a lambda called on the spot.
          PageDecl decl;
          decl.title = LedgerTexts::statementTitle();
          decl.objectName = QStringLiteral("statementScreen");
          decl.viewPermission = "accounting.ledger_statements.view";
          decl.lockText = LedgerTexts::statementLocked();
          return decl;
      }(), std::move(session), parent),
      _apis(std::move(apis)) {
    // Without the view permission the page stops here: no controls are made, no loader is set and
    // a given accountId is not loaded.
    if (locked()) return;
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    _pdf = new QToolButton;
    _pdf->setObjectName(QStringLiteral("statementPdf"));
    _pdf->setText(QStringLiteral("PDF"));
    _pdf->setToolTip(LedgerTexts::statementPdf());
    // Hidden until a statement has loaded, as openPdf() has no inputs to print before that.
    _pdf->setVisible(false);
    connect(_pdf, &QToolButton::clicked, this, &StatementPage::openPdf);
    bar->addWidget(_pdf);
    top()->addLayout(bar);

    auto *card = new QWidget;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::s);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    // The group keeps one segment checked at a time, and the mode's number serves as the button
    // id, by which setMode() finds the segment again.
    _modes = new QButtonGroup(this);
    const std::pair<StatementMode, QString> modes[] = {{StatementMode::account, LedgerTexts::modeAccount()},
                                                       {StatementMode::customer, LedgerTexts::modeCustomer()},
                                                       {StatementMode::supplier, LedgerTexts::modeSupplier()}};
    for (const auto &[mode, label] : modes) {
        auto *segment = new QPushButton(label);
        segment->setObjectName(QStringLiteral("mode%1").arg(int(mode)));
        segment->setCheckable(true);
        segment->setChecked(mode == StatementMode::account);
        segment->setMinimumHeight(34);
        segment->setProperty("role", QStringLiteral("listSegment"));
        _modes->addButton(segment, int(mode));
        // clicked is sent for the user's clicks, not for setChecked(), so setMode() can check a
        // segment without calling itself again.
        connect(segment, &QPushButton::clicked, this, [this, mode] { setMode(mode); });
        segments->addWidget(segment);
    }
    segments->addStretch(1);
    column->addLayout(segments);
    // A lasting holder for the choices: _refreshChoices() replaces what is inside it, while the
    // segments above and the show button below stay.
    _choices = new QWidget;
    _choiceColumn = new QVBoxLayout(_choices);
    _choiceColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_choices);
    _showButton = new QPushButton(LedgerTexts::showStatement());
    _showButton->setObjectName(QStringLiteral("showStatement"));
    _showButton->setMinimumHeight(40);
    connect(_showButton, &QPushButton::clicked, this, &StatementPage::show);
    column->addWidget(_showButton);
    top()->addWidget(new SectionCard(LedgerTexts::accountAndPeriod(), nullptr, card));

    // The summary above the movements, which scroll in a list of their own however many they are.
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("statementRows"));
    _rows = new QVBoxLayout(inner);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(AppSpace::s);
    // The page is given as parent because a view does not take ownership of its model; the same
    // holds for the delegate below, which the view gets as its child.
    _movementRows = new QStandardItemModel(this);
    _movements = new QListView;
    _movements->setObjectName(QStringLiteral("statementLines"));
    _movements->setModel(_movementRows);
    _movements->setItemDelegate(new StatementRowDelegate(_movements));
    // The view measures one row and uses that size for all, which keeps long statements quick but
    // requires the delegate to give every row the same height.
    _movements->setUniformItemSizes(true);
    _movements->setSelectionMode(QAbstractItemView::NoSelection);
    _movements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _movements->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _movements->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _movements->setFrameShape(QFrame::NoFrame);
    _movements->setSpacing(AppSpace::xxs);
    _movements->setMinimumHeight(StatementRowDelegate::kRowHeight * 2);
    _movements->viewport()->setBackgroundRole(QPalette::Window);
    // The list must stay the last item of _rows: _fillStatement() deletes everything before it and
    // inserts the summary above it. The stretch gives it the spare height.
    _rows->addWidget(_movements, 1);
    setContent(inner);
    // Needs _choiceColumn and _showButton, so it comes after both are made.
    _refreshChoices();
    setLoader([this] {
        // A reload repeats the statement on show, leaving aside choices edited since; with none
        // shown it does nothing.
        if (_shownInputs) _load(*_shownInputs);
    });
    // Opened for a given account, the page loads it at once with no party or period. Only the id
    // is known here; _load() sets _account from the answer.
    if (accountId) _load(StatementInputs{*accountId, std::nullopt, std::nullopt, std::nullopt});
}

void StatementPage::_refreshChoices() {
    // The choices are made again whole: the old ones go once the event that changed them ends.
    emptyLayout(_choiceColumn);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("statementChoices"));
    auto *choices = new QVBoxLayout(body);
    choices->setContentsMargins(0, 0, 0, 0);
    _choiceColumn->addWidget(body);
    if (_mode == StatementMode::account) {
        AccountPickerSetup setup;
        setup.label = LedgerTexts::account();
        setup.value = _account;
        setup.onChanged = [this](std::optional<rest::LedgerAccount> picked) {
            // Picking an account updates the button directly instead of rebuilding the choices,
            // which would replace the picker in the middle of its own callback.
            _account = std::move(picked);
            _showButton->setEnabled(_account.has_value());
        };
        auto *picker = new AccountPicker(*_apis.reports, setup);
        picker->setObjectName(QStringLiteral("statementAccount"));
        choices->addWidget(picker);
        // The old button goes with the old choices, so the pointer is cleared when account mode
        // makes no new one.
        _partyButton = nullptr;
    } else {
        QString text = (_mode == StatementMode::supplier ? LedgerTexts::supplier() : LedgerTexts::customer()) +
                       QStringLiteral(": ") + (_party ? QString::fromStdString(_party->name) : QStringLiteral("—"));
        // The control account appears on a second line once its lookup has answered; until then
        // the button shows the party alone.
        if (_account) text += QStringLiteral("\n") + QString::fromStdString(_account->code + " — " + _account->name);
        _partyButton = new QPushButton(text);
        _partyButton->setObjectName(QStringLiteral("statementParty"));
        connect(_partyButton, &QPushButton::clicked, this, &StatementPage::pickParty);
        choices->addWidget(_partyButton);
    }
    auto *dates = new QHBoxLayout;
    DateFieldSetup fromSetup;
    fromSetup.label = LedgerTexts::from();
    // The field works with a date and time, so the day goes in as midnight and only the date is
    // taken back in onChanged.
    if (_from) fromSetup.value = QDateTime(*_from, QTime(0, 0));
    fromSetup.clearable = true;
    fromSetup.onChanged = [this](std::optional<QDateTime> day) {
        _from = day ? std::optional<QDate>(day->date()) : std::nullopt;
    };
    auto *fromField = new DateField(fromSetup);
    fromField->setObjectName(QStringLiteral("statementFrom"));
    DateFieldSetup toSetup;
    toSetup.label = LedgerTexts::to();
    if (_to) toSetup.value = QDateTime(*_to, QTime(0, 0));
    toSetup.clearable = true;
    toSetup.onChanged = [this](std::optional<QDateTime> day) { _to = day ? std::optional<QDate>(day->date()) : std::nullopt; };
    auto *toField = new DateField(toSetup);
    toField->setObjectName(QStringLiteral("statementTo"));
    dates->addWidget(fromField, 1);
    dates->addWidget(toField, 1);
    choices->addLayout(dates);
    // The same conditions as in show(). In a party mode the party and the control account may
    // arrive in either order, and each arrival rebuilds the choices, so the button opens with the
    // second.
    _showButton->setEnabled(_account.has_value() && (_mode == StatementMode::account || _party.has_value()));
}

// Starts over for the new mode: the party, the statement and its inputs are dropped, while the
// period stays. Clicking the segment already checked does the same.
void StatementPage::setMode(StatementMode mode) {
    _mode = mode;
    _party.reset();
    _statement.reset();
    // With the shown inputs gone, neither a reload nor openPdf() can bring back the statement of
    // the former mode.
    _shownInputs.reset();
    _pdf->setVisible(false);
    if (QAbstractButton *segment = _modes->button(int(mode))) segment->setChecked(true);
    // A party mode must not run with an account picked by hand, so it waits for the control
    // account. Going to account mode keeps _account, which then shows in the picker.
    if (mode != StatementMode::account) _account.reset();
    _fillStatement();
    _refreshChoices();
    if (mode == StatementMode::account) return;
    QPointer<StatementPage> self = this;
    // A newer mode's lookup supersedes this one; a failure leaves no account.
    tasks()->start(
        controlAccount(_apis.reports, mode),
        [self, mode](std::optional<rest::LedgerAccount> found) {
            // The page may be gone, or its mode changed, by the time the chart arrives; a
            // receivable account must not land in supplier mode. When none is found, _account
            // stays empty and the show button disabled.
            if (!self || self->_mode != mode) return;
            self->_account = std::move(found);
            self->_refreshChoices();
        },
        [](std::exception_ptr) {}, QStringLiteral("control"));
}

// This and the two setters below rebuild the choices because the widgets take their values when
// made. None of them loads: the statement on show stays until show() is called.
void StatementPage::setAccount(std::optional<rest::LedgerAccount> account) {
    _account = std::move(account);
    _refreshChoices();
}

void StatementPage::setParty(std::optional<rest::PartyRef> party) {
    _party = std::move(party);
    _refreshChoices();
}

void StatementPage::setPeriod(std::optional<QDate> from, std::optional<QDate> to) {
    _from = from;
    _to = to;
    _refreshChoices();
}

void StatementPage::pickParty() {
    if (_mode == StatementMode::account) return;
    auto *dialog = new PartySearchDialog(_apis.parties, _mode, this);
    // The dialog deletes itself once closed, so its answer is copied to the page in the accepted
    // handler. A cancelled search leaves the party as it was.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<StatementPage> self = this;
    connect(dialog, &QDialog::accepted, this, [self, dialog] {
        if (self && dialog->answer()) self->setParty(dialog->answer());
    });
    // Returns at once, so nothing after this point could read an answer.
    dialog->open();
}

void StatementPage::show() {
    // Repeats the button's conditions, since show() can also be called from code while the button
    // is disabled.
    if (!_account) return;
    if (_mode != StatementMode::account && !_party) return;
    StatementInputs inputs;
    inputs.accountId = _account->id;
    // The account is sent in every mode; in a party mode it is the control account, and the party
    // id narrows the statement to that party.
    if (_mode != StatementMode::account) inputs.partyId = _party->id;
    inputs.from = _from;
    inputs.to = _to;
    _load(inputs);
}

void StatementPage::_load(StatementInputs inputs) {
    // The latest load's answer applies; the PDF follows the inputs of the statement it shows.
    run<rest::AccountStatement>(_apis.reports->statement(inputs.accountId, inputs.from, inputs.partyId, inputs.to),
                                [this, inputs](rest::AccountStatement loaded) {
                                    _statement = std::move(loaded);
                                    // Stored together with the statement and only when it arrives,
                                    // so while a new load is running the PDF still matches what is
                                    // on screen.
                                    _shownInputs = inputs;
                                    if (_mode == StatementMode::account) {
                                        // Fills in the whole account when the page was opened by
                                        // id alone, so the picker shows it and the button is
                                        // enabled.
                                        _account = _statement->account;
                                        _refreshChoices();
                                    }
                                    _pdf->setVisible(true);
                                    _fillStatement();
                                    return true;
                                });
}

void StatementPage::openPdf() {
    // Needs both a shown statement and an API. Changing the dates after loading does not change
    // the PDF until the statement is shown again.
    if (!_shownInputs || !_apis.api) return;
    QCoro::connect(openDocumentPdf(this, *_apis.api, QStringLiteral("/print/account_statement"), QStringLiteral("statement"),
                                   statementPdfQuery(*_shownInputs)),
                   this, [] {});
}

void StatementPage::_fillStatement() {
    // Everything above the movements goes; the list stays and is filled again.
    while (_rows->count() > 1) {
        // takeAt() hands over the layout item, and deleting that does not delete its widget, so
        // both are deleted here.
        QLayoutItem *item = _rows->takeAt(0);
        delete item->widget();
        delete item;
    }
    _movementRows->clear();
    // Leaves the area empty when there is no statement, which is how setMode() clears it.
    if (!_statement) return;
    const AppPalette &palette = AppColors::paletteOf(this);
    const QString nature = QString::fromStdString(_statement->nature);
    double debit = 0;
    double credit = 0;
    // The two totals are summed from the movements alone: debits of 100 and 40 with a credit of 30
    // give 140 and 30. The opening and closing balances come from the statement as they are and
    // are not worked out from these.
    for (const rest::StatementRow &row : _statement->rows) {
        debit += row.debitBase;
        credit += row.creditBase;
    }
    auto *summary = new QWidget;
    auto *lines = new QVBoxLayout(summary);
    lines->setContentsMargins(0, 0, 0, 0);
    // An open end of the period shows as a dash. The days are those of the loaded statement, not
    // those in the date fields.
    const QString period = (_statement->from ? _statement->from->date().toString(QStringLiteral("yyyy/MM/dd")) : QStringLiteral("—")) +
                           QStringLiteral(" – ") +
                           (_statement->to ? _statement->to->date().toString(QStringLiteral("yyyy/MM/dd")) : QStringLiteral("—"));
    auto *periodRow = new DetailRow(LedgerTexts::period(), period);
    periodRow->setObjectName(QStringLiteral("statementPeriod"));
    lines->addWidget(periodRow);
    auto *opening = new DetailRow(LedgerTexts::opening(), naturedBalanceLabel(_statement->openingBase, nature));
    opening->setObjectName(QStringLiteral("openingRow"));
    lines->addWidget(opening);
    auto *count = new DetailRow(LedgerTexts::rowsCount(), QString::number(_statement->rows.size()));
    count->setObjectName(QStringLiteral("rowsCount"));
    lines->addWidget(count);
    auto *debitRow = new AmountRow(LedgerTexts::ledgerDebit(), debit, palette.error);
    debitRow->setObjectName(QStringLiteral("debitTotal"));
    lines->addWidget(debitRow);
    auto *creditRow = new AmountRow(LedgerTexts::ledgerCredit(), credit, palette.success);
    creditRow->setObjectName(QStringLiteral("creditTotal"));
    lines->addWidget(creditRow);
    auto *closing = new DetailRow(LedgerTexts::closing(), naturedBalanceLabel(_statement->closingBase, nature));
    closing->setObjectName(QStringLiteral("closingRow"));
    lines->addWidget(closing);
    const QString title = QString::fromStdString(_statement->account.code + " — " + _statement->account.name);
    _rows->insertWidget(0, new SectionCard(title, nullptr, summary));
    // Position 0 holds the summary card, so the note about no movements goes in at 1, between the
    // card and the list.
    int at = 1;
    if (_statement->rows.empty()) {
        auto *none = statementText(LedgerTexts::noRows(), "noRows");
        none->setAlignment(Qt::AlignCenter);
        _rows->insertWidget(at++, none);
    }
    for (const rest::StatementRow &row : _statement->rows) {
        auto *item = new QStandardItem;
        const QString date = row.date ? row.date->date().toString(QStringLiteral("yyyy/MM/dd")) : QString();
        item->setData(date + QStringLiteral("  ") + QString::fromStdString(row.number) + QStringLiteral("  ") + QString::fromStdString(row.kind),
                      StatementRole::head);
        QString about = QString::fromStdString(row.description.value_or(std::string()));
        if (row.partyName && !row.partyName->empty()) {
            // The separator appears only between two texts: "Rent" and "Ann" give "Rent · Ann",
            // while a movement without a description gives "Ann" alone.
            about += (about.isEmpty() ? QString() : QStringLiteral(" · ")) + QString::fromStdString(*row.partyName);
        }
        item->setData(about, StatementRole::about);
        item->setData(amountOrDash(row.debitBase), StatementRole::debit);
        // Colours are stored in the row as values from the present palette, so a changed palette
        // reaches the rows when they are next filled.
        item->setData(MoneyFormat::isZero(row.debitBase) ? palette.textSecondary : palette.error, StatementRole::debitColour);
        item->setData(amountOrDash(row.creditBase), StatementRole::credit);
        item->setData(MoneyFormat::isZero(row.creditBase) ? palette.textSecondary : palette.success, StatementRole::creditColour);
        item->setData(naturedBalanceLabel(row.runningBase, nature), StatementRole::running);
        // Coloured by the running balance after this movement, so the colour can change from row
        // to row as the balance crosses zero.
        item->setData(balanceTextColour(this, nature, row.runningBase), StatementRole::runningColour);
        // The standard text role repeats the head, for anything that reads the item without
        // knowing the StatementRole values.
        item->setData(item->data(StatementRole::head), Qt::DisplayRole);
        _movementRows->appendRow(item);
    }
}

}  // namespace kelu::features::accounting
