/*
 * Declares the brands screen as data for the generic lookup page: title, rights, form fields and
 * the calls behind them. The list call's brands become rows through brandRow, while the form's
 * values go through saveBrand to the endpoint.
 */
#include "features/catalog/brands_page.h"

#include "features/catalog/catalog_texts.h"
#include "data/api/catalog/catalog_api.h"

namespace kelu::features::catalog {

namespace {

// Brands are guarded by the rights of items; the brands menu entry in catalog_pages.cpp asks for
// the same view right.
const std::string kView = "catalog.items.view";
const std::string kUpdate = "catalog.items.update";

// Takes api by value, so the coroutine's frame keeps the endpoint object alive until the request
// ends.
QCoro::Task<void> saveBrand(std::shared_ptr<CatalogApi> api, std::optional<std::int64_t> id, Json values, QString key) {
    NamedValues named = namedValues(values);
    co_await api->saveBrand(id, named.active, std::move(named.name), std::move(key));
}

// Holds the endpoint object for as long as the request runs.
QCoro::Task<void> deleteBrand(std::shared_ptr<CatalogApi> api, std::int64_t id) { co_await api->deleteBrand(id); }

}  // namespace

LookupRow brandRow(const rest::Brand &brand) { return namedRow(brand.id, brand.name, brand.isActive); }

LookupScreenDecl brandsScreen(std::shared_ptr<CatalogApi> api) {
    LookupScreenDecl decl;
    decl.title = CatalogTexts::brandsTitle();
    decl.objectName = QStringLiteral("brandsScreen");
    decl.viewPermission = kView;
    decl.updatePermission = kUpdate;
    decl.fields = {
        LookupField{"name", CatalogTexts::brandName(), LookupFieldType::text, true, {}, false, {}},
        LookupField{"is_active", CatalogTexts::brandActive(), LookupFieldType::toggle, false, {}, false, {}},
    };
    lookupCallsOver(decl, api, &CatalogApi::brands, brandRow, saveBrand, deleteBrand);
    return decl;
}

}  // namespace kelu::features::catalog
