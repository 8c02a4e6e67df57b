// The route table: which page each path shows. The top-level paths in their order, then the
// back office under "/erp"; a path that matches none shows the not-found page. Screens of later
// work stand behind a page that says plainly that they are not there yet.
#pragma once

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace kelu {

class SessionController;
class DeviceMode;
struct AppServices;

// What the page builders may use.
struct RouteContext {
    const AppServices &services;
    SessionController &session;
    DeviceMode &deviceMode;
    std::function<void(const std::string &location)> go;
    // The vendor's web origin for the screens before a session; empty: the configured one.
    QString webOrigin;
    // Opens a location over the current page, so that going back returns to it.
    std::function<void(const std::string &location)> push;
};

// What a path shows: the page's kind (for tests and the log) and the page itself.
enum class RouteKind { splash, notReady, notFound, accountSetup, login, hub, backOffice, posGate, restaurantGate, deviceGate, posSettings };

struct RouteMatch {
    RouteKind kind = RouteKind::notFound;
    std::function<QWidget *(RouteContext &)> build;
    // A path that only leads to another ("/erp" to the dashboard); build is then empty.
    std::string redirect;
};

// The route of a path (without the query).
RouteMatch matchRoute(const std::string &path);

}  // namespace kelu
