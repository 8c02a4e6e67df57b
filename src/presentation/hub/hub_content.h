// What the services hub offers a session: the POS section's tiles, the back-office shortcuts
// and whether the full-menu button shows. Pure, read by the hub screen and its tests.
#pragma once

#include "core/session/app_session.h"

#include <QString>

#include <string>
#include <vector>

namespace kelu {

class BackOfficeRows;

struct HubTile {
    std::string icon;
    QString label;
    std::string route;
    bool primary = false;
};

struct HubSection {
    QString title;
    std::string icon;
    std::vector<HubTile> tiles;
};

struct HubContent {
    bool hasMenu = false;      // the header's menu button
    bool noServices = false;   // the no-modules text
    std::vector<HubSection> sections;
    int fullMenuCount = -1;    // the full-menu button's count; -1: no button
};

// The menu it offers is that of the back office's rows.
HubContent hubContentFor(const BackOfficeRows &rows, const AppSession *session);
// A tile's width: 150 on a window at least 700 wide, else a third of (width − 60).
int hubTileWidth(int windowWidth);
// Whether a tile replaces the location (the gates) rather than pushing its route.
bool hubTileReplaces(const std::string &route);

}  // namespace kelu
