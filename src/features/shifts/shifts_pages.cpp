// The back office's shift pages: the POS session list and a session's detail.
#include "data/api/inventory/inventory_api.h"
#include "data/api/sales/sales_api.h"
#include "data/api/treasury/treasury_api.h"
#include "features/shifts/session_texts.h"
#include "features/shifts/shift_detail_page.h"
#include "features/shifts/shifts_list_page.h"
#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/navigation/page_registry.h"

namespace kelu::features::shifts {

namespace {

// The routes of the folder's screens, in their match order.
const ErpRouteRow kShiftsRoutes[] = {
    {"/erp/shifts", "ShiftsListPage", "erpShifts"},
    {"/erp/shifts/:id", "ShiftDetailPage", "erpShift", RouteArg::id},
};

// The menu entries of the folder's screens.
const ErpMenuEntry kShiftsMenu[] = {
    {.section = ErpSection::pos, .order = 10, .icon = "schedule", .label = "erpShifts", .route = "/erp/shifts",
     .terms = {MenuTerm::may("sales.sessions.view")}, .hub = true},
};

}  // namespace

// Each page name given to addBackOfficePage repeats the second column of kShiftsRoutes, so a
// rename has to change both places. The menu entry's route is likewise the list's path in that
// table.
void registerPages(PageRegistry &registry) {
    registry.addTexts("SessionTexts", SessionTexts::table());
    registry.addBackOfficeRoutes(kShiftsRoutes);
    registry.addMenuEntries(kShiftsMenu);
    registry.addBackOfficePage("ShiftsListPage", [](const PageContext &context) -> QWidget * {
        // The three services fill OpenSessionApis in member order: sales, treasury, inventory.
        // Each call makes new ones over the context's client, so two list pages share no service
        // object.
        OpenSessionApis endpoints{std::make_shared<SalesApi>(context.api), std::make_shared<TreasuryApi>(context.api),
                                  std::make_shared<InventoryApi>(context.api)};
        return new ShiftsListPage(context.session, std::move(endpoints), context.go);
    });
    registry.addBackOfficePage("ShiftDetailPage", [](const PageContext &context) -> QWidget * {
        // The detail page needs a session id, which the context may lack. Returning null here is
        // what makes the dereference of context.id below valid, so the check has to stay first.
        if (!context.id) return nullptr;
        return new erp::ShiftDetailPage(context.session, std::make_shared<SalesApi>(context.api), *context.id,
                                          context.go);
    });
}

}  // namespace kelu::features::shifts
