// The catalog's back-office pages.
#include "data/api/catalog/catalog_api.h"
#include "data/api/platform/platform_api.h"
#include "features/catalog/brands_page.h"
#include "features/catalog/groups_screen.h"
#include "features/catalog/option_templates_screen.h"
#include "features/catalog/price_lists_screen.h"
#include "features/catalog/product_form_screen.h"
#include "features/catalog/products_list_screen.h"
#include "features/catalog/promotion_form_screen.h"
#include "features/catalog/promotions_list_screen.h"
#include "features/catalog/quick_products_screen.h"
#include "features/catalog/units_page.h"
#include "features/catalog/variant_attributes_page.h"
#include "presentation/shell/page_registry.h"

namespace kelu::features::catalog {

void registerPages(PageRegistry &registry) {
    registry.addBackOfficePage("ProductFormScreen", [](const PageContext &context) -> QWidget * {
        ProductFormHooks hooks;
        hooks.push = context.push;
        hooks.go = context.go;
        return new ProductFormScreen(std::make_shared<CatalogApi>(context.api), context.session, context.id, hooks);
    });
    registry.addBackOfficePage("ProductsListScreen", [](const PageContext &context) -> QWidget * {
        return new ProductsListScreen(std::make_shared<CatalogApi>(context.api), context.session, context.push);
    });
    registry.addBackOfficePage("GroupsScreen", [](const PageContext &context) -> QWidget * {
        return new GroupsScreen(std::make_shared<CatalogApi>(context.api), context.session);
    });
    registry.addBackOfficePage("PriceListsScreen", [](const PageContext &context) -> QWidget * {
        return new PriceListsScreen(std::make_shared<CatalogApi>(context.api), context.session);
    });
    registry.addBackOfficePage("QuickProductsScreen", [](const PageContext &context) -> QWidget * {
        return new QuickProductsScreen(std::make_shared<CatalogApi>(context.api), std::make_shared<PlatformApi>(context.api),
                                       context.session);
    });
    registry.addBackOfficePage("OptionTemplatesScreen", [](const PageContext &context) -> QWidget * {
        return new OptionTemplatesScreen(std::make_shared<CatalogApi>(context.api), context.session);
    });
    registry.addBackOfficePage("PromotionsListScreen", [](const PageContext &context) -> QWidget * {
        return new PromotionsListScreen(std::make_shared<CatalogApi>(context.api), context.session, context.push);
    });
    registry.addBackOfficePage("PromotionFormScreen", [](const PageContext &context) -> QWidget * {
        PromotionFormHooks hooks;
        hooks.go = context.go;
        return new PromotionFormScreen(std::make_shared<CatalogApi>(context.api), context.session, context.id, hooks);
    });
    registry.addBackOfficePage("BrandsScreen", [](const PageContext &context) -> QWidget * {
        return new LookupScreen(brandsScreen(std::make_shared<CatalogApi>(context.api)), context.session);
    });
    registry.addBackOfficePage("UnitsScreen", [](const PageContext &context) -> QWidget * {
        return new LookupScreen(unitsScreen(std::make_shared<CatalogApi>(context.api)), context.session);
    });
    registry.addBackOfficePage("VariantAttributesScreen", [](const PageContext &context) -> QWidget * {
        return new LookupScreen(variantAttributesScreen(std::make_shared<CatalogApi>(context.api)), context.session);
    });
}

}  // namespace kelu::features::catalog
