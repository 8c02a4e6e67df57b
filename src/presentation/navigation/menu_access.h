// Whether a session's back-office menu holds an item for a path (an item whose route equals the
// path or is a prefix of it followed by "/"), by the back-office menu model over the registered
// menu entries.
#pragma once

#include "core/session/app_session.h"

#include <string_view>

namespace kelu {

class BackOfficeRows;

bool menuOpens(const BackOfficeRows &rows, const AppSession &session, std::string_view path);
// Whether the router lets the session open the path (by its service or its menu); no session
// opens nothing. The menus show only entries that pass, so none is shown and then refused.
bool sessionReaches(const BackOfficeRows &rows, const AppSession *session, std::string_view path);
// The app settings page, which needs the back office's service or a menu that offers it.
inline constexpr std::string_view kAppSettingsPath = "/erp/settings/app";

}  // namespace kelu
