// The back office's customer areas ("/erp/areas"): the tenant's areas as one whole list, a
// stopped area with its grey chip. A declaration on the page kit.
#pragma once

#include "data/models/parties/party_lookups.h"
#include "presentation/kit/list_page.h"

#include <QVariant>

#include <memory>

namespace kelu {

class PartiesApi;

namespace features::parties {

// What an area's row shows by role.
QVariant areaRow(const rest::Area &area, int role);
// The list of areas.
ListPageDecl areasPage(std::shared_ptr<PartiesApi> api);

}  // namespace features::parties

}  // namespace kelu
