// Whether a session's back-office menu holds an item for a path (an item whose route equals the
// path or is a prefix of it followed by "/"), by the back-office menu model.
#pragma once

#include "core/session/app_session.h"

#include <string_view>

bool menuOpens(const AppSession &session, std::string_view path);
