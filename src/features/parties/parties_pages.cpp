// The parties' back-office pages.
#include "data/api/parties/parties_api.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/sales/sales_api.h"
#include "data/api/treasury/treasury_api.h"
#include "features/parties/areas_page.h"
#include "features/parties/party_groups_page.h"
#include "features/parties/salesmen_page.h"
#include "features/parties/customer_detail_page.h"
#include "features/parties/customer_form_page.h"
#include "features/parties/customers_list_page.h"
#include "presentation/shell/page_registry.h"
#include "presentation/shell/routes.h"

namespace kelu::features::parties {

void registerPages(PageRegistry &registry) {
    registry.addBackOfficePage("AreasScreen", [](const PageContext &context) -> QWidget * {
        return new LookupScreen(areasScreen(std::make_shared<PartiesApi>(context.api)), context.session);
    });
    registry.addBackOfficePage("PartyGroupsScreen", [](const PageContext &context) -> QWidget * {
        return new LookupScreen(partyGroupsScreen(std::make_shared<PartiesApi>(context.api)), context.session);
    });
    registry.addBackOfficePage("SalesmenScreen", [](const PageContext &context) -> QWidget * {
        return new LookupScreen(salesmenScreen(std::make_shared<PartiesApi>(context.api)), context.session);
    });
    registry.addBackOfficePage("CustomersListScreen", [](const PageContext &context) -> QWidget * {
        return new CustomersListPage(std::make_shared<PartiesApi>(context.api), context.session, context.push);
    });
    registry.addBackOfficePage("CustomerDetailScreen", [](const PageContext &context) -> QWidget * {
        if (!context.id) return nullptr;
        CustomerDetailApis apis{std::make_shared<PartiesApi>(context.api), std::make_shared<TreasuryApi>(context.api),
                                std::make_shared<SalesApi>(context.api)};
        return new CustomerDetailPage(std::move(apis), *context.id, context.session, context.push);
    });
    registry.addBackOfficePage("CustomerFormScreen", [](const PageContext &context) -> QWidget * {
        CustomerFormApis apis{context.api, std::make_shared<PartiesApi>(context.api), std::make_shared<CatalogApi>(context.api)};
        const std::optional<std::int64_t> id = context.id;
        auto go = context.go;
        // Reached without a page under it, a save goes on to the customer (or the list).
        std::function<void()> leave = [go, id] {
            if (go) go(id ? Routes::customerDetail(*id) : std::string("/erp/customers"));
        };
        return new CustomerFormPage(std::move(apis), id, context.session, std::move(leave));
    });
}

}  // namespace kelu::features::parties
