#include "features/parties/areas_page.h"

#include "core/l10n/party_list_texts.h"
#include "data/api/parties/parties_api.h"

namespace kelu::features::parties {

QVariant areaRow(const rest::Area &area, int role) { return ListRows::lookupRow(area.name, area.isActive, role); }

ListPageDecl areasPage(std::shared_ptr<PartiesApi> api) {
    ListPageDecl decl;
    decl.page.title = PartyListTexts::areasTitle();
    decl.page.objectName = QStringLiteral("areasScreen");
    decl.page.viewPermission = "parties.parties.view";
    decl.load = ListRows::whole<rest::Area>([api] { return api->areas(); });
    decl.rows = ListRows::roles<rest::Area>(&areaRow);
    return decl;
}

}  // namespace kelu::features::parties
