/*
 * Declares the lookup screen for units of measure and the calls behind it. unitsScreen fills a
 * declaration and gives lookupCallsOver the list call, the row mapping and the save and delete
 * coroutines. A server unit goes through unitRow into a row whose values feed the form; on saving,
 * the form's values come back through unitBody, which normalises them before they reach the api.
 * The three field keys tie these steps together, so a renamed key has to change in unitRow,
 * unitBody and unitsScreen at once.
 */
#include "features/catalog/units_page.h"

#include "features/catalog/catalog_texts.h"
#include "data/api/catalog/catalog_api.h"

namespace kelu::features::catalog {

namespace {

// The parameters are taken by value because the coroutine outlives its caller's statement: its
// frame then owns the api pointer, the values and the key until the request ends. The id is passed
// on as it came, empty or not.
QCoro::Task<void> saveUnitValues(std::shared_ptr<CatalogApi> api, std::optional<std::int64_t> id, Json values, QString key) {
    UnitBody body = unitBody(values);
    co_await api->saveUnit(std::move(body.code), body.decimalPlaces, id, std::move(body.name), std::move(key));
}

QCoro::Task<void> deleteUnitRow(std::shared_ptr<CatalogApi> api, std::int64_t id) { co_await api->deleteUnit(id); }

QCoro::Task<void> restoreDefaultUnits(std::shared_ptr<CatalogApi> api) { co_await api->seedDefaultUnits(); }

}  // namespace

LookupRow unitRow(const rest::Unit &unit) {
    LookupRow row;
    row.id = unit.id;
    row.title = QString::fromStdString(unit.name);
    row.subtitle = QString::fromStdString(unit.code);
    row.values = Json{{"code", unit.code}, {"name", unit.name}, {"decimal_places", unit.decimalPlaces}};
    return row;
}

UnitBody unitBody(const Json &values) {
    UnitBody body;
    body.code = QString::fromStdString(asString(jsonField(values, "code"))).trimmed().toUpper();
    body.name = QString::fromStdString(asString(jsonField(values, "name"))).trimmed();
    if (const std::optional<std::int64_t> places = asIntOrNull(jsonField(values, "decimal_places"))) body.decimalPlaces = *places;
    return body;
}

// The api pointer is shared by the calls and the extra action, so the declaration keeps the api
// alive after the caller drops its own pointer.
LookupScreenDecl unitsScreen(std::shared_ptr<CatalogApi> api) {
    LookupScreenDecl decl;
    decl.title = CatalogTexts::unitsTitle();
    decl.objectName = QStringLiteral("unitsScreen");
    decl.viewPermission = "catalog.items.view";
    decl.updatePermission = "catalog.items.update";
    decl.fields = {
        LookupField{"code", CatalogTexts::unitCode(), LookupFieldType::text, true, CatalogTexts::unitCodeHint(), false, {}},
        LookupField{"name", CatalogTexts::unitName(), LookupFieldType::text, true, {}, false, {}},
        LookupField{"decimal_places", CatalogTexts::unitDecimals(), LookupFieldType::integer, false, {}, false, Json(2)},
    };
    lookupCallsOver(decl, api, &CatalogApi::units, unitRow, saveUnitValues, deleteUnitRow);
    decl.extraAction = [api] { return restoreDefaultUnits(api); };
    decl.extraActionLabel = CatalogTexts::unitsRestore();
    return decl;
}

}  // namespace kelu::features::catalog
