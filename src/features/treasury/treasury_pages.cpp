// The treasury's back-office pages: the fund transfers (list, form, detail), the opening
// balances (list, form, detail), the cheques due and the approvals inbox.
#include "data/api/parties/parties_api.h"
#include "data/api/platform/platform_api.h"
#include "data/api/reports/reports_api.h"
#include "data/api/treasury/treasury_api.h"
#include "features/treasury/approvals_page.h"
#include "features/treasury/cheques_due_page.h"
#include "features/treasury/opening_balance_detail_page.h"
#include "features/treasury/opening_balance_form_page.h"
#include "features/treasury/opening_balances_page.h"
#include "features/treasury/transfer_detail_page.h"
#include "features/treasury/transfer_form_page.h"
#include "features/treasury/transfers_page.h"
#include "features/treasury/treasury_texts.h"
#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/navigation/page_registry.h"

namespace kelu::features::treasury {

namespace {

// The routes of the folder's screens, in their match order.
const ErpRouteRow kTreasuryRoutes[] = {
    {"/erp/approvals", "ApprovalsScreen", "erpApprovals"},
    {"/erp/treasury/cheques-due", "ChequesDueScreen", "erpChequesDue"},
    {"/erp/accounting/transfers", "TransfersScreen", "erpMoneyTransfers"},
    {"/erp/accounting/transfers/new", "TransferFormScreen", "erpNewTransfer"},
    {"/erp/accounting/transfers/:id", "TransferDetailScreen", "erpTransfer", RouteArg::id},
    {"/erp/accounting/opening-balances", "OpeningBalancesScreen", "erpOpeningBalances"},
    {"/erp/accounting/opening-balances/new", "OpeningBalanceFormScreen", "erpNewOpeningBalance"},
    {"/erp/accounting/opening-balances/:id", "OpeningBalanceDetailScreen", "erpOpeningBalance", RouteArg::id},
};

// The menu entries of the folder's screens.
const ErpMenuEntry kTreasuryMenu[] = {
    {.section = ErpSection::main, .order = 20, .icon = "verified", .label = "erpApprovals", .route = "/erp/approvals",
     .terms = {MenuTerm::may("platform.approvals.view")}},
    {.section = ErpSection::documents, .order = 50, .icon = "sync_alt", .label = "erpTransfers",
     .route = "/erp/accounting/transfers", .terms = {MenuTerm::may("treasury.transfers.view")}},
    {.section = ErpSection::documents, .order = 60, .icon = "event_busy", .label = "erpChequesDue",
     .route = "/erp/treasury/cheques-due", .terms = {MenuTerm::may("treasury.reports.view")}},
    {.section = ErpSection::advanced, .order = 20, .icon = "checklist", .label = "erpOpeningBalances",
     .route = "/erp/accounting/opening-balances",
     .terms = {MenuTerm::shows("advanced_accounting"), MenuTerm::may("accounting.journal.view")}},
};

}  // namespace

// Enters the folder's texts, routes, menu entries and page factories in the registry. The parts
// are tied together by plain strings: a route row names its screen, and the factory for that
// screen is registered under the same spelling, so the compiler does not notice when one of the
// two is renamed alone. The factories capture nothing and take the api, the session, the id and
// the push function from the context, so no page and no api object is built until a factory is
// called.
void registerPages(PageRegistry &registry) {
    // The route and menu rows name their labels as strings such as "erpTransfers", and those keys
    // are rows of this table. A key renamed there has to be renamed in the rows above too.
    registry.addTexts("TreasuryTexts", TreasuryTexts::table());
    registry.addBackOfficeRoutes(kTreasuryRoutes);
    // The menu terms spell out their permission keys, while the transfers page takes its own from
    // treasury_rights.h. "treasury.transfers.view" is thus written in both places, and a change to
    // one must be made in the other.
    registry.addMenuEntries(kTreasuryMenu);
    // The list gets context.push because its rows open other routes: the row with id 42 leads to
    // /erp/accounting/transfers/42, which fits the :id route above. The page is returned without a
    // parent, so the caller has to take it over.
    registry.addBackOfficePage("TransfersScreen", [](const PageContext &context) -> QWidget * {
        return new TransfersPage(std::make_shared<TreasuryApi>(context.api), context.session, context.push);
    });
    registry.addBackOfficePage("TransferFormScreen", [](const PageContext &context) -> QWidget * {
        return new TransferFormPage(std::make_shared<TreasuryApi>(context.api), context.session);
    });
    // The id comes from the :id part of the route; when the context has none, the page is built
    // with 0.
    registry.addBackOfficePage("TransferDetailScreen", [](const PageContext &context) -> QWidget * {
        return new TransferDetailPage(std::make_shared<TreasuryApi>(context.api), context.id.value_or(0), context.session);
    });
    // Opening balances are read through ReportsApi and not TreasuryApi, here as in their form and
    // detail.
    registry.addBackOfficePage("OpeningBalancesScreen", [](const PageContext &context) -> QWidget * {
        return new OpeningBalancesPage(std::make_shared<ReportsApi>(context.api), context.session, context.push);
    });
    // The form takes two apis in one braced argument, ReportsApi first and PartiesApi second; the
    // order has to stay.
    registry.addBackOfficePage("OpeningBalanceFormScreen", [](const PageContext &context) -> QWidget * {
        return new OpeningBalanceFormPage({std::make_shared<ReportsApi>(context.api), std::make_shared<PartiesApi>(context.api)},
                                          context.session);
    });
    registry.addBackOfficePage("OpeningBalanceDetailScreen", [](const PageContext &context) -> QWidget * {
        return new OpeningBalanceDetailPage(std::make_shared<ReportsApi>(context.api), context.id.value_or(0), context.session);
    });
    // Neither this page nor the approvals page below is given a push function, unlike the two
    // lists above.
    registry.addBackOfficePage("ChequesDueScreen", [](const PageContext &context) -> QWidget * {
        return new ChequesDuePage(std::make_shared<TreasuryApi>(context.api), context.session);
    });
    registry.addBackOfficePage("ApprovalsScreen", [](const PageContext &context) -> QWidget * {
        return new ApprovalsPage(std::make_shared<PlatformApi>(context.api), context.session);
    });
}

}  // namespace kelu::features::treasury
