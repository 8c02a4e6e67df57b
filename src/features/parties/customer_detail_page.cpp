/*
 * Shows one customer and redraws the whole column each time data arrives. The constructor
 * registers _load and starts the first refresh; _load fetches the party, and _loadSections then
 * asks for the lists the session may see. Answers go into members with a loading flag for each
 * list, and every change asks _rebuild for a redraw. _rebuildNow makes a new column from those
 * members, so the widgets hold no state that has to survive. The free functions at the top turn
 * amounts and codes into labels and colours.
 */
#include "features/parties/customer_detail_page.h"

#include "base/money/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "core/theme/app_tokens.h"
#include "core/utils/fmt.h"
#include "core/utils/q_text.h"
#include "data/api/parties/parties_api.h"
#include "data/api/sales/sales_api.h"
#include "data/api/treasury/treasury_api.h"
#include "features/parties/customer_screen_texts.h"
#include "features/parties/customer_toggle.h"
#include "features/parties/parties_paths.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/tap_frame.h"
#include "presentation/navigation/routes.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace kelu::features::parties {

namespace {

QString money(double value) { return qText(MoneyFormat::format(value)); }
// Stands in for empty fields, so a row keeps its place with a visible value.
QString orDash(const QString &text) { return text.isEmpty() ? CustomerScreenTexts::customerNone() : text; }

QLabel *smallLabel(const QString &text, const QColor &colour) {
    auto *label = new QLabel(text);
    AppStyle::setTextColour(label, colour, AppColors::paletteOf(label)); AppStyle::setSize(label, TextSize::caption);
    label->setWordWrap(true);
    return label;
}

QWidget *emptyLine(const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("emptyLine"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A compact row: the title, the subtitle under it, and the end widget.
QWidget *compactRow(const QString &title, const QString &subtitle, QWidget *end, std::function<void()> onTap,
                    const AppPalette &palette) {
    // Read before the handler is moved on the next line: a moved-from std::function has an
    // unspecified state, so testing it later would tell nothing.
    const bool taps = static_cast<bool>(onTap);
    auto *row = new TapFrame(std::move(onTap));
    row->setObjectName(QStringLiteral("docRow"));
    if (taps) row->setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(AppSpace::xxs, AppSpace::xs, AppSpace::xxs, AppSpace::xs);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::hair);
    auto *titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("docTitle"));
    texts->addWidget(titleLabel);
    texts->addWidget(smallLabel(subtitle, palette.textSecondary));
    // The stretch of 1 gives the spare width to the texts, which keeps the end widget at the row's
    // far edge.
    layout->addLayout(texts, 1);
    layout->addWidget(end);
    return row;
}

// Stacks the rows with a hairline before each one but the first, so three rows get two lines. The
// layout makes the box the parent of the rows, which then live and die with it.
QWidget *rowsOf(std::vector<QWidget *> rows) {
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            auto *line = new QFrame;
            line->setFixedHeight(1);
            line->setProperty("role", QStringLiteral("hairline"));
            layout->addWidget(line);
        }
        layout->addWidget(rows[i]);
    }
    return box;
}

// A document without a number is shown by its id inside the draft text: an empty number with id 57
// puts 57 in place of {n}.
QString numberOr(const std::string &number, std::int64_t id) {
    return number.empty() ? CustomerScreenTexts::draftNumber().replace(QStringLiteral("{n}"), QString::number(id)) : qText(number);
}

// `look` names the button's rules in the application sheet ("filled", "tonal", "outlineError",
// "outlineSuccess").
QPushButton *actionButton(const QString &name, const QString &text, const QString &look) {
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setMinimumHeight(40);
    button->setProperty("customerAction", look);
    return button;
}

}  // namespace

// A positive balance is what the customer owes. The zero test comes first and returns no colour,
// leaving the neutral one to the caller; then 120 gives the debit label in the error colour, and
// -35.5 falls through to credit in the success colour.
BalanceState balanceState(double balance) {
    if (MoneyFormat::isZero(balance)) return {CustomerScreenTexts::balanced(), std::nullopt};
    if (balance >= 0.005) return {CustomerScreenTexts::debit(), AppColor::error};
    return {CustomerScreenTexts::credit(), AppColor::success};
}

// A limit of zero or less counts as no limit: the line is hidden and overLimit is false whatever
// the balance.
bool showsCreditLine(double creditLimit) { return creditLimit > 0; }

bool overLimit(double balance, double creditLimit) {
    // Compared in cents, so a balance a half cent over the limit counts and one at it does not.
    return showsCreditLine(creditLimit) && std::llround((balance - creditLimit) * 1000) >= 5;
}

// Any other value, an empty one included, reads as the allow policy.
QString policyLabel(const std::string &policy) {
    if (policy == "warn") return CustomerScreenTexts::policyWarn();
    if (policy == "block") return CustomerScreenTexts::policyBlock();
    return CustomerScreenTexts::policyAllow();
}

QString roleLabel(const std::string &role) {
    if (role == "customer") return CustomerScreenTexts::roleCustomer();
    if (role == "supplier") return CustomerScreenTexts::roleSupplier();
    if (role == "salesman") return CustomerScreenTexts::roleSalesman();
    if (role == "employee") return CustomerScreenTexts::roleEmployee();
    // An unknown role shows its raw code, so a role added on the server still appears on the page.
    return qText(role);
}

// Serves both invoices and receipt vouchers. An unknown status shows its raw code.
QString documentStatusLabel(const std::string &status) {
    if (status == "draft") return CustomerScreenTexts::statusDraft();
    if (status == "posted") return CustomerScreenTexts::statusPosted();
    if (status == "cancelled") return CustomerScreenTexts::customerStatusCancelled();
    if (status == "closed") return CustomerScreenTexts::statusClosed();
    return qText(status);
}

// A posted invoice of 500 with 180 settled gives 320. A draft gives nothing whatever its amounts,
// and so does an invoice settled in full or beyond, so the caller never gets zero or a negative
// amount.
std::optional<double> invoiceRemaining(const rest::SalesDoc &invoice) {
    const double left = invoice.grandTotal - invoice.settledAmount;
    if (invoice.status != "posted" || left <= 0) return std::nullopt;
    return left;
}

CustomerDetailPage::CustomerDetailPage(CustomerDetailApis apis, std::int64_t id, std::optional<AppSession> session,
                                       std::function<void(const std::string &)> push, QWidget *parent)
    : Page(PageDecl{.title = CustomerScreenTexts::detailTitle(), .objectName = QStringLiteral("customerDetail"), .viewPermission = "parties.parties.view",
                    .lockText = CustomerScreenTexts::noPartiesRight()},
           std::move(session), parent),
      _apis(std::move(apis)), _id(id), _push(std::move(push)) {
    // On a locked page nothing below is made: _editAction and _scroll stay null, and no loader is
    // set.
    if (locked()) return;
    _editAction = new QToolButton;
    _editAction->setObjectName(QStringLiteral("editAction"));
    _editAction->setText(CustomerScreenTexts::customerEdit());
    _editAction->setToolTip(CustomerScreenTexts::customerEdit());
    _editAction->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    _editAction->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Hidden until the party has arrived; _load then shows it if the session has the update right.
    _editAction->hide();
    connect(_editAction, &QToolButton::clicked, this, [this] {
        // The page may be destroyed while the form is open. The QPointer turns null in that case,
        // and the callback does nothing.
        QPointer<CustomerDetailPage> self = this;
        pushForResult(this, _push, Paths::customerEdit(_id), [self](bool saved) {
            if (saved && self) self->refresh();
        });
    });
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(_editAction);
    top()->addLayout(bar);
    _scroll = new QScrollArea;
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    setContent(_scroll);
    // The loader has to be set before the refresh that starts the first load, and after the
    // widgets that _load and _rebuildNow touch.
    setLoader([this] { _load(); });
    refresh();
}

// The party comes first because the balance card, the data and the actions are all drawn from it,
// and _rebuildNow draws nothing without it. The same path serves later refreshes, so the title and
// the edit action follow the new data too.
void CustomerDetailPage::_load() {
    run(_apis.parties->party(_id), [this](rest::Party party) {
        _party = std::move(party);
        titleLabel()->setText(qText(_party->name));
        _editAction->setVisible(can("parties.parties.update"));
        // _loadSections asks for a redraw as well; the pending flag merges the two requests into
        // one.
        _rebuild();
        _loadSections();
        return true;
    });
}

// Starts the list requests side by side, each with its own flag, so a slow one holds back only its
// own section. A failure clears the flag and leaves the list as it was, so rows from an earlier
// load come back. The callbacks test self because an answer may arrive after the page is gone.
void CustomerDetailPage::_loadSections() {
    QPointer<CustomerDetailPage> self = this;
    if (can("treasury.vouchers.view")) {
        // Set before the request starts, so that the callback is sure to be the last to write it.
        // Set afterwards, it could stay true for good if the answer came at once.
        _openLoading = true;
        tasks()->start(
            _apis.treasury->openDocuments(QStringLiteral("receipts"), _id, QStringLiteral("customer")),
            [self](std::vector<rest::OpenDocument> documents) {
                if (!self) return;
                self->_open = std::move(documents);
                self->_openLoading = false;
                self->_rebuild();
            },
            [self](std::exception_ptr) {
                if (!self) return;
                self->_openLoading = false;
                self->_rebuild();
            });
        VoucherListQuery query;
        query.partyId = _id;
        // One page of 20 vouchers is all the section asks for.
        query.perPage = 20;
        _receiptsLoading = true;
        tasks()->start(
            _apis.treasury->vouchers(QStringLiteral("receipts"), query),
            [self](Paginated<rest::Voucher> page) {
                if (!self) return;
                self->_receipts = std::move(page.data);
                self->_receiptsLoading = false;
                self->_rebuild();
            },
            [self](std::exception_ptr) {
                if (!self) return;
                self->_receiptsLoading = false;
                self->_rebuild();
            });
    }
    // The same right decides in _rebuildNow whether the section is built. Keep the two tests
    // alike: a section drawn without its request would look like an empty list.
    if (can("sales.documents.view")) {
        _invoicesLoading = true;
        tasks()->start(
            _apis.sales->invoices(20, _id),
            [self](Paginated<rest::SalesDoc> page) {
                if (!self) return;
                self->_invoices = std::move(page.data);
                self->_invoicesLoading = false;
                self->_rebuild();
            },
            [self](std::exception_ptr) {
                if (!self) return;
                self->_invoicesLoading = false;
                self->_rebuild();
            });
    }
    // Draws the loading views for the flags just raised.
    _rebuild();
}

void CustomerDetailPage::_rebuild() {
    // Later, never inside the signal of a button the rebuild replaces.
    if (_rebuildPending) return;
    // Requests made while one is waiting are dropped, since the waiting redraw reads the members
    // when it runs. Three answers that arrive before it give a single redraw.
    _rebuildPending = true;
    // With this page as the context object, Qt discards the queued call if the page is destroyed
    // first.
    QMetaObject::invokeMethod(this, [this] { _rebuildNow(); }, Qt::QueuedConnection);
}

void CustomerDetailPage::_rebuildNow() {
    // Cleared before the early return, otherwise a redraw that finds no party would block all
    // later ones. sectionsLoading() reads this flag too.
    _rebuildPending = false;
    if (!_party || !_scroll) return;
    // Read while the old column is still in place. On the first build there is no column and the
    // position is 0.
    const int scrolled = _scroll->widget() ? _scroll->verticalScrollBar()->value() : 0;
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("customerColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::m);
    layout->addWidget(_balanceCard());
    layout->addWidget(_infoSection());
    layout->addWidget(_actions());
    if (can("treasury.vouchers.view")) layout->addWidget(_openSection());
    if (can("sales.documents.view")) layout->addWidget(_invoicesSection());
    if (can("treasury.vouchers.view")) layout->addWidget(_receiptsSection());
    layout->addStretch(1);
    // The scroll area takes ownership of the new column and deletes the old one with all its
    // buttons. This is why the redraw is queued, and why pointers to widgets in the column must
    // not be kept across redraws.
    _scroll->setWidget(column);
    // Puts the reader back where they were, so that a section arriving late does not throw the
    // page to the top.
    _scroll->verticalScrollBar()->setValue(scrolled);
}

// Reads _party without a test and relies on _rebuildNow having checked it. The same holds for
// _infoSection and _actions.
QWidget *CustomerDetailPage::_balanceCard() const {
    const AppPalette &palette = AppColors::paletteOf(this);
    const double balance = _party->customerBalance();
    const BalanceState state = balanceState(balance);
    const QColor colour = state.colour.value_or(palette.textMuted);
    // The sign is looked at only when the state has a colour, that is when the balance is not
    // settled. The card's property below follows the same test, so the tint and the figure agree.
    const QColor ink = !state.colour ? palette.textSecondary : (balance > 0 ? palette.error : palette.success);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("balanceCard"));
    // The card is tinted with the balance's fill (a debit's, a credit's) or, settled, the muted text.
    card->setProperty("balance", !state.colour ? QStringLiteral("settled") : (balance > 0 ? QStringLiteral("debit") : QStringLiteral("credit")));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(AppSpace::lPlus, AppSpace::ml, AppSpace::lPlus, AppSpace::ml);
    layout->setSpacing(AppSpace::xs);
    layout->addWidget(smallLabel(CustomerScreenTexts::currentBalance(), palette.textSecondary));
    // The figure drops the sign because the chip tells the direction: -35.5 shows as 35.5 with the
    // credit chip.
    auto *amount = new QLabel(money(std::abs(balance)));
    amount->setObjectName(QStringLiteral("balanceAmount"));
    AppStyle::setLook(amount, {.size = TextSize::figureLarge, .weight = TextWeight::heavy});
    AppStyle::setTextColour(amount, ink, palette);
    layout->addWidget(amount);
    auto *chipRow = new QHBoxLayout;
    auto *chip = new StatusChip(state.label, colour);
    chip->setObjectName(QStringLiteral("balanceChip"));
    chipRow->addWidget(chip);
    chipRow->addStretch(1);
    layout->addLayout(chipRow);
    if (showsCreditLine(_party->creditLimit)) {
        QString line = CustomerScreenTexts::creditLimitLine();
        // In this text {n} takes the name of the credit policy, not a number.
        line.replace(QStringLiteral("{a}"), money(_party->creditLimit)).replace(QStringLiteral("{n}"), policyLabel(_party->creditPolicy));
        QLabel *credit = smallLabel(line, palette.textSecondary);
        credit->setObjectName(QStringLiteral("creditLine"));
        layout->addWidget(credit);
        if (overLimit(balance, _party->creditLimit)) {
            auto *over = new StatusChip(CustomerScreenTexts::overLimit(), AppColor::error,
                                        style()->standardIcon(QStyle::SP_MessageBoxWarning));
            over->setObjectName(QStringLiteral("overLimitChip"));
            auto *overRow = new QHBoxLayout;
            overRow->addWidget(over);
            overRow->addStretch(1);
            layout->addLayout(overRow);
        }
    }
    return card;
}

QWidget *CustomerDetailPage::_infoSection() const {
    const rest::Party &party = *_party;
    auto *rows = new QWidget;
    auto *layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    QStringList roles;
    for (const std::string &role : party.roles) roles << roleLabel(role);
    const QString days = CustomerScreenTexts::days().replace(QStringLiteral("{n}"), QString::number(party.paymentTermsDays));
    // The array's order is the order on the page. Text fields go through orDash, so a missing
    // phone or area leaves a marked row instead of a gap.
    const std::pair<QString, QString> entries[] = {
        {CustomerScreenTexts::customerName(), orDash(qText(party.name))},
        {CustomerScreenTexts::customerCode(), orDash(qText(party.code))},
        {CustomerScreenTexts::mobile(), orDash(qText(party.mobile))},
        {CustomerScreenTexts::phone(), orDash(qText(party.phone))},
        {CustomerScreenTexts::email(), orDash(qText(party.email))},
        {CustomerScreenTexts::area(), orDash(qText(party.areaName))},
        {CustomerScreenTexts::group(), orDash(qText(party.groupName))},
        {CustomerScreenTexts::roles(), roles.join(QStringLiteral(" · "))},
        {CustomerScreenTexts::paymentTerm(), days},
        {CustomerScreenTexts::notes(), orDash(qText(party.notes))},
        {CustomerScreenTexts::dateAdded(), Fmt::date(party.createdAt)},
    };
    for (const auto &[label, value] : entries) layout->addWidget(new DetailRow(label, value));
    auto *status = StatusChip::active(party.isActive, CustomerScreenTexts::filterActive(), CustomerScreenTexts::filterSuspended());
    status->setObjectName(QStringLiteral("activeChip"));
    return new SectionCard(CustomerScreenTexts::customerData(), status, rows);
}

// Builds the buttons afresh at each redraw from the session's rights and the party's present
// state. Nothing needs to update an existing button: change the member and call _rebuild.
QWidget *CustomerDetailPage::_actions() {
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString filled = QStringLiteral("filled");
    const QString tonal = QStringLiteral("tonal");
    QPointer<CustomerDetailPage> self = this;
    if (can("parties.parties.update")) {
        QPushButton *edit = actionButton(QStringLiteral("editButton"), CustomerScreenTexts::customerEdit(), filled);
        // Clicks the bar's action instead of repeating its handler, so opening the form and
        // refreshing after a save are written once. The bar's action is shown under the same
        // right.
        connect(edit, &QPushButton::clicked, _editAction, &QToolButton::click);
        layout->addWidget(edit);
    }
    // The account is optional, and this test is what allows it to be dereferenced for the route
    // below.
    if (_party->receivableAccountId && can("accounting.ledger_statements.view")) {
        QPushButton *statement = actionButton(QStringLiteral("statementButton"), CustomerScreenTexts::statement(), tonal);
        const std::string route = Routes::statementFor(*_party->receivableAccountId);
        connect(statement, &QPushButton::clicked, this, [this, route] {
            if (_push) _push(route);
        });
        layout->addWidget(statement);
    }
    // Both rights are needed; with only one of them the button is left out.
    if (can("treasury.vouchers.create") && can("treasury.vouchers.post")) {
        QPushButton *receipt = actionButton(QStringLiteral("fieldReceiptButton"), CustomerScreenTexts::fieldReceipt(), tonal);
        // For a suspended customer the button stays in view but cannot be pressed.
        receipt->setEnabled(_party->isActive);
        // The receipt opens with this customer chosen; the page loads again when it comes back.
        const std::string route = "/erp/treasury/field-receipt?party=" + std::to_string(_id);
        connect(receipt, &QPushButton::clicked, this, [this, self, route] {
            pushForResult(this, _push, route, [self](bool) {
                if (self) self->refresh();
            });
        });
        layout->addWidget(receipt);
    }
    if (can("parties.parties.update")) {
        const bool active = _party->isActive;
        // The look, label and icon name what the press will do, not the present state: an active
        // customer gets the suspend button in the error look.
        const QString outlined = active ? QStringLiteral("outlineError") : QStringLiteral("outlineSuccess");
        QPushButton *toggleButton = actionButton(QStringLiteral("toggleButton"),
                                                 active ? CustomerScreenTexts::suspend() : CustomerScreenTexts::customerActivate(), outlined);
        toggleButton->setIcon(style()->standardIcon(active ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
        // Works only because toggle() asks for a redraw after raising _busy and again after
        // clearing it.
        toggleButton->setEnabled(!_busy);
        connect(toggleButton, &QPushButton::clicked, this, &CustomerDetailPage::toggle);
        layout->addWidget(toggleButton);
    }
    return new SectionCard(CustomerScreenTexts::actions(), nullptr, box);
}

void CustomerDetailPage::toggle() {
    // _busy keeps a second press from starting another request before the redraw has disabled the
    // button.
    if (!_party || _busy) return;
    _busy = true;
    QPointer<CustomerDetailPage> self = this;
    QPointer<QWidget> shown = this;
    // The coroutine gets its own QPointer to the page and the party as it stands now. Its answer
    // is optional: without a party the page keeps the one it has and only frees the button.
    tasks()->start(toggleCustomer(shown, _apis.parties, *_party), [self](std::optional<rest::Party> changed) {
        if (!self) return;
        self->_busy = false;
        // The party as the server answered; the document sections stay as they are.
        if (changed) self->_party = std::move(changed);
        self->_rebuild();
    });
    // Runs inside the click of the toggle button, which the redraw deletes, so it depends on
    // _rebuild being queued.
    _rebuild();
}

// The loading flag is tested before the list, so rows from an earlier load are not shown while new
// ones are on the way. The total exists only when there are rows; otherwise sum stays null and the
// card has no end widget.
QWidget *CustomerDetailPage::_openSection() const {
    const AppPalette &palette = AppColors::paletteOf(this);
    QWidget *content = nullptr;
    QLabel *sum = nullptr;
    if (_openLoading) {
        content = new LoadingView;
    } else if (_open.empty()) {
        content = emptyLine(CustomerScreenTexts::noOpenInvoices());
    } else {
        std::vector<QWidget *> rows;
        double total = 0;
        for (const rest::OpenDocument &doc : _open) {
            // Adds what is still owed, not the documents' full amounts: remainders of 120 and 80.5
            // give 200.5.
            total += doc.remaining;
            QString subtitle = Fmt::date(doc.documentDate);
            // The due date is optional; without one the subtitle is the document date alone.
            if (doc.dueDate) subtitle += QStringLiteral(" · ") + CustomerScreenTexts::due().replace(QStringLiteral("{n}"), Fmt::date(doc.dueDate));
            auto *amount = new QLabel(money(doc.remaining));
            AppStyle::setLook(amount, {.weight = TextWeight::bold, .tone = TextTone::error});
            // The empty handler makes a row that does not react to taps and keeps the ordinary
            // cursor.
            rows.push_back(compactRow(qText(doc.number), subtitle, amount, {}, palette));
        }
        content = rowsOf(std::move(rows));
        sum = new QLabel(money(total));
        sum->setObjectName(QStringLiteral("openTotal"));
        AppStyle::setWeight(sum, TextWeight::bold);
    }
    auto *card = new SectionCard(CustomerScreenTexts::openInvoices(), sum, content);
    card->setObjectName(QStringLiteral("openSection"));
    return card;
}

QWidget *CustomerDetailPage::_invoicesSection() {
    const AppPalette &palette = AppColors::paletteOf(this);
    QWidget *content = nullptr;
    if (_invoicesLoading) {
        content = new LoadingView;
    } else if (_invoices.empty()) {
        content = emptyLine(CustomerScreenTexts::noInvoices());
    } else {
        std::vector<QWidget *> rows;
        for (const rest::SalesDoc &invoice : _invoices) {
            auto *end = new QWidget;
            auto *column = new QVBoxLayout(end);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            auto *total = new QLabel(money(invoice.grandTotal));
            AppStyle::setWeight(total, TextWeight::bold);
            column->addWidget(total);
            // invoiceRemaining decides whether the second line exists, so drafts and settled
            // invoices show their total alone.
            if (const std::optional<double> left = invoiceRemaining(invoice)) {
                QLabel *line = smallLabel(CustomerScreenTexts::remaining().replace(QStringLiteral("{a}"), qText(MoneyFormat::amount(*left))),
                                          palette.success);
                line->setObjectName(QStringLiteral("remainingLine"));
                column->addWidget(line);
            }
            const QString subtitle = Fmt::date(invoice.documentDate) + QStringLiteral(" · ") + documentStatusLabel(invoice.status);
            // The route is made here and captured by value. The loop's reference into _invoices
            // must not reach the handler, since a reload replaces that list while the row may
            // still be on screen.
            const std::string route = Routes::invoiceDetail(invoice.id);
            rows.push_back(compactRow(numberOr(invoice.number, invoice.id), subtitle, end, [this, route] {
                if (_push) _push(route);
            }, palette));
        }
        content = rowsOf(std::move(rows));
    }
    auto *card = new SectionCard(CustomerScreenTexts::latestInvoices(), nullptr, content);
    card->setObjectName(QStringLiteral("invoicesSection"));
    return card;
}

// Follows the same three states as the other lists: loading, empty, rows. The rows have no tap
// handler, and a voucher without a number is shown by its id.
QWidget *CustomerDetailPage::_receiptsSection() const {
    const AppPalette &palette = AppColors::paletteOf(this);
    QWidget *content = nullptr;
    if (_receiptsLoading) {
        content = new LoadingView;
    } else if (_receipts.empty()) {
        content = emptyLine(CustomerScreenTexts::noReceipts());
    } else {
        std::vector<QWidget *> rows;
        for (const rest::Voucher &voucher : _receipts) {
            auto *total = new QLabel(money(voucher.total));
            AppStyle::setLook(total, {.weight = TextWeight::bold, .tone = TextTone::success});
            const QString subtitle = Fmt::date(voucher.documentDate) + QStringLiteral(" · ") + documentStatusLabel(voucher.status);
            rows.push_back(compactRow(numberOr(voucher.number, voucher.id), subtitle, total, {}, palette));
        }
        content = rowsOf(std::move(rows));
    }
    auto *card = new SectionCard(CustomerScreenTexts::latestVouchers(), nullptr, content);
    card->setObjectName(QStringLiteral("receiptsSection"));
    return card;
}

// Searches the whole tree below the page and gives null when there is no such button: on a locked
// page, before the first redraw, or when the session lacks the right. Ask again after each redraw,
// because the old button is deleted.
QPushButton *CustomerDetailPage::button(const QString &name) const { return findChild<QPushButton *>(name); }

}  // namespace kelu::features::parties
