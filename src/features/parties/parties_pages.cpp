// The parties' back-office pages.
#include "data/api/parties/parties_api.h"
#include "features/parties/areas_page.h"
#include "presentation/shell/page_registry.h"

namespace kelu::features::parties {

void registerPages(PageRegistry &registry) {
    registry.addBackOfficePage("AreasScreen", [](const PageContext &context) -> QWidget * {
        return new ListPage(areasPage(std::make_shared<PartiesApi>(context.api)), context.session, context.go);
    });
}

}  // namespace kelu::features::parties
