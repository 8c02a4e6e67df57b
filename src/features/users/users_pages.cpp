// The system users' back-office pages.
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/platform/platform_api.h"
#include "data/api/treasury/treasury_api.h"
#include "features/users/user_form_page.h"
#include "features/users/user_screen_texts.h"
#include "features/users/users_list_page.h"
#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/navigation/page_registry.h"

namespace kelu::features::users {

namespace {

// The routes of the folder's screens, in their match order.
const ErpRouteRow kUsersRoutes[] = {
    {"/erp/users", "UsersListScreen", "erpUsers"},
    {"/erp/users/new", "UserFormScreen", "erpNewUser"},
    {"/erp/users/:id/edit", "UserFormScreen", "erpEditUser", RouteArg::lenientId},
};

// The menu entries of the folder's screens.
const ErpMenuEntry kUsersMenu[] = {
    {.section = ErpSection::settings, .order = 20, .icon = "people", .label = "erpUsers", .route = "/erp/users",
     .terms = {MenuTerm::may("users.users.view")}, .hub = true},
};

}  // namespace

// Enters the users screens in the page registry: their texts, routes, menu entry and page makers.
// The class names in the route rows, "UsersListScreen" and "UserFormScreen", are the keys under
// which the makers are added, so both must change together. New and edit share one maker, which
// passes on the context's id.
void registerPages(PageRegistry &registry) {
    registry.addTexts("UserScreenTexts", UserScreenTexts::table());
    registry.addBackOfficeRoutes(kUsersRoutes);
    registry.addMenuEntries(kUsersMenu);
    registry.addBackOfficePage("UsersListScreen", [](const PageContext &context) -> QWidget * {
        // Each opening makes its own PlatformApi over the context's shared connection.
        return new UsersListPage(std::make_shared<PlatformApi>(context.api), context.session, context.push);
    });
    registry.addBackOfficePage("UserFormScreen", [](const PageContext &context) -> QWidget * {
        // The form works with four areas of the API, all made over the same context.api.
        UserFormApis apis{std::make_shared<PlatformApi>(context.api), std::make_shared<InventoryApi>(context.api),
                          std::make_shared<TreasuryApi>(context.api), std::make_shared<CatalogApi>(context.api)};
        // Copied, because leave runs long after the borrowed context has gone.
        auto go = context.go;
        // Reached without a page under it, a save goes on to the list.
        std::function<void()> leave = [go] {
            // The context may come without a go function; then leaving does nothing here.
            if (go) go("/erp/users");
        };
        return new UserFormPage(std::move(apis), context.id, context.session, std::move(leave));
    });
}

}  // namespace kelu::features::users
