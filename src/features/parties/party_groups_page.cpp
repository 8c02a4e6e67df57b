/*
 * Describes the account groups to the shared lookup screen and supplies the calls behind it.
 * partyGroupsScreen sets the texts, permissions and fields, then binds loading, row building,
 * saving and deleting to the one api object.
 */
#include "features/parties/party_groups_page.h"

#include "features/parties/party_lookup_texts.h"
#include "data/api/parties/parties_api.h"
#include "features/parties/areas_page.h"

namespace kelu::features::parties {

namespace {

// The arguments are taken by value because the coroutine still needs them after it has waited for
// the group list.
QCoro::Task<void> savePartyGroupValues(std::shared_ptr<PartiesApi> api, std::optional<std::int64_t> id, Json values, QString key) {
    std::optional<std::int64_t> priceList;
    if (id) {
        const std::vector<rest::PartyGroup> groups = co_await api->partyGroups();
        for (const rest::PartyGroup &group : groups) {
            if (group.id == *id) priceList = group.priceListId;
        }
    }
    NamedValues named = namedValues(values);
    // The price list has no field on the screen, so it comes from the groups just read and not
    // from the values. Leaving it out would send an edit without one.
    co_await api->savePartyGroup(id, named.active, std::move(named.name), priceList, std::move(key));
}

QCoro::Task<void> deletePartyGroupRow(std::shared_ptr<PartiesApi> api, std::int64_t id) { co_await api->deletePartyGroup(id); }

}  // namespace

LookupRow partyGroupRow(const rest::PartyGroup &group) { return namedRow(group.id, group.name, group.isActive); }

LookupScreenDecl partyGroupsScreen(std::shared_ptr<PartiesApi> api) {
    LookupScreenDecl decl;
    decl.title = PartyLookupTexts::lookupGroupsTitle();
    decl.objectName = QStringLiteral("partyGroupsScreen");
    decl.viewPermission = "parties.parties.view";
    decl.updatePermission = "parties.parties.update";
    decl.fields = namedActiveFields();
    lookupCallsOver(decl, api, &PartiesApi::partyGroups, partyGroupRow, savePartyGroupValues, deletePartyGroupRow);
    return decl;
}

}  // namespace kelu::features::parties
