/*
 * Shows the cash position and the trial balance of a period, each only to a session holding its
 * right. The constructor asks both rights once and keeps the answers in _canCash and _canTrial,
 * which decide what loadBalances requests and whether _build makes two tabs or a single view.
 * _load stores the replies in _cash and _trial, and _build makes all widgets anew from them. A
 * changed date goes through setPeriod and takes the same way as the refresh button: a new request,
 * then a new build.
 */
#include "features/accounting/balances_page.h"

#include "base/money/money_format.h"
#include "core/theme/app_tokens.h"
#include "features/accounting/ledger_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "data/api/reports/reports_api.h"
#include "data/api/treasury/treasury_api.h"
#include "domain/calc/currency_registry.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/amount_row.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/kit_icons.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/tap_frame.h"
#include "presentation/navigation/desk_command_scope.h"
#include "presentation/navigation/routes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kelu::features::accounting {

namespace {

// The first right opens the cash position, the second the trial balance. The home page's balances
// action accepts the same pair.
const char *const kCashRight = "treasury.reports.view";
const char *const kTrialRight = "reports.financial.view";

// An empty member means that the part was not asked for; a failed request leaves loadBalances as
// an exception instead.
struct BalancesLoad {
    std::optional<rest::CashPosition> cash;
    std::optional<rest::TrialBalance> trial;
};

// One after the other, never together; a part without its right is not asked for.
QCoro::Task<BalancesLoad> loadBalances(std::shared_ptr<TreasuryApi> treasury, std::shared_ptr<ReportsApi> reports,
                                       bool cash, bool trial, QDate from, QDate to) {
    BalancesLoad out;
    // If this request throws, the trial balance is not requested and neither part reaches the
    // page.
    if (cash) out.cash = co_await treasury->cashPosition();
    if (trial) out.trial = co_await reports->trialBalance(from, to);
    co_return out;
}

// The scroll area takes ownership of the inner widget. Being resizable, it stretches that widget
// to the page's width and scrolls only what does not fit.
QScrollArea *balancesScroll(QWidget *inner) {
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(inner);
    return scroll;
}

// Packs the rows into one widget, because SectionCard takes a widget as its body. They stand in
// the order of the list, and the layout makes them children of the box.
QWidget *amountColumn(std::initializer_list<QWidget *> rows) {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::xs);
    for (QWidget *row : rows) column->addWidget(row);
    return box;
}

// An account's balance in its own currency: with the store's symbol in the base currency (or
// none given), else with that currency's symbol, or its code when the till does not know it.
QString cashBalanceText(double balance, const std::string &currency) {
    // ILS is the code taken for the base currency, here and again in _cashView.
    if (currency.empty() || currency == "ILS") return QString::fromStdString(MoneyFormat::format(balance));
    // Starts as the code and is overwritten only if the lookup returns, so a throw leaves a usable
    // text: an unknown XYZ is written as the amount followed by XYZ.
    std::string symbol = currency;
    try {
        symbol = CurrencyRegistry::get(currency).symbol;
    } catch (const std::exception &) {
        // An unknown currency is written by its code.
    }
    return QString::fromStdString(MoneyFormat::amount(balance) + " " + symbol);
}

// Plain text matters here, as account names come from the server: a name holding < or & is shown
// as written and not read as markup.
QLabel *balancesLine(const QString &text, const char *name) {
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// The period starts as the current month up to today: a today of 17 May gives 1 May to 17 May. The
// day is a parameter, so a caller can fix it.
BalancesPage::BalancesPage(std::shared_ptr<TreasuryApi> treasury, std::shared_ptr<ReportsApi> reports,
                           std::optional<AppSession> session, std::function<void(const std::string &)> push, QDate today,
                           QWidget *parent)
    : Page([] {
          PageDecl decl;
          decl.title = LedgerTexts::balancesTitle();
          decl.objectName = QStringLiteral("balancesScreen");
          return decl;
      }(), std::move(session), parent),
      _treasury(std::move(treasury)),
      _reports(std::move(reports)),
      _push(std::move(push)),
      _from(QDate(today.year(), today.month(), 1)),
      _to(today) {
    // Set before the loader is started, since _load and _build go by these members and do not ask
    // the rights again.
    _canCash = can(kCashRight);
    _canTrial = can(kTrialRight);
    if (!_canCash && !_canTrial) {
        titleLabel()->hide();
        auto *lock = new EmptyView(LedgerTexts::balancesLocked(), style()->standardIcon(QStyle::SP_MessageBoxWarning));
        lock->setObjectName(QStringLiteral("balancesLocked"));
        setContent(lock);
        // Leaves before the refresh button and the loader exist, so a locked page sends no
        // request. It also means that _build can count on at least one of the rights.
        return;
    }
    auto *refreshButton = new QToolButton;
    refreshButton->setObjectName(QStringLiteral("refreshBalances"));
    refreshButton->setText(LedgerTexts::ledgerRefresh());
    refreshButton->setToolTip(LedgerTexts::ledgerRefresh());
    connect(refreshButton, &QToolButton::clicked, this, [this] { refresh(); });
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(refreshButton);
    top()->addLayout(bar);
    setLoader([this] { _load(); });
    refresh();
}

// Both ends are stored before refresh(), because _load reads them from the members when it starts
// the request.
void BalancesPage::setPeriod(QDate from, QDate to) {
    _from = from;
    _to = to;
    refresh();
}

void BalancesPage::_load() {
    // The coroutine gets its own copies of the API pointers, flags and dates, so a period changed
    // while it waits does not alter the request under way.
    run<BalancesLoad>(loadBalances(_treasury, _reports, _canCash, _canTrial, _from, _to), [this](BalancesLoad loaded) {
        // Both parts are replaced before _build reads them; one that was not asked for becomes
        // empty.
        _cash = std::move(loaded.cash);
        _trial = std::move(loaded.trial);
        _build();
        return true;
    });
}

void BalancesPage::_build() {
    QWidget *shown = nullptr;
    // Cleared first, so that it stays null when only one view is built and does not keep pointing
    // at the tabs of an earlier build.
    _tabs = nullptr;
    if (_canCash && _canTrial) {
        _tabs = new QTabWidget;
        _tabs->setObjectName(QStringLiteral("balancesTabs"));
        const AppPalette &palette = AppColors::paletteOf(this);
        _tabs->addTab(_cashView(), kitIcon(KitIcon::wallet, palette.accent), LedgerTexts::cashPosition());
        _tabs->addTab(_trialView(), kitIcon(KitIcon::calendar, palette.accent), LedgerTexts::trialBalance());
        shown = _tabs;
    } else {
        // One of the two flags is true here, so a false _canCash leaves only the trial balance.
        shown = _canCash ? _cashView() : _trialView();
    }
    setContent(new DeskCommandScope(DeskCommand::refresh, [this] { refresh(); }, shown));
}

QWidget *BalancesPage::_cashView() {
    // Guards every use of _cash below, which reads the optional without a further test.
    if (!_cash) return new EmptyView(LedgerTexts::ledgerNoData(), QIcon());
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("cashPositionView"));
    auto *column = new QVBoxLayout(inner);
    column->setSpacing(AppSpace::s);
    auto *total = new AmountRow(LedgerTexts::cashAndBanks(), _cash->totalBase, palette.accent);
    // The three rows are all of the same class; their object names tell them apart.
    total->setObjectName(QStringLiteral("totalBase"));
    auto *inHand = new AmountRow(LedgerTexts::ledgerChequesInHand(), _cash->chequesInHandBase, palette.success);
    inHand->setObjectName(QStringLiteral("chequesInHand"));
    auto *issued = new AmountRow(LedgerTexts::chequesIssuedOpen(), _cash->chequesIssuedOpenBase, palette.error);
    issued->setObjectName(QStringLiteral("chequesIssued"));
    column->addWidget(new SectionCard(LedgerTexts::totals(), nullptr, amountColumn({total, inHand, issued})));
    // There is no early return: the totals stay above the empty text, and the loop below runs zero
    // times.
    if (_cash->accounts.empty()) {
        column->addWidget(new EmptyView(LedgerTexts::noCashAccounts(), kitIcon(KitIcon::wallet, palette.textMuted, 48)));
    }
    for (const rest::CashPositionRow &account : _cash->accounts) {
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("cashPositionRow"));
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(AppSpace::m, AppSpace::sm, AppSpace::m, AppSpace::sm);
        auto *avatar = new QLabel;
        // A fixed square, larger than the 22 pixel icon, starts the names at the same place in
        // every card, whichever icon is drawn.
        avatar->setFixedSize(40, 40);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setObjectName(QStringLiteral("cashAvatar"));
        // Only the exact type "bank" gets the drive icon; every other value falls to the wallet.
        const QIcon icon = account.type == "bank" ? style()->standardIcon(QStyle::SP_DriveHDIcon)
                                                  : kitIcon(KitIcon::wallet, palette.accent, 22);
        avatar->setPixmap(icon.pixmap(22, 22));
        row->addWidget(avatar);
        auto *texts = new QVBoxLayout;
        QLabel *name = balancesLine(QString::fromStdString(account.name), "cashName");
        // The widget's font can't be changed in place, so a copy is altered and set back, which
        // keeps its family and size.
        QFont semi = name->font();
        semi.setWeight(QFont::DemiBold);
        name->setFont(semi);
        texts->addWidget(name);
        // The code is optional, unlike the type and the currency, so it is read with an empty text
        // as fallback.
        QLabel *sub = balancesLine(QString::fromStdString(account.code.value_or(std::string())) + QStringLiteral(" · ") +
                                       cashAccountTypeLabel(QString::fromStdString(account.type)) + QStringLiteral(" · ") +
                                       QString::fromStdString(account.currency),
                                   "cashSubtitle");
        AppStyle::setTone(sub, TextTone::secondary);
        texts->addWidget(sub);
        row->addLayout(texts, 1);
        auto *amounts = new QVBoxLayout;
        QLabel *balance = balancesLine(cashBalanceText(account.balance, account.currency), "cashBalance");
        QFont bold = balance->font();
        bold.setBold(true);
        balance->setFont(bold);
        // Trailing follows the layout direction, so the amounts keep to the card's outer edge in
        // right-to-left layouts too.
        amounts->addWidget(balance, 0, Qt::AlignTrailing);
        // An ILS account needs one line. Another currency gets its own balance first and the base
        // value below: a balance of 100 with a balanceBase of 370 shows 100 with that currency's
        // symbol, then ≈ and 370 in the base currency.
        if (account.currency != "ILS") {
            QLabel *base = balancesLine(QStringLiteral("≈ ") + QString::fromStdString(MoneyFormat::format(account.balanceBase)),
                                        "cashBalanceBase");
            AppStyle::setTone(base, TextTone::secondary);
            amounts->addWidget(base, 0, Qt::AlignTrailing);
        }
        row->addLayout(amounts);
        column->addWidget(card);
    }
    column->addStretch(1);
    return balancesScroll(inner);
}

// The date fields are part of the view and made anew with it, so they start from the _from and _to
// that the page holds at that moment.
QWidget *BalancesPage::_trialView() {
    if (!_trial) return new EmptyView(LedgerTexts::ledgerNoData(), QIcon());
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("trialBalanceView"));
    auto *column = new QVBoxLayout(inner);
    column->setSpacing(AppSpace::s);

    auto *period = new QWidget;
    auto *dates = new QHBoxLayout(period);
    dates->setContentsMargins(0, 0, 0, 0);
    DateFieldSetup fromSetup;
    fromSetup.label = LedgerTexts::from();
    // The field works with a date and time, so midnight is added here and date() drops it again in
    // the callback.
    fromSetup.value = QDateTime(_from, QTime(0, 0));
    fromSetup.onChanged = [this](std::optional<QDateTime> day) {
        // An empty value changes nothing and starts no load. Otherwise only this end moves: with 1
        // May to 17 May shown, picking 5 May asks for 5 May to 17 May.
        if (day) setPeriod(day->date(), _to);
    };
    auto *fromField = new DateField(fromSetup);
    fromField->setObjectName(QStringLiteral("trialFrom"));
    DateFieldSetup toSetup;
    toSetup.label = LedgerTexts::to();
    toSetup.value = QDateTime(_to, QTime(0, 0));
    toSetup.onChanged = [this](std::optional<QDateTime> day) {
        // The start is read from the member when the day is picked, not when the field was built.
        if (day) setPeriod(_from, day->date());
    };
    auto *toField = new DateField(toSetup);
    toField->setObjectName(QStringLiteral("trialTo"));
    dates->addWidget(fromField, 1);
    dates->addWidget(toField, 1);
    column->addWidget(new SectionCard(LedgerTexts::period(), nullptr, period));

    // The chip says what the server said; a reply that does not say shows none.
    StatusChip *chip = nullptr;
    // This tests whether the flag is present, not whether it is true. The value is read by the
    // dereferences that follow, so an answer of false still gets a chip, in the error colour.
    if (_trial->balanced) {
        chip = new StatusChip(*_trial->balanced ? LedgerTexts::ledgerBalanced() : LedgerTexts::unbalanced(),
                              *_trial->balanced ? AppColor::success : AppColor::error);
        chip->setObjectName(QStringLiteral("balancedChip"));
    }
    // Names each row as it is made, which lets the four totals be written inside the list below.
    auto amount = [](const QString &label, double value, std::optional<QColor> colour, const char *name) {
        auto *row = new AmountRow(label, value, colour);
        row->setObjectName(QString::fromLatin1(name));
        return row;
    };
    column->addWidget(new SectionCard(
        LedgerTexts::trialTotals(), chip,
        amountColumn({amount(LedgerTexts::debitMoves(), _trial->total("debit"), palette.error, "totalDebit"),
                      amount(LedgerTexts::creditMoves(), _trial->total("credit"), palette.success, "totalCredit"),
                      amount(LedgerTexts::debitBalances(), _trial->total("closing_debit"), palette.text, "closingDebit"),
                      amount(LedgerTexts::creditBalances(), _trial->total("closing_credit"), palette.text, "closingCredit")})));
    if (_trial->rows.empty()) {
        column->addWidget(new EmptyView(LedgerTexts::noTrialRows(), kitIcon(KitIcon::calendar, palette.textMuted, 48)));
    }
    for (const Json &trialRow : _trial->rows) {
        // The rows are raw Json, so each field is looked up by name and converted where it is
        // used.
        const std::int64_t accountId = asInt(jsonField(trialRow, "account_id"));
        std::function<void()> tap;
        // An id of 0 or less, or a page without _push, leaves the callback empty. The id is
        // copied, as the row it came from may be replaced by a later load.
        if (accountId > 0 && _push) tap = [this, accountId] { _push(Routes::statementFor(accountId)); };
        auto *card = new TapFrame(std::move(tap));
        card->setObjectName(QStringLiteral("trialRow"));
        // The cast stores the id as a long long, whereas std::int64_t may be a plain long on some
        // platforms.
        card->setProperty("accountId", qint64(accountId));
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(AppSpace::m, AppSpace::sm, AppSpace::m, AppSpace::sm);
        auto *texts = new QVBoxLayout;
        QLabel *name = balancesLine(QString::fromStdString(asString(jsonField(trialRow, "name"))), "trialName");
        QFont semi = name->font();
        semi.setWeight(QFont::DemiBold);
        name->setFont(semi);
        texts->addWidget(name);
        const std::string type = asString(jsonField(trialRow, "type"));
        // Two lines in one label: code and type, then the period's debit and credit. An empty type
        // is written as a dash and not passed to accountTypeLabel.
        QLabel *sub = balancesLine(QString::fromStdString(asString(jsonField(trialRow, "code"))) + QStringLiteral(" · ") +
                                       (type.empty() ? QStringLiteral("—") : accountTypeLabel(QString::fromStdString(type))) +
                                       QLatin1Char('\n') + LedgerTexts::debitWord() +
                                       QString::fromStdString(MoneyFormat::amount(asDouble(jsonField(trialRow, "debit")))) +
                                       LedgerTexts::creditWord() +
                                       QString::fromStdString(MoneyFormat::amount(asDouble(jsonField(trialRow, "credit")))),
                                   "trialSubtitle");
        AppStyle::setTone(sub, TextTone::secondary);
        texts->addWidget(sub);
        row->addLayout(texts, 1);
        const double closing = asDouble(jsonField(trialRow, "closing"));
        // The side is told by the word and not by a sign: 250 reads as 250 with the debit word,
        // -250 as 250 with the credit word. Zero takes the debit word.
        QLabel *end = balancesLine(QString::fromStdString(MoneyFormat::amount(std::fabs(closing))) + QLatin1Char(' ') +
                                       (closing >= 0 ? LedgerTexts::ledgerDebit() : LedgerTexts::ledgerCredit()),
                                   "trialClosing");
        QFont bold = end->font();
        bold.setBold(true);
        end->setFont(bold);
        // Zero is tested first and keeps the plain text colour. After that 250 gets the error
        // colour and -250 the success colour, matching the debit and credit totals above.
        const QColor colour = MoneyFormat::isZero(closing) ? palette.text : closing > 0 ? palette.error : palette.success;
        AppStyle::setTextColour(end, colour, AppColors::paletteOf(end));
        end->setProperty("colour", colour);
        row->addWidget(end);
        column->addWidget(card);
    }
    // Keeps a short list at the top; without it the spare height would be shared out among the
    // cards.
    column->addStretch(1);
    return balancesScroll(inner);
}

}  // namespace kelu::features::accounting
