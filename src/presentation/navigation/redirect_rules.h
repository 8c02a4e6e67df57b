// The router's redirect: for the location being opened, the session and the device mode, the
// path to show instead, or none to stay. One pure function; the rules are tried in order and
// the first that applies decides. Qt-free.
#pragma once

#include "core/session/app_session.h"
#include "presentation/navigation/session_status.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu {

struct RedirectInput {
    std::string path;  // the location's path, without the query
    SessionStatus status = SessionStatus::loading;
    const AppSession *session = nullptr;  // the signed-in session, when authenticated
    bool deviceMode = false;              // this computer is a restaurant LAN terminal
    // Whether the session's back-office menu holds an item for the path; empty: none does.
    std::function<bool(const AppSession &, std::string_view path)> menuOpens;
};

std::optional<std::string> redirectFor(const RedirectInput &input);

// The home path of a list of service keys, and of a session.
std::string homeOfServices(const std::vector<std::string> &services);
std::string homeOf(const AppSession &session);

// Whether the session may open the path: it needs no service, the session has the service, or
// the session's menu opens it.
bool erpRouteOpens(const AppSession &session, std::string_view path,
                   const std::function<bool(const AppSession &, std::string_view)> &menuOpens);

}  // namespace kelu
