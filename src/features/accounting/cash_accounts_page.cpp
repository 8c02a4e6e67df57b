/*
 * Builds the declaration that drives the base list page (texts, rights, loader, row roles,
 * delegate and create action), then adds the two things it does not carry: the inactive toggle
 * beside the title and the click on a row. The toggle reaches the loader as a choice of the list's
 * query, so switching it leads to a fresh fetch. The model keeps each row as a std::any holding a
 * CashAccount, which the click and accounts() cast back. Creating and editing share openSheet,
 * which keeps one sheet open at a time and reloads the list after a save.
 */
#include "features/accounting/cash_accounts_page.h"

#include "features/accounting/ledger_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/utils/q_text.h"
#include "data/api/treasury/treasury_api.h"
#include "features/accounting/cash_account_icons.h"
#include "features/accounting/cash_account_labels.h"
#include "features/accounting/cash_account_row_delegate.h"
#include "features/accounting/cash_account_sheet.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"

#include <QHBoxLayout>
#include <QDialog>
#include <QListView>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu::features::accounting {

namespace {

const char *const kCashViewRight = "treasury.cash_accounts.view";
const char *const kCashCreateRight = "treasury.cash_accounts.create";
const char *const kCashUpdateRight = "treasury.cash_accounts.update";
// Key of the query choice that setShowsInactive writes and the loader reads, so both must use this
// one constant.
const char *const kWithInactive = "with_inactive";

// The server's list, less the accounts outside the scope (none: every account passes).
QCoro::Task<PagedListModel::Page> cashAccountsInScope(std::shared_ptr<TreasuryApi> treasury, std::optional<UserScopes> scopes,
                                                      bool withInactive) {
    const std::optional<QString> anyType;
    const std::optional<QString> anyCurrency;
    std::vector<rest::CashAccount> listed = co_await treasury->cashAccounts(anyType, anyCurrency, withInactive);
    PagedListModel::Page page;
    // The loop variable is a non-const reference so that a passing account can be moved into the
    // page; its id is read for the scope check before that move.
    for (rest::CashAccount &account : listed) {
        if (!scopes || scopes->allowsCashAccount(account.id)) page.rows.emplace_back(std::move(account));
    }
    co_return page;
}

// Answers one role of one row; a role not named here gets an invalid QVariant.
QVariant cashAccountRow(const rest::CashAccount &account, int role, bool editable) {
    switch (role) {
    case Qt::DisplayRole:
    case ListRole::title: return qText(account.name);
    case ListRole::subtitle: return cashAccountSubtitle(account);
    case CashRole::bank: return account.isBank();
    case CashRole::inactive: return !account.isActive;
    case CashRole::editable: return editable;
    default: return {};
    }
}

ListPageDecl cashAccountsDecl(std::shared_ptr<TreasuryApi> treasury, const std::optional<AppSession> &session) {
    ListPageDecl decl;
    decl.page.title = LedgerTexts::cashTitle();
    decl.page.objectName = QStringLiteral("cashboxesScreen");
    decl.page.viewPermission = kCashViewRight;
    decl.page.lockText = LedgerTexts::cashLocked();
    decl.page.loadFailedText = LedgerTexts::ledgerLoadFailed();
    decl.page.emptyText = LedgerTexts::noCash();
    decl.page.emptyIcon = cashIcon(CashIcon::cash, AppColors::paletteOf(nullptr).textMuted, 48);
    // Stays empty without a session, and then no account is filtered out. The loader captures a
    // copy, so the scope is fixed when the page is built.
    std::optional<UserScopes> scopes;
    if (session) scopes = session->scopes;
    // The page number is dropped because the treasury call takes none. Only the text "1" asks for
    // inactive accounts; a cleared choice means active ones alone.
    decl.load = [treasury, scopes](int, ListQuery query) {
        return cashAccountsInScope(treasury, scopes, query.choices[kWithInactive] == QStringLiteral("1"));
    };
    const bool editable = session && session->can(kCashUpdateRight);
    decl.rows = ListRows::roles<rest::CashAccount>(
        [editable](const rest::CashAccount &account, int role) { return cashAccountRow(account, role, editable); });
    decl.delegate = [](QObject *parent) -> QAbstractItemDelegate * { return new CashAccountRowDelegate(parent); };
    ListCreate create;
    create.label = LedgerTexts::newCash();
    create.permission = kCashCreateRight;
    // The declaration is made before the page exists, so the action receives the page when it runs
    // and casts it to reach openSheet.
    create.run = [](ListPage &page) {
        if (auto *cash = qobject_cast<CashAccountsPage *>(&page)) cash->openSheet(std::nullopt);
    };
    decl.create = std::move(create);
    return decl;
}

}  // namespace

// The base is initialised before _treasury, so the declaration takes a copy of the pointer and the
// move into the member comes last.
CashAccountsPage::CashAccountsPage(std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session, QWidget *parent)
    : ListPage(cashAccountsDecl(treasury, session), session, {}, parent), _treasury(std::move(treasury)) {
    // A locked page gets neither toggle nor row click; _toggle stays null, which setShowsInactive
    // checks.
    if (locked()) return;
    // The show-inactive action stands at the end of the title's line.
    _toggle = new QToolButton;
    _toggle->setObjectName(QStringLiteral("inactiveToggle"));
    _toggle->setAutoRaise(true);
    _toggle->setIconSize(QSize(22, 22));
    connect(_toggle, &QToolButton::clicked, this, [this] { setShowsInactive(!_showInactive); });
    if (auto *column = qobject_cast<QVBoxLayout *>(layout())) {
        // The title's place is read before the label is taken out, since indexOf gives -1
        // afterwards. The new line goes in at that same index, or at the top if the label was not
        // in the column.
        const int at = column->indexOf(titleLabel());
        column->removeWidget(titleLabel());
        auto *head = new QHBoxLayout;
        head->addWidget(titleLabel(), 1);
        head->addWidget(_toggle);
        column->insertLayout(std::max(at, 0), head);
    }
    _showToggle();

    connect(list()->list(), &QListView::clicked, this, [this](const QModelIndex &index) {
        // The footer row carries no account, and the bounds check keeps rowAt within the data rows
        // before the cast.
        if (!can(kCashUpdateRight) || index.data(PagedListModel::FooterRole).toBool()) return;
        const PagedListModel *model = list()->model();
        if (index.row() < 0 || index.row() >= model->dataRows()) return;
        openSheet(std::any_cast<const rest::CashAccount &>(model->rowAt(index.row())));
    });
}

void CashAccountsPage::setShowsInactive(bool shown) {
    // Setting the value already shown returns early, so it causes no second load.
    if (!_toggle || shown == _showInactive) return;
    _showInactive = shown;
    _showToggle();
    setChoice(kWithInactive, shown ? QStringLiteral("1") : QString());
}

void CashAccountsPage::_showToggle() {
    const AppPalette &palette = AppColors::paletteOf(this);
    // Icon and tooltip name what the next click does, not the present state. The button has no
    // text, so the tooltip also serves as its accessible name.
    _toggle->setIcon(cashIcon(_showInactive ? CashIcon::eyeCrossed : CashIcon::eye, palette.textSecondary, 22));
    _toggle->setToolTip(_showInactive ? LedgerTexts::hideInactive() : LedgerTexts::showInactive());
    _toggle->setAccessibleName(_toggle->toolTip());
}

std::vector<rest::CashAccount> CashAccountsPage::accounts() const {
    std::vector<rest::CashAccount> out;
    if (!list()) return out;
    const PagedListModel *model = list()->model();
    // Counts by dataRows, which leaves the footer out; the accounts are copied, so the result
    // outlives a reload.
    for (int row = 0; row < model->dataRows(); ++row) out.push_back(std::any_cast<const rest::CashAccount &>(model->rowAt(row)));
    return out;
}

CashAccountSheet *CashAccountsPage::openSheet(std::optional<rest::CashAccount> account) {
    // While a sheet is open, a further call returns that sheet and ignores the account passed in.
    if (_sheet) return _sheet;
    QPointer<CashAccountsPage> self = this;
    _sheet = openCashAccountSheet(this, _treasury, std::move(account), [self] {
        if (self) self->refresh();
    });
    // The sheet deletes itself once closed, so the pointer is cleared here; otherwise the next
    // call would return a dangling one.
    connect(_sheet, &QDialog::finished, this, [this] { _sheet = nullptr; });
    return _sheet;
}

}  // namespace kelu::features::accounting
