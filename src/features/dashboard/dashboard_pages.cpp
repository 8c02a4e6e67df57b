// The owner dashboard's back-office page.
#include "data/api/platform/platform_api.h"
#include "data/api/reports/reports_api.h"
#include "features/dashboard/dashboard_page.h"
#include "features/dashboard/dashboard_texts.h"
#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/navigation/page_registry.h"

namespace kelu::features::dashboard {

namespace {

// The routes of the folder's screens, in their match order.
const ErpRouteRow kDashboardRoutes[] = {
    {"/erp/dashboard", "DashboardScreen", "erpDashboard"},
};

// The menu entries of the folder's screens.
const ErpMenuEntry kDashboardMenu[] = {
    {.section = ErpSection::main, .order = 10, .icon = "dashboard", .label = "erpDashboard",
     .route = "/erp/dashboard", .terms = {MenuTerm::may("reports.dashboard.view")}, .hub = true},
};

}  // namespace

// Adds the folder's texts, routes, menu entry and page to the registry. The two tables are
// constants with static storage, so they last as long as the program runs.
void registerPages(PageRegistry &registry) {
    registry.addTexts("DashboardTexts", DashboardTexts::table());
    registry.addBackOfficeRoutes(kDashboardRoutes);
    registry.addMenuEntries(kDashboardMenu);
    // The name must equal the one in the route row, as it is what ties "/erp/dashboard" to this
    // page.
    registry.addBackOfficePage("DashboardScreen", [](const PageContext &context) -> QWidget * {
        DashboardApis apis{std::make_shared<ReportsApi>(context.api), std::make_shared<PlatformApi>(context.api)};
        // Each opening gets its own page and api objects over the context's connection; the page
        // has no parent yet, so the caller has to give it one or delete it.
        return new DashboardPage(std::move(apis), context.session, context.push);
    });
}

}  // namespace kelu::features::dashboard
