// The parties' back-office pages.
#include "data/api/catalog/catalog_api.h"
#include "data/api/parties/parties_api.h"
#include "data/api/sales/sales_api.h"
#include "data/api/treasury/treasury_api.h"
#include "features/parties/areas_page.h"
#include "features/parties/customer_detail_page.h"
#include "features/parties/customer_form_page.h"
#include "features/parties/customer_screen_texts.h"
#include "features/parties/customers_list_page.h"
#include "features/parties/parties_paths.h"
#include "features/parties/party_groups_page.h"
#include "features/parties/party_list_texts.h"
#include "features/parties/party_lookup_texts.h"
#include "features/parties/salesmen_page.h"
#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/navigation/page_registry.h"

namespace kelu::features::parties {

namespace {

// The routes of the folder's screens, in their match order.
const ErpRouteRow kPartiesRoutes[] = {
    {"/erp/areas", "AreasScreen", "erpAreas"},
    {"/erp/party-groups", "PartyGroupsScreen", "erpPartyGroups"},
    {"/erp/salesmen", "SalesmenScreen", "erpSalesmen"},
    {"/erp/customers", "CustomersListScreen", "erpCustomers"},
    {"/erp/customers/new", "CustomerFormScreen", "erpNewCustomer"},
    {"/erp/customers/:id", "CustomerDetailScreen", "erpCustomerDetail", RouteArg::id},
    {"/erp/customers/:id/edit", "CustomerFormScreen", "erpEditCustomer", RouteArg::id},
};

// The menu entries of the folder's screens.
const ErpMenuEntry kPartiesMenu[] = {
    {.section = ErpSection::accounts, .order = 10, .icon = "people", .label = "erpAccountsList",
     .route = "/erp/customers", .terms = {MenuTerm::may("parties.parties.view")}, .hub = true},
    {.section = ErpSection::accounts, .order = 20, .icon = "person_add", .label = "erpNewAccount",
     .route = "/erp/customers/new", .terms = {MenuTerm::may("parties.parties.view")}},
    {.section = ErpSection::accounts, .order = 50, .icon = "map", .label = "erpAreas", .route = "/erp/areas",
     .terms = {MenuTerm::may("parties.parties.view")}},
    {.section = ErpSection::accounts, .order = 60, .icon = "groups", .label = "erpPartyGroups",
     .route = "/erp/party-groups", .terms = {MenuTerm::may("parties.parties.view")}},
    {.section = ErpSection::accounts, .order = 70, .icon = "badge", .label = "erpSalesmen", .route = "/erp/salesmen",
     .terms = {MenuTerm::may("parties.parties.view"), MenuTerm::shows("salesmen")}},
};

}  // namespace

// Fills the registry with the folder's texts, routes, menu entries and page factories. The name
// given to addBackOfficePage has to be spelled as in the second column of kPartiesRoutes, since
// that string is what ties a route to its factory. Seven routes share six factories:
// CustomerFormScreen serves both the new and the edit path.
void registerPages(PageRegistry &registry) {
    registry.addTexts("PartyLookupTexts", PartyLookupTexts::table());
    registry.addTexts("PartyListTexts", PartyListTexts::table());
    registry.addTexts("CustomerScreenTexts", CustomerScreenTexts::table());
    // The rows go in as they stand, with "/erp/customers/new" ahead of "/erp/customers/:id". A new
    // fixed path under "/erp/customers/" belongs before the ":id" row too, or "new" and its like
    // would be tried as an id first.
    registry.addBackOfficeRoutes(kPartiesRoutes);
    registry.addMenuEntries(kPartiesMenu);
    // The screen function gives the declaration and LookupPage does the rest, so the area, group
    // and salesman factories differ only in that function.
    registry.addBackOfficePage("AreasScreen", [](const PageContext &context) -> QWidget * {
        return new LookupPage(areasScreen(std::make_shared<PartiesApi>(context.api)), context.session);
    });
    registry.addBackOfficePage("PartyGroupsScreen", [](const PageContext &context) -> QWidget * {
        return new LookupPage(partyGroupsScreen(std::make_shared<PartiesApi>(context.api)), context.session);
    });
    registry.addBackOfficePage("SalesmenScreen", [](const PageContext &context) -> QWidget * {
        return new LookupPage(salesmenScreen(std::make_shared<PartiesApi>(context.api)), context.session);
    });
    registry.addBackOfficePage("CustomersListScreen", [](const PageContext &context) -> QWidget * {
        // The parent is left at its default of null, so the caller of the factory takes over the
        // page. Push, not go, is handed on because the list has to stay underneath the detail it
        // opens.
        return new CustomersListPage(std::make_shared<PartiesApi>(context.api), context.session, context.push);
    });
    registry.addBackOfficePage("CustomerDetailScreen", [](const PageContext &context) -> QWidget * {
        // The detail can't be shown without an id, so a context lacking one gives no page. The
        // check also has to stand before *context.id is read below.
        if (!context.id) return nullptr;
        // The three APIs are separate objects over the one connection of the context.
        CustomerDetailApis apis{std::make_shared<PartiesApi>(context.api), std::make_shared<TreasuryApi>(context.api),
                                std::make_shared<SalesApi>(context.api)};
        return new CustomerDetailPage(std::move(apis), *context.id, context.session, context.push);
    });
    registry.addBackOfficePage("CustomerFormScreen", [](const PageContext &context) -> QWidget * {
        // The form also takes the bare connection, next to the two APIs made over it.
        CustomerFormApis apis{context.api, std::make_shared<PartiesApi>(context.api), std::make_shared<CatalogApi>(context.api)};
        // Empty on "/erp/customers/new", set on the edit path. The id and go are copied out of the
        // context because leave holds them by value and may run after this factory has returned.
        const std::optional<std::int64_t> id = context.id;
        auto go = context.go;
        // Reached without a page under it, a save goes on to the customer (or the list).
        std::function<void()> leave = [go, id] {
            // Editing customer 7 leads to customerDetail(7). After an add, id is still empty here,
            // as leave isn't told the new customer's id, so the way leads to the list. With no go
            // function, nothing happens.
            if (go) go(id ? Paths::customerDetail(*id) : std::string("/erp/customers"));
        };
        return new CustomerFormPage(std::move(apis), id, context.session, std::move(leave));
    });
}

}  // namespace kelu::features::parties
