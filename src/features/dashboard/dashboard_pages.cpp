// The owner dashboard's back-office page.
#include "data/api/platform/platform_api.h"
#include "data/api/reports/reports_api.h"
#include "features/dashboard/dashboard_page.h"
#include "presentation/shell/page_registry.h"

namespace kelu::features::dashboard {

void registerPages(PageRegistry &registry) {
    registry.addBackOfficePage("DashboardScreen", [](const PageContext &context) -> QWidget * {
        DashboardApis apis{std::make_shared<ReportsApi>(context.api), std::make_shared<PlatformApi>(context.api)};
        return new DashboardPage(std::move(apis), context.session, context.push);
    });
}

}  // namespace kelu::features::dashboard
