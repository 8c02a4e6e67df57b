// The back office's customer areas ("/erp/areas") on the lookup screen: the tenant's areas as
// one whole list, a stopped area with its grey chip, and with the parties update right the add
// and edit form (name, active) and the delete.
#pragma once

#include "data/models/parties/party_lookups.h"
#include "presentation/kit/lookup_page.h"

#include <memory>

namespace kelu {

class PartiesApi;

namespace features::parties {

// The form fields of a named record that may be stopped: the areas' and the account groups'.
std::vector<LookupField> namedActiveFields();
LookupRow areaRow(const rest::Area &area);
LookupScreenDecl areasScreen(std::shared_ptr<PartiesApi> api);

}  // namespace features::parties

}  // namespace kelu
