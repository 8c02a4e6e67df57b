// Whether a session's back-office menu holds an item for a path (an item whose route equals the
// path or is a prefix of it followed by "/"). The back-office menu model lands with the back
// office; until then no session has menu items, so only the services open back-office paths.
#pragma once

#include "core/session/app_session.h"

#include <string_view>

bool menuOpens(const AppSession &session, std::string_view path);
