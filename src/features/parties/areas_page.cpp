#include "features/parties/areas_page.h"

#include "core/l10n/party_list_texts.h"
#include "data/api/parties/parties_api.h"

namespace kelu::features::parties {

QVariant areaRow(const rest::Area &area, int role) { return ListRows::lookupRow(area.name, area.isActive, role); }

ListPageSpec areasPage(std::shared_ptr<PartiesApi> api) {
    ListPageSpec spec;
    spec.page.title = PartyListTexts::areasTitle();
    spec.page.objectName = QStringLiteral("areasScreen");
    spec.page.viewPermission = "parties.parties.view";
    spec.load = ListRows::whole<rest::Area>([api] { return api->areas(); });
    spec.rows = ListRows::roles<rest::Area>(&areaRow);
    return spec;
}

}  // namespace kelu::features::parties
