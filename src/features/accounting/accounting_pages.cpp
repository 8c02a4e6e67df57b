// The accounting module's back-office pages: the chart of accounts, the account form, the
// cash accounts, the statement, the balances and the accounting home.
#include "data/api/parties/parties_api.h"
#include "data/api/reports/reports_api.h"
#include "data/api/treasury/treasury_api.h"
#include "features/accounting/account_form_page.h"
#include "features/accounting/accounting_home_page.h"
#include "features/accounting/balances_page.h"
#include "features/accounting/cash_accounts_page.h"
#include "features/accounting/chart_page.h"
#include "features/accounting/ledger_texts.h"
#include "features/accounting/statement_page.h"
#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/navigation/page_registry.h"


namespace kelu::features::accounting {

namespace {

// The routes of the folder's screens, in their match order.
const ErpRouteRow kAccountingRoutes[] = {
    {"/erp/accounting", "AccountingHomeScreen", "erpAccountingHome"},
    {"/erp/accounting/accounts", "AccountsScreen", "erpChartOfAccounts"},
    {"/erp/accounting/accounts/new", "AccountFormScreen", "erpNewAccount", RouteArg::none, "", false, "parent"},
    {"/erp/accounting/accounts/:id", "AccountChildrenScreen", "erpSubAccounts", RouteArg::id},
    {"/erp/accounting/accounts/:id/edit", "AccountFormScreen", "erpEditAccount", RouteArg::id},
    {"/erp/accounting/cashboxes", "CashboxesScreen", "erpCashboxesAndBanks"},
    {"/erp/accounting/statement", "StatementScreen", "erpStatement", RouteArg::none, "", false, "account"},
    {"/erp/accounting/balances", "BalancesScreen", "erpBalances"},
};

// The menu entries of the folder's screens.
const ErpMenuEntry kAccountingMenu[] = {
    {.section = ErpSection::accounts, .order = 30, .icon = "receipt_long", .label = "erpStatement",
     .route = "/erp/accounting/statement", .terms = {MenuTerm::may("accounting.ledger_statements.view")},
     .hub = true},
    {.section = ErpSection::accounts, .order = 40, .icon = "payments", .label = "erpCashboxes",
     .route = "/erp/accounting/cashboxes", .terms = {MenuTerm::may("treasury.cash_accounts.view")}},
    {.section = ErpSection::documents, .order = 70, .icon = "wallet", .label = "erpCashPosition",
     .route = "/erp/accounting/balances", .terms = {MenuTerm::may("treasury.reports.view")}, .hub = true},
    {.section = ErpSection::reports, .order = 40, .icon = "bank", .label = "erpFinancialReports",
     .route = "/erp/accounting", .terms = {MenuTerm::may("reports.financial.view")}},
    {.section = ErpSection::advanced, .order = 10, .icon = "account_tree", .label = "erpChartOfAccounts",
     .route = "/erp/accounting/accounts",
     .terms = {MenuTerm::shows("advanced_accounting"), MenuTerm::may("accounting.chart.view")}},
};

}  // namespace

// Registers the texts, routes and menu entries, then a factory for each screen. The name given to
// addBackOfficePage is the link between the two: it has to equal the screen name in
// kAccountingRoutes, or the route finds no factory here. Seven factories serve eight routes, since
// AccountFormScreen answers both the new and the edit path.
void registerPages(PageRegistry &registry) {
    registry.addTexts("LedgerTexts", LedgerTexts::table());
    registry.addBackOfficeRoutes(kAccountingRoutes);
    registry.addMenuEntries(kAccountingMenu);
    // The factories capture nothing: session, API client, path id, query and callbacks all come
    // from the context handed in when a page is built. Each page gets API objects of its own, made
    // around the context's client.
    registry.addBackOfficePage("AccountsScreen", [](const PageContext &context) -> QWidget * {
        // ChartPage serves two routes. The nullopt says that the path named no account;
        // AccountChildrenScreen passes an id in the same place.
        return new ChartPage(std::make_shared<ReportsApi>(context.api), context.session, std::nullopt, context.push);
    });
    registry.addBackOfficePage("AccountChildrenScreen", [](const PageContext &context) -> QWidget * {
        // The fallback to 0 keeps this call distinct from the one above: even without an id the
        // page receives an account argument, never the nullopt of the full chart's route.
        return new ChartPage(std::make_shared<ReportsApi>(context.api), context.session, context.id.value_or(0), context.push);
    });
    registry.addBackOfficePage("AccountFormScreen", [](const PageContext &context) -> QWidget * {
        AccountFormTarget target;
        target.accountId = context.id;
        // The id in the path wins, and the query is read only without one. accounts/new?parent=12
        // gives parentId 12 and no accountId; accounts/7/edit gives accountId 7, and a parent in
        // its query is ignored.
        if (const auto parent = context.query.find("parent"); !context.id && parent != context.query.end()) {
            target.parentId = parent->second;
        }
        // The form is handed context.go, while the chart, the home and the balances get
        // context.push; the two are separate callbacks.
        return new AccountFormPage(std::make_shared<ReportsApi>(context.api), context.session, target, context.go);
    });
    registry.addBackOfficePage("AccountingHomeScreen", [](const PageContext &context) -> QWidget * {
        return new AccountingHomePage(std::make_shared<TreasuryApi>(context.api), context.session, context.push);
    });
    registry.addBackOfficePage("CashboxesScreen", [](const PageContext &context) -> QWidget * {
        // Gets no navigation callback, so this page opens no other route through the context.
        return new CashAccountsPage(std::make_shared<TreasuryApi>(context.api), context.session);
    });
    registry.addBackOfficePage("StatementScreen", [](const PageContext &context) -> QWidget * {
        // The members are filled by position: the client itself, then the reports, then the
        // parties.
        StatementPage::Apis apis{context.api, std::make_shared<ReportsApi>(context.api), std::make_shared<PartiesApi>(context.api)};
        std::optional<std::int64_t> account;
        // Stays empty when the query names no account; statement?account=15 passes 15 on. The key
        // is the one listed in the statement's route row.
        if (const auto found = context.query.find("account"); found != context.query.end()) account = found->second;
        return new StatementPage(std::move(apis), context.session, account);
    });
    registry.addBackOfficePage("BalancesScreen", [](const PageContext &context) -> QWidget * {
        // Both APIs are passed whatever the rights are, as the page decides from the session which
        // to ask. The day and the parent keep their defaults.
        return new BalancesPage(std::make_shared<TreasuryApi>(context.api), std::make_shared<ReportsApi>(context.api),
                                context.session, context.push);
    });
}

}  // namespace kelu::features::accounting
