// The catalog's back-office pages.
#include "data/api/catalog/catalog_api.h"
#include "data/api/platform/platform_api.h"
#include "features/catalog/brands_page.h"
#include "features/catalog/catalog_texts.h"
#include "features/catalog/groups_page.h"
#include "features/catalog/option_templates_page.h"
#include "features/catalog/option_texts.h"
#include "features/catalog/price_lists_page.h"
#include "features/catalog/product_form_page.h"
#include "features/catalog/product_form_texts.h"
#include "features/catalog/products_list_page.h"
#include "features/catalog/promotion_form_page.h"
#include "features/catalog/promotion_texts.h"
#include "features/catalog/promotions_list_page.h"
#include "features/catalog/quick_products_page.h"
#include "features/catalog/units_page.h"
#include "features/catalog/variant_attributes_page.h"
#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/navigation/page_registry.h"

namespace kelu::features::catalog {

namespace {

// The routes of the folder's screens, in their match order.
const ErpRouteRow kCatalogRoutes[] = {
    {"/erp/products", "ProductsListPage", "erpItemsList"},
    {"/erp/products/new", "ProductFormPage", "erpNewItem"},
    {"/erp/products/:id/edit", "ProductFormPage", "erpEditItem", RouteArg::lenientId},
    {"/erp/groups", "GroupsPage", "erpItemGroups"},
    {"/erp/brands", "BrandsScreen", "erpBrands"},
    {"/erp/units", "UnitsScreen", "erpUnits"},
    {"/erp/variant-attributes", "VariantAttributesScreen", "erpVariantAttributes"},
    {"/erp/price-lists", "PriceListsPage", "erpPriceLists"},
    {"/erp/option-templates", "OptionTemplatesPage", "erpOptionTemplates"},
    {"/erp/quick-products", "QuickProductsPage", "erpQuickProducts"},
    {"/erp/promotions", "PromotionsListPage", "erpPromotions"},
    {"/erp/promotions/new", "PromotionFormPage", "erpNewPromotion"},
    {"/erp/promotions/:id/edit", "PromotionFormPage", "erpEditPromotion", RouteArg::lenientId},
};

// The menu entries of the folder's screens.
const ErpMenuEntry kCatalogMenu[] = {
    {.section = ErpSection::items, .order = 10, .icon = "inventory", .label = "erpItemsList",
     .route = "/erp/products", .terms = {MenuTerm::may("catalog.items.view")}, .hub = true},
    {.section = ErpSection::items, .order = 20, .icon = "category", .label = "erpItemGroups", .route = "/erp/groups",
     .terms = {MenuTerm::may("catalog.groups.view")}},
    {.section = ErpSection::items, .order = 30, .icon = "factory", .label = "erpBrands", .route = "/erp/brands",
     .terms = {MenuTerm::may("catalog.items.view")}},
    {.section = ErpSection::items, .order = 40, .icon = "ruler", .label = "erpUnits", .route = "/erp/units",
     .terms = {MenuTerm::may("catalog.items.view")}},
    {.section = ErpSection::items, .order = 50, .icon = "tune", .label = "erpVariantAttributes",
     .route = "/erp/variant-attributes", .terms = {MenuTerm::may("catalog.items.view")}},
    {.section = ErpSection::items, .order = 60, .icon = "sell", .label = "erpPriceLists", .route = "/erp/price-lists",
     .terms = {MenuTerm::may("catalog.price_lists.view"), MenuTerm::shows("price_lists")}},
    {.section = ErpSection::items, .order = 70, .icon = "checklist", .label = "erpOptionTemplates",
     .route = "/erp/option-templates", .terms = {MenuTerm::may("catalog.items.view"), MenuTerm::has("restaurant")}},
    {.section = ErpSection::pos, .order = 20, .icon = "local_offer", .label = "erpPromotions",
     .route = "/erp/promotions", .terms = {MenuTerm::may("catalog.promotions.view")}},
    {.section = ErpSection::pos, .order = 30, .icon = "grid", .label = "erpQuickProducts",
     .route = "/erp/quick-products", .terms = {MenuTerm::may("catalog.quick_products.view")}},
};

}  // namespace

// Hands the folder's texts, routes, menu entries and page factories to the registry. The parts are
// tied together by strings that the compiler does not check: a route row names its page, such as
// "BrandsScreen", and that name must be spelled the same in the factory's registration below. The
// 13 routes use 11 page names, because the product form and the promotion form each serve a "new"
// and an "edit" route.
void registerPages(PageRegistry &registry) {
    registry.addTexts("PromotionTexts", PromotionTexts::table());
    registry.addTexts("ProductFormTexts", ProductFormTexts::table());
    registry.addTexts("OptionTexts", OptionTexts::table());
    // This table holds the keys that the route rows and menu entries above use as titles and
    // labels, such as "erpBrands".
    registry.addTexts("CatalogTexts", CatalogTexts::table());
    // A new screen needs a row here and a factory of the same page name. The "new" and "edit"
    // routes have no menu entry of their own; the menu leads to the lists.
    registry.addBackOfficeRoutes(kCatalogRoutes);
    registry.addMenuEntries(kCatalogMenu);
    // Serves both "/erp/products/new" and "/erp/products/:id/edit". Only the second path carries
    // an id, and context.id is handed on as it is, so telling a new item from an existing one is
    // left to the page.
    registry.addBackOfficePage("ProductFormPage", [](const PageContext &context) -> QWidget * {
        ProductFormHooks hooks;
        hooks.push = context.push;
        hooks.go = context.go;
        return new ProductFormPage(std::make_shared<CatalogApi>(context.api), context.session, context.id, hooks);
    });
    // The list gets push so that it can open other screens, while the form above gets both push
    // and go.
    registry.addBackOfficePage("ProductsListPage", [](const PageContext &context) -> QWidget * {
        return new ProductsListPage(std::make_shared<CatalogApi>(context.api), context.session, context.push);
    });
    // Each call makes a fresh CatalogApi over the shared context.api. The page receives it as a
    // shared pointer, so the endpoint object does not depend on this factory's scope.
    registry.addBackOfficePage("GroupsPage", [](const PageContext &context) -> QWidget * {
        return new GroupsPage(std::make_shared<CatalogApi>(context.api), context.session);
    });
    registry.addBackOfficePage("PriceListsPage", [](const PageContext &context) -> QWidget * {
        return new PriceListsPage(std::make_shared<CatalogApi>(context.api), context.session);
    });
    // Needs a second endpoint object; both wrap the same context.api, so their requests go through
    // the same client.
    registry.addBackOfficePage("QuickProductsPage", [](const PageContext &context) -> QWidget * {
        return new QuickProductsPage(std::make_shared<CatalogApi>(context.api), std::make_shared<PlatformApi>(context.api),
                                       context.session);
    });
    registry.addBackOfficePage("OptionTemplatesPage", [](const PageContext &context) -> QWidget * {
        return new OptionTemplatesPage(std::make_shared<CatalogApi>(context.api), context.session);
    });
    registry.addBackOfficePage("PromotionsListPage", [](const PageContext &context) -> QWidget * {
        return new PromotionsListPage(std::make_shared<CatalogApi>(context.api), context.session, context.push);
    });
    // Like the product form, one page serves the "new" and "edit" routes through context.id. Its
    // hooks are filled with go only, so this page is given no push.
    registry.addBackOfficePage("PromotionFormPage", [](const PageContext &context) -> QWidget * {
        PromotionFormHooks hooks;
        hooks.go = context.go;
        return new PromotionFormPage(std::make_shared<CatalogApi>(context.api), context.session, context.id, hooks);
    });
    // "BrandsScreen" is a registered name and not a class: the widget is the generic LookupPage,
    // and brandsScreen supplies what makes it the brands screen. The endpoint object goes into the
    // declaration and not to the page, so it is the declaration's calls that have to keep it
    // alive.
    registry.addBackOfficePage("BrandsScreen", [](const PageContext &context) -> QWidget * {
        return new LookupPage(brandsScreen(std::make_shared<CatalogApi>(context.api)), context.session);
    });
    // The same LookupPage with another declaration. A further lookup screen needs a declaration
    // function, a route row and a registration like this one, but no new widget class.
    registry.addBackOfficePage("UnitsScreen", [](const PageContext &context) -> QWidget * {
        return new LookupPage(unitsScreen(std::make_shared<CatalogApi>(context.api)), context.session);
    });
    // The path says "variant-attributes" while the page name is "VariantAttributesScreen"; the
    // route row is what joins the two, so a rename has to be made in both places.
    registry.addBackOfficePage("VariantAttributesScreen", [](const PageContext &context) -> QWidget * {
        return new LookupPage(variantAttributesScreen(std::make_shared<CatalogApi>(context.api)), context.session);
    });
}

}  // namespace kelu::features::catalog
