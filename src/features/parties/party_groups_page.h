// The back office's account groups ("/erp/party-groups") on the lookup screen: name and active
// state. An edit reads the group again just before it writes and sends its price list back as
// it is, so saving here never changes the group's price list; an add sends none.
#pragma once

#include "data/models/parties/party_lookups.h"
#include "presentation/kit/lookup_page.h"

#include <memory>

namespace kelu {

class PartiesApi;

namespace features::parties {

LookupRow partyGroupRow(const rest::PartyGroup &group);
LookupScreenDecl partyGroupsScreen(std::shared_ptr<PartiesApi> api);

}  // namespace features::parties

}  // namespace kelu
