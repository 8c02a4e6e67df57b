// The back-office menu model: which sections and items the menu offers a session, built afresh
// on every call from the menu entries the feature folders and the shell registered
// (BackOfficeRows). Its readers: the back-office shell's menus, the services hub's shortcuts and
// the router's access rule. Titles and labels are the back office's texts (BackOfficeTitles) in the
// current language (UTF-8); icons are names the widgets map to pictures.
#pragma once

#include "core/session/app_session.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelu {

class BackOfficeRows;

struct ErpMenuItem {
    std::string icon;
    std::string label;
    std::string route;
    bool hub = false;   // a shortcut candidate of the services hub
    std::string group;  // the sub-group of the top menu bar; empty: none
};

struct ErpMenuSection {
    std::string title;
    std::vector<ErpMenuItem> items;  // never empty
};

// The visible sections of the session's menu (none without a session).
std::vector<ErpMenuSection> erpMenuSections(const BackOfficeRows &rows, const AppSession *session);
// The hub's shortcuts: every visible item flagged hub, in menu order; when none is flagged, the
// first item of each visible section.
std::vector<ErpMenuItem> erpHubShortcuts(const BackOfficeRows &rows, const AppSession *session);
// Whether a visible item's route equals the path or is followed in it by "/".
bool erpMenuOpens(const BackOfficeRows &rows, const AppSession *session, std::string_view path);
// How many items the visible sections hold together.
std::size_t erpMenuItemCount(const std::vector<ErpMenuSection> &sections);

}  // namespace kelu
