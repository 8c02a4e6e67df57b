/*
 * Lists the fund transfers page by page and turns each one into the texts, status and amount that
 * its row shows. The public constructor builds the whole list declaration and hands it to the
 * private one, which passes it to ListPage and then starts fetching the account names. The row
 * function and the page share one name map through a shared_ptr: rows read it whenever they are
 * asked for a role, and the fetch fills it later, so the list need not wait for the names.
 */
#include "features/treasury/transfers_page.h"

#include "core/l10n/accounting_texts.h"
#include "features/treasury/treasury_texts.h"
#include "core/utils/fmt.h"
#include "core/utils/q_text.h"
#include "data/api/treasury/treasury_api.h"
#include "features/treasury/acc_doc_row_delegate.h"
#include "features/treasury/treasury_rights.h"
#include "presentation/kit/paged_list_view.h"

#include <QListView>

namespace kelu::features::treasury {

namespace {


// Answers one role of one row, and an empty QVariant for a role not listed. With only account 3
// known, as "Main", a transfer from 3 to 7 reads "Main ← #7" on its first line.
QVariant transferRow(const rest::FundTransfer &row, const std::map<std::int64_t, QString> &names, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case AccDocRole::number: return qText(row.number);
    case AccDocRole::status: return qText(row.status);
    case AccDocRole::firstLine:
        return cashAccountName(names, row.fromCashAccountId) + QStringLiteral(" ← ") + cashAccountName(names, row.toCashAccountId);
    case AccDocRole::secondLine: return Fmt::date(row.documentDate);
    case AccDocRole::amount: return row.amount;
    default: return {};
    }
}

// The names of every cash account, the inactive ones included; a failure leaves them unknown.
QCoro::Task<std::map<std::int64_t, QString>> loadAccountNames(std::shared_ptr<TreasuryApi> treasury) {
    const std::optional<QString> anyType;
    const std::optional<QString> anyCurrency;
    std::vector<rest::CashAccount> accounts = co_await treasury->cashAccounts(anyType, anyCurrency, true);
    std::map<std::int64_t, QString> names;
    for (const rest::CashAccount &account : accounts) names[account.id] = qText(account.name);
    co_return names;
}

}  // namespace

QString cashAccountName(const std::map<std::int64_t, QString> &names, std::optional<std::int64_t> id) {
    if (!id) return AccountingTexts::accountingNone();
    const auto found = names.find(*id);
    return found != names.end() ? found->second : QStringLiteral("#") + QString::number(*id);
}

// Carries the pieces from the public constructor to the private one, because ListPage must be
// given its declaration before the page's own members exist.
struct TransfersPage::Setup {
    ListPageDecl decl;
    std::function<void(const std::string &)> go;
    std::shared_ptr<std::map<std::int64_t, QString>> names;
    std::shared_ptr<TreasuryApi> treasury;
};

TransfersPage::TransfersPage(std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session,
                             std::function<void(const std::string &)> push, QWidget *parent)
    : TransfersPage(
          [&] {
              Setup setup;
              setup.treasury = treasury;
              // Made before the row function below, which captures this pointer; the page's own
              // _names is set only after ListPage is constructed.
              setup.names = std::make_shared<std::map<std::int64_t, QString>>();
              setup.go = std::move(push);
              ListPageDecl &decl = setup.decl;
              decl.page.title = TreasuryTexts::trfListTitle();
              decl.page.objectName = QStringLiteral("transfersScreen");
              decl.page.viewPermission = kTransfersView;
              decl.page.lockText = TreasuryTexts::trfLocked();
              decl.page.emptyText = TreasuryTexts::trfNone();
              decl.pageSize = TreasuryApi::kFundTransfersPerPage;
              decl.load = ListRows::pages<rest::FundTransfer>(
                  [treasury](int page, ListQuery) { return treasury->fundTransfers(page); });
              std::shared_ptr<std::map<std::int64_t, QString>> names = setup.names;
              decl.rows = ListRows::roles<rest::FundTransfer>(
                  [names](const rest::FundTransfer &row, int role) { return transferRow(row, *names, role); });
              decl.delegate = [](QObject *owner) -> QAbstractItemDelegate * { return new AccDocRowDelegate(owner); };
              decl.open = ListRows::opens<rest::FundTransfer>(
                  [](const rest::FundTransfer &row) { return "/erp/accounting/transfers/" + std::to_string(row.id); });
              decl.rowReload = ListReload::always;
              decl.create = ListCreate{TreasuryTexts::trfNew(), kTransfersCreate,
                                       [](ListPage &page) { page.openOver("/erp/accounting/transfers/new"); }};
              return setup;
          }(),
          std::move(session)) {
    // The private constructor takes no parent, so it is set here, once the page is built.
    setParent(parent);
}

TransfersPage::TransfersPage(Setup setup, std::optional<AppSession> session)
    : ListPage(std::move(setup.decl), std::move(session), setup.go), _names(setup.names) {
    // A locked page requests no names; its map stays empty but is not null, so accountNames() can
    // still be called.
    if (locked()) return;
    QPointer<TransfersPage> self = this;
    tasks()->start(
        loadAccountNames(setup.treasury),
        [self](std::map<std::int64_t, QString> names) {
            // The page may be gone when the names arrive. The assignment below replaces the map's
            // contents and not the pointer, because the row function holds the same map.
            if (!self) return;
            *self->_names = std::move(names);
            // The transfers themselves have not changed, so a repaint is enough to have the roles
            // read again with the names.
            if (self->list()) self->list()->list()->viewport()->update();
        },
        [](std::exception_ptr) {}, QStringLiteral("names"));
}

}  // namespace kelu::features::treasury
