// The catalog's back-office pages.
#include "data/api/catalog/catalog_api.h"
#include "features/catalog/brands_page.h"
#include "presentation/shell/page_registry.h"

namespace kelu::features::catalog {

void registerPages(PageRegistry &registry) {
    registry.addBackOfficePage("BrandsScreen", [](const PageContext &context) -> QWidget * {
        return new LookupScreen(brandsScreen(std::make_shared<CatalogApi>(context.api)), context.session);
    });
}

}  // namespace kelu::features::catalog
