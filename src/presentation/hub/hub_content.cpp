/*
 * Turns a session and the back-office rows into plain data for the hub page, without widgets or
 * stored state. hubContentFor puts the POS section before the shortcuts and leaves out either one
 * when it has nothing to offer; the two helpers after it settle a tile's width and how its route
 * opens.
 */
#include "presentation/hub/hub_content.h"

#include "core/l10n/app_strings.h"
#include "core/l10n/kit_texts.h"
#include "presentation/erp/erp_menu.h"

namespace kelu {

HubContent hubContentFor(const BackOfficeRows &rows, const AppSession *session) {
    HubContent content;
    const std::vector<ErpMenuSection> sections = erpMenuSections(rows, session);
    const std::vector<ErpMenuItem> shortcuts = erpHubShortcuts(rows, session);
    // A null session counts as one without POS, which also keeps the session calls below from
    // running on null.
    const bool canPos = session && session->canPos();
    content.hasMenu = !sections.empty();
    content.noServices = !canPos && sections.empty();
    if (canPos) {
        HubSection pos{AppStrings::servicePos(), "pos", {}};
        if (session->canRestaurant()) {
            pos.tiles.push_back({"restaurant", AppStrings::serviceRestaurant(), "/restaurant", true});
        }
        pos.tiles.push_back({"pos", AppStrings::servicePos(), "/pos", true});
        pos.tiles.push_back({"settings", AppStrings::settings(), "/pos/settings", false});
        content.sections.push_back(std::move(pos));
    }
    if (!shortcuts.empty()) {
        HubSection most{KitTexts::mostUsed(), "star", {}};
        for (const ErpMenuItem &item : shortcuts) {
            most.tiles.push_back({item.icon, QString::fromStdString(item.label), item.route, false});
        }
        content.sections.push_back(std::move(most));
    }
    const std::size_t total = erpMenuItemCount(sections);
    // With 6 shortcuts out of 20 entries the count is 20; when the shortcuts cover the whole menu,
    // or it is empty, it stays -1.
    if (shortcuts.size() < total) content.fullMenuCount = static_cast<int>(total);
    return content;
}

int hubTileWidth(int windowWidth) { return windowWidth >= 700 ? 150 : (windowWidth - 60) / 3; }

bool hubTileReplaces(const std::string &route) { return route == "/pos" || route == "/restaurant"; }

}  // namespace kelu
