/*
 * Declares the areas screen as data: title, rights, form fields and the calls that list, save and
 * delete. The two coroutines adapt the parties API to the form's values, and areasScreen binds
 * them to the declaration along with areaRow, which turns each area into a row.
 */
#include "features/parties/areas_page.h"

#include "features/parties/party_list_texts.h"
#include "features/parties/party_lookup_texts.h"
#include "data/api/parties/parties_api.h"

namespace kelu::features::parties {

namespace {

// The parameters are taken by value because a coroutine can outlive its caller's arguments:
// references could dangle once it suspends at co_await. An empty id is passed on as it is.
QCoro::Task<void> saveAreaValues(std::shared_ptr<PartiesApi> api, std::optional<std::int64_t> id, Json values, QString key) {
    NamedValues named = namedValues(values);
    co_await api->saveArea(id, named.active, std::move(named.name), std::move(key));
}

QCoro::Task<void> deleteAreaRow(std::shared_ptr<PartiesApi> api, std::int64_t id) { co_await api->deleteArea(id); }

}  // namespace

std::vector<LookupField> namedActiveFields() {
    return {
        LookupField{"name", PartyLookupTexts::areaName(), LookupFieldType::text, true, {}, false, {}},
        LookupField{"is_active", PartyLookupTexts::areaActive(), LookupFieldType::toggle, false, {}, false, {}},
    };
}

LookupRow areaRow(const rest::Area &area) { return namedRow(area.id, area.name, area.isActive); }

LookupScreenDecl areasScreen(std::shared_ptr<PartiesApi> api) {
    LookupScreenDecl decl;
    decl.title = PartyListTexts::areasTitle();
    decl.objectName = QStringLiteral("areasScreen");
    decl.viewPermission = "parties.parties.view";
    decl.updatePermission = "parties.parties.update";
    decl.fields = namedActiveFields();
    lookupCallsOver(decl, api, &PartiesApi::areas, areaRow, saveAreaValues, deleteAreaRow);
    return decl;
}

}  // namespace kelu::features::parties
