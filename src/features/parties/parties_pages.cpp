// The parties' back-office pages.
#include "data/api/parties/parties_api.h"
#include "features/parties/areas_page.h"
#include "features/parties/party_groups_page.h"
#include "features/parties/salesmen_page.h"
#include "presentation/shell/page_registry.h"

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
}

}  // namespace kelu::features::parties
