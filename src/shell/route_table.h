// The route table: which page each path shows, read from the page registry that the shell's own
// pages, the screens of the presentation library and every feature folder fill. A top-level
// path shows its registered page; a path under "/erp" its back-office page inside the
// back-office frame; a path that matches none shows the not-found page. Back-office screens of
// later work stand behind a page that says plainly that they are not there yet.
#pragma once

#include "presentation/navigation/page_registry.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace kelu {

class SessionController;
class DeviceMode;
class RestaurantHost;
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
    // The restaurant's services and opening; none: the restaurant gates say it is not there yet.
    RestaurantHost *restaurant = nullptr;
};

// What a path shows: the page's kind (for tests and the log) and the page itself.
struct RouteMatch {
    RouteKind kind = RouteKind::notFound;
    std::function<QWidget *(RouteContext &)> build;
    // A path that only leads to another ("/erp" to the dashboard); build is then empty.
    std::string redirect;
};

// Every page of the program: the shell's own (built over the context, which must outlive the
// registry), those of the presentation library's screens and those of the feature folders.
PageRegistry appPages(RouteContext &context);

// The route of a location: its path chooses the page, its query gives the ids and texts a
// back-office route reads from it ("/erp/returns/new?invoice=7").
RouteMatch matchRoute(const PageRegistry &pages, const std::string &location);

}  // namespace kelu
