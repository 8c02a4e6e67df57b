// AppRouter: decides which page the root window shows. It holds the current location, runs the
// redirect rules for every location it opens (at most five redirects in a row), and runs them
// again for the current location whenever the session or the device mode changes, so no screen
// navigates by itself after signing in or out. Pages are built afresh for each change of
// location, and again on rebuild() (a change of theme or language); a page opened over the
// current one stays open through a rebuild (see rebuild()).
#pragma once

#include "shell/route_table.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelu {

class PageStack;

class AppRouter : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRedirects = 5;

    AppRouter(const AppServices &services, SessionController &session, DeviceMode &deviceMode,
              PageStack &stack, QObject *parent = nullptr);

    // Opens a location ("/" or an empty path start at the splash); the redirect may change it.
    void go(const std::string &location);
    // Opens a location over the current page (back returns to it). A location the redirect
    // sends elsewhere is opened as go() opens it.
    void push(const std::string &location);
    // Builds the current page again, unless it rebuilds itself (property "rebuildsItself"). The
    // pages opened over it stay where they are: one that rebuilds itself as it is, one push()
    // opened built again from its location; any other page over it is closed.
    void rebuild();

    // Where the screens before a session reach the vendor (empty: the configured origin).
    void setWebOrigin(const QString &origin) { _context.webOrigin = origin; }
    // Where the restaurant gates find the restaurant's services.
    void setRestaurantHost(RestaurantHost *host) { _context.restaurant = host; }

    const std::string &location() const { return _location; }
    RouteKind kind() const { return _kind; }
    QWidget *page() const { return _page; }

signals:
    void navigated();

private:
    void _refresh();
    // The location after the redirects.
    std::string _resolve(const std::string &location) const;
    void _show(const std::string &location, bool force);
    // The page built again in place at its index of the stack, unless it rebuilds itself.
    QWidget *_rebuiltAt(int index, const std::string &location);

    RouteContext _context;
    // Every page, built over the context above.
    PageRegistry _pages;
    PageStack &_stack;
    std::string _location;
    RouteKind _kind = RouteKind::notFound;
    QPointer<QWidget> _page;
    // The pages push() opened, with their locations.
    std::vector<std::pair<QPointer<QWidget>, std::string>> _pushed;
};

}  // namespace kelu
