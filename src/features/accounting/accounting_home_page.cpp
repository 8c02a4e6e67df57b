/*
 * Builds the dashboard from the session's rights and one load of treasury figures. The constructor
 * sets _load as the page's loader and starts it with refresh(). _load either builds at once, when
 * the reports' right is missing, or runs loadHome, keeps the reply in _cash and _due and then
 * builds. _build reads those two members, asks the rights, collects three lists of HomeEntry and
 * turns them into cards and rows that replace the page's content. A tap hands the entry's path to
 * _push, so navigation stays with whoever supplied that callback.
 */
#include "features/accounting/accounting_home_page.h"

#include "base/money/money_format.h"
#include "core/theme/app_tokens.h"
#include "features/accounting/ledger_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "data/api/treasury/treasury_api.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/kit_icons.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/tap_frame.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu::features::accounting {

namespace {

// Gates both the request in _load and the figures in _build; the cheques due menu row and the
// balances action ask for it too.
const char *const kReportsRight = "treasury.reports.view";

// Both replies travel as one value, so the page gets the pair or a failure, never a cash position
// without its cheque list.
struct HomeLoad {
    rest::CashPosition cash;
    std::vector<rest::ChequeDue> due;
};

// The refresh button is disabled while the load runs, and enabled again once it ended, well or
// not.
QCoro::Task<HomeLoad> loadHome(std::shared_ptr<TreasuryApi> treasury, QPointer<QToolButton> button) {
    HomeLoad out;
    // The exception is kept instead of leaving from the handler, so that the one line enabling the
    // button serves both endings.
    std::exception_ptr failure;
    try {
        out.cash = co_await treasury->cashPosition();
        // Sent only once the first request has answered; if that one throws, this is skipped and
        // the half-filled result is dropped.
        out.due = co_await treasury->chequesDue(7);
    } catch (...) {
        failure = std::current_exception();
    }
    // The guarded pointer turns null if the button is destroyed while a request is under way, so a
    // page closed during the load is not touched here.
    if (button) button->setEnabled(true);
    // The awaiting side gets the original exception, not an empty HomeLoad that would read as zero
    // balances.
    if (failure) std::rethrow_exception(failure);
    co_return out;
}

// One figure, action or menu entry: what it shows, its colour and the path it opens.
struct HomeEntry {
    QString label;
    QString value;
    // Empty means no second line; _build then adds no label for it.
    QString second;
    QColor colour;
    std::string path;
    // Entries built without an icon get the wallet, as the first three figures do; menu rows draw
    // no icon.
    KitIcon icon = KitIcon::wallet;
};

// Plain text shows markup characters as written. The ignored width hint with a minimum of 20
// pixels lets a column become narrower than its text; with the default policy one long label would
// set the least width of the whole grid.
QLabel *homeText(const QString &text, const char *name) {
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(20);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace

// The page declaration is made by a lambda because Page needs it before this constructor's body
// runs. refresh() comes last: the loader it starts works on _refresh, so the button and the loader
// must both be in place by then.
AccountingHomePage::AccountingHomePage(std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session,
                                       std::function<void(const std::string &)> push, QWidget *parent)
    : Page([] {
          PageDecl decl;
          decl.title = LedgerTexts::homeTitle();
          decl.objectName = QStringLiteral("accountingHome");
          return decl;
      }(), std::move(session), parent),
      _treasury(std::move(treasury)),
      _push(std::move(push)) {
    _refresh = new QToolButton;
    _refresh->setObjectName(QStringLiteral("refreshHome"));
    _refresh->setText(LedgerTexts::ledgerRefresh());
    _refresh->setToolTip(LedgerTexts::ledgerRefresh());
    connect(_refresh, &QToolButton::clicked, this, [this] { refresh(); });
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(_refresh);
    top()->addLayout(bar);
    setLoader([this] { _load(); });
    refresh();
}

// Without the reports' right nothing is requested, and _build runs straight away with the actions
// and menu rows that depend on rights alone.
void AccountingHomePage::_load() {
    if (!can(kReportsRight)) {
        _build();
        return;
    }
    // Turned off here and on again at the end of loadHome. A path that does not run loadHome must
    // not disable the button, as nothing else enables it.
    _refresh->setEnabled(false);
    run<HomeLoad>(loadHome(_treasury, _refresh), [this](HomeLoad loaded) {
        // Both members are replaced before the rebuild, so the figures never mix two loads.
        _cash = std::move(loaded.cash);
        _due = std::move(loaded.due);
        _build();
        return true;
    });
}

void AccountingHomePage::_build() {
    const AppPalette &palette = AppColors::paletteOf(this);
    std::vector<HomeEntry> figures;
    // _cash is empty until a load has succeeded. The right is asked again, so figures kept from an
    // earlier load do not show once it is gone.
    if (_cash && can(kReportsRight)) {
        int overdue = 0;
        // Each comparison adds 1 or 0: overdueDays of 3, 0 and 0 give overdue = 1. The last tile
        // then shows 3 with a second line for the 1 overdue, in the error colour; with none
        // overdue it has no second line and the warning colour.
        for (const rest::ChequeDue &cheque : _due) overdue += cheque.overdueDays > 0;
        figures = {
            {LedgerTexts::cashAndBanks(), QString::fromStdString(MoneyFormat::format(_cash->totalBase)),
             QString::number(_cash->accounts.size()) + LedgerTexts::boxes(), palette.accent, "/erp/accounting/balances"},
            {LedgerTexts::ledgerChequesInHand(), QString::fromStdString(MoneyFormat::format(_cash->chequesInHandBase)), {},
             palette.success, "/erp/treasury/cheques-due"},
            {LedgerTexts::chequesIssuedOpenHome(), QString::fromStdString(MoneyFormat::format(_cash->chequesIssuedOpenBase)),
             {}, palette.error, "/erp/treasury/cheques-due"},
            {LedgerTexts::dueThisWeek(), QString::number(_due.size()),
             overdue > 0 ? QString::number(overdue) + LedgerTexts::overdue() : QString(),
             overdue > 0 ? palette.error : palette.warning, "/erp/treasury/cheques-due", KitIcon::calendar},
        };
    }
    std::vector<HomeEntry> actions;
    // The order of the calls is the order on the page. An action without its right is not added,
    // so the grid closes up and leaves no gap.
    auto action = [&](bool shown, QString label, QColor colour, std::string path, KitIcon icon) {
        if (shown) actions.push_back({std::move(label), {}, {}, colour, std::move(path), icon});
    };
    const bool voucherCreate = can("treasury.vouchers.create");
    action(voucherCreate, LedgerTexts::receiptVoucher(), palette.success, "/erp/accounting/receipts/new", KitIcon::wallet);
    action(voucherCreate, LedgerTexts::paymentVoucher(), palette.error, "/erp/accounting/payments/new", KitIcon::wallet);
    // Needs the posting right on top of the creating one, unlike the two voucher actions before
    // it.
    action(voucherCreate && can("treasury.vouchers.post"), LedgerTexts::ledgerFieldReceipt(), palette.accent,
           "/erp/treasury/field-receipt", KitIcon::person);
    action(can("treasury.transfers.create"), LedgerTexts::transfer(), palette.info, "/erp/accounting/transfers/new", KitIcon::truck);
    action(can("accounting.ledger_statements.view"), LedgerTexts::statementAction(), palette.warning, "/erp/accounting/statement",
           KitIcon::search);
    // Either right is enough, because the balances page shows the cash position for the first and
    // the trial balance for the second.
    action(can(kReportsRight) || can("reports.financial.view"), LedgerTexts::balancesAction(), palette.warning,
           "/erp/accounting/balances", KitIcon::calendar);
    std::vector<HomeEntry> menu;
    // Takes the right's name, since every row hangs on a single right. Receipts and payments name
    // the same one and so appear or vanish together.
    auto entry = [&](const char *right, QString label, std::string path) {
        if (can(right)) menu.push_back({std::move(label), {}, {}, palette.textSecondary, std::move(path)});
    };
    entry("treasury.cash_accounts.view", LedgerTexts::menuCash(), "/erp/accounting/cashboxes");
    entry("treasury.vouchers.view", LedgerTexts::menuReceipts(), "/erp/accounting/receipts");
    entry("treasury.vouchers.view", LedgerTexts::menuPayments(), "/erp/accounting/payments");
    entry("treasury.transfers.view", LedgerTexts::menuTransfers(), "/erp/accounting/transfers");
    entry(kReportsRight, LedgerTexts::menuChequesDue(), "/erp/treasury/cheques-due");
    entry("accounting.chart.view", LedgerTexts::menuChart(), "/erp/accounting/accounts");
    entry("accounting.opening.post", LedgerTexts::menuOpening(), "/erp/accounting/opening-balances");

    QWidget *shown = nullptr;
    if (figures.empty() && actions.empty() && menu.empty()) {
        auto *lock = new EmptyView(LedgerTexts::homeLocked(), style()->standardIcon(QStyle::SP_MessageBoxWarning));
        lock->setObjectName(QStringLiteral("homeLocked"));
        shown = lock;
    } else {
        auto *inner = new QWidget;
        auto *column = new QVBoxLayout(inner);
        column->setSpacing(AppSpace::m);
        // Shared by figures and actions. The path is copied into the callback because the entries
        // are locals of _build, gone long before a tap. Without _push the card gets an empty
        // callback.
        auto tile = [this](const HomeEntry &item, const char *name) {
            std::function<void()> open;
            if (_push) open = [this, path = item.path] { _push(path); };
            auto *card = new TapFrame(std::move(open));
            card->setObjectName(QString::fromLatin1(name));
            card->setProperty("path", QString::fromStdString(item.path));
            // A figure's card is the surface with a border of its colour; an action's is tinted. The
            // colours are the palette's roles of meaning, each a tone the sheet's rules are keyed on.
            card->setProperty("cardTone", AppStyle::toneName(AppStyle::toneIn(item.colour, AppColors::paletteOf(this)).value_or(TextTone::accent)));
            return card;
        };
        if (!figures.empty()) {
            auto *grid = new QGridLayout;
            grid->setSpacing(AppSpace::sm);
            int at = 0;
            for (const HomeEntry &figure : figures) {
                TapFrame *card = tile(figure, "homeFigure");
                auto *row = new QHBoxLayout(card);
                row->setContentsMargins(AppSpace::m, AppSpace::sm, AppSpace::m, AppSpace::sm);
                auto *icon = new QLabel;
                icon->setPixmap(kitIcon(figure.icon, figure.colour, 24).pixmap(24, 24));
                row->addWidget(icon);
                auto *texts = new QVBoxLayout;
                texts->addWidget(homeText(figure.label, "figureLabel"));
                QLabel *value = homeText(figure.value, "figureValue");
                QFont bold = value->font();
                bold.setBold(true);
                value->setFont(bold);
                texts->addWidget(value);
                if (!figure.second.isEmpty()) {
                    QLabel *second = homeText(figure.second, "figureSecond");
                    AppStyle::setTextColour(second, figure.colour, AppColors::paletteOf(second));
                    texts->addWidget(second);
                }
                card->setProperty("colour", figure.colour);
                // The stretch gives the texts the width the icon leaves; their labels ignore their
                // own width hint and do not ask for it themselves.
                row->addLayout(texts, 1);
                // Two to a row: the third figure, at = 2, goes to row 1, column 0.
                grid->addWidget(card, at / 2, at % 2);
                ++at;
            }
            column->addLayout(grid);
        }
        if (!actions.empty()) {
            // SectionCard takes a widget, not a layout, so the grid sits in a bare box with its
            // margins set to zero.
            auto *box = new QWidget;
            auto *grid = new QGridLayout(box);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setSpacing(AppSpace::s);
            int at = 0;
            for (const HomeEntry &item : actions) {
                TapFrame *card = tile(item, "homeAction");
                auto *stack = new QVBoxLayout(card);
                stack->setContentsMargins(AppSpace::s, AppSpace::sm, AppSpace::s, AppSpace::sm);
                auto *icon = new QLabel;
                icon->setAlignment(Qt::AlignCenter);
                icon->setPixmap(kitIcon(item.icon, item.colour, 24).pixmap(24, 24));
                stack->addWidget(icon);
                QLabel *label = homeText(item.label, "actionLabel");
                label->setAlignment(Qt::AlignCenter);
                AppStyle::setTextColour(label, item.colour, AppColors::paletteOf(label));
                stack->addWidget(label);
                // Three to a row: the fifth action, at = 4, goes to row 1, column 1.
                grid->addWidget(card, at / 3, at % 3);
                ++at;
            }
            column->addWidget(new SectionCard(LedgerTexts::quickActions(), nullptr, box));
        }
        if (!menu.empty()) {
            auto *box = new QWidget;
            auto *list = new QVBoxLayout(box);
            list->setContentsMargins(0, 0, 0, 0);
            list->setSpacing(AppSpace::hair);
            for (const HomeEntry &item : menu) {
                std::function<void()> open;
                if (_push) open = [this, path = item.path] { _push(path); };
                auto *row = new TapFrame(std::move(open));
                row->setObjectName(QStringLiteral("homeMenuEntry"));
                row->setProperty("path", QString::fromStdString(item.path));
                auto *line = new QHBoxLayout(row);
                line->setContentsMargins(AppSpace::s, AppSpace::s, AppSpace::s, AppSpace::s);
                line->addWidget(homeText(item.label, "menuLabel"), 1);
                // The chevron points left in a right-to-left layout and right otherwise. It is
                // chosen while the row is built, so a changed direction shows only after the next
                // build.
                line->addWidget(homeText(layoutDirection() == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›"), "menuChevron"));
                list->addWidget(row);
            }
            column->addWidget(new SectionCard(LedgerTexts::menus(), nullptr, box));
        }
        // Takes up the spare height, which would otherwise be spread between the cards of a short
        // page.
        column->addStretch(1);
        auto *scroll = new QScrollArea;
        // Lets the inner widget follow the width of the page; without it the grids would stay at
        // their own size.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(inner);
        shown = scroll;
    }
    // Whatever was built is wrapped, the lock text included, so the refresh command is offered in
    // that state too.
    setContent(new DeskCommandScope(DeskCommand::refresh, [this] { refresh(); }, shown));
}

}  // namespace kelu::features::accounting
