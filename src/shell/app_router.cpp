/*
 * Decides which page a location shows and keeps the page stack in step. Both go and push first
 * pass the location through _resolve, which follows redirects until it settles. _show then
 * replaces the whole stack, while a push that was not redirected lays its page on top and records
 * it in _pushed. Changes of session or device mode send the current location down the same path,
 * and rebuild makes open pages anew at their places.
 */
#include "shell/app_router.h"

#include "core/logging/app_logger.h"
#include "presentation/navigation/device_mode.h"
#include "presentation/navigation/menu_access.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/navigation/redirect_rules.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/session_controller.h"

#include <algorithm>

namespace kelu {

AppRouter::AppRouter(const AppServices &services, SessionController &session,
                     DeviceMode &deviceMode, PageStack &stack, QObject *parent)
    : QObject(parent),
      _context{services, session, deviceMode, [this](const std::string &l) { go(l); }, {},
               [this](const std::string &l) { push(l); }},
      _pages(appPages(_context)),
      _stack(stack) {
    connect(&session, &SessionController::changed, this, &AppRouter::_refresh);
    connect(&deviceMode, &ObservableSignals::changed, this, &AppRouter::_refresh);
}

std::string AppRouter::_resolve(const std::string &location) const {
    std::string target = location;
    if (Routes::pathOf(target) == "/") target = std::string(Routes::splash);
    for (int hop = 0;; ++hop) {
        RedirectInput input;
        input.path = Routes::pathOf(target);
        const SessionState &state = _context.session.state();
        input.status = state.status;
        input.session = state.session ? &*state.session : nullptr;
        input.deviceMode = _context.deviceMode.value();
        input.menuOpens = [this](const AppSession &session, std::string_view path) {
            return menuOpens(_pages.backOffice(), session, path);
        };
        std::optional<std::string> next = redirectFor(input);
        if (!next) {
            // The route table's own redirect counts only when the session rules ask for none;
            // either kind starts another round, so the new target is checked as well.
            std::string fixed = matchRoute(_pages, input.path).redirect;
            if (!fixed.empty()) next = std::move(fixed);
        }
        if (!next) break;
        // At most kMaxRedirects redirects are followed. If one more is wanted, the last target
        // reached is used, so rules that point at each other cannot loop forever.
        if (hop == kMaxRedirects) {
            AppLogger::instance().error(LogCategory::app, "too many redirects", target);
            break;
        }
        target = *next;
    }
    return target;
}

void AppRouter::go(const std::string &location) { _show(_resolve(location), false); }

void AppRouter::push(const std::string &location) {
    const std::string target = _resolve(location);
    // A redirected page is not laid over the present one: it replaces the whole stack.
    if (target != location) {
        _show(target, false);
        return;
    }
    const RouteMatch match = matchRoute(_pages, target);
    QWidget *page = match.build(_context);
    _stack.push(page);
    _pushed.emplace_back(page, target);
    AppLogger::instance().debug(LogCategory::app, "route pushed " + target);
    emit navigated();
}

// Resolving again moves the user off a page the new state no longer allows. Before the first
// navigation the location is empty, so the splash route is used.
void AppRouter::_refresh() { go(_location.empty() ? std::string(Routes::splash) : _location); }

void AppRouter::rebuild() {
    // Records of pages that have left the stack go first, so the search below meets only open
    // ones.
    std::erase_if(_pushed, [this](const auto &entry) { return !entry.first || _stack.indexOf(entry.first) < 0; });
    if (!_page || _stack.count() <= 1 || _stack.indexOf(_page) != 0) {
        // A page that follows the language and the theme itself keeps its state through the switch.
        if (_page && _page->property("rebuildsItself").toBool()) return;
        // Forced, because the location is unchanged and _show would otherwise keep the existing
        // page.
        _show(_location, true);
        return;
    }
    // Pages over the current one: each stays open, at its place.
    for (int index = _stack.count() - 1; index >= 1; --index) {
        QWidget *above = _stack.widget(index);
        if (above->property("rebuildsItself").toBool()) continue;
        const auto pushed = std::find_if(_pushed.begin(), _pushed.end(), [above](const auto &entry) { return entry.first == above; });
        // Without a recorded location the page cannot be made again, so it is closed. Walking from
        // the top down keeps the lower indexes valid after a removal.
        if (pushed == _pushed.end()) {
            _stack.removeWidget(above);
            above->hide();
            above->deleteLater();
            continue;
        }
        pushed->first = _rebuiltAt(index, pushed->second);
    }
    _page = _rebuiltAt(0, _location);
    _stack.setCurrentIndex(_stack.count() - 1);
    emit _stack.topChanged();
    emit navigated();
}

QWidget *AppRouter::_rebuiltAt(int index, const std::string &location) {
    QWidget *old = _stack.widget(index);
    if (old->property("rebuildsItself").toBool()) return old;
    QWidget *page = matchRoute(_pages, Routes::pathOf(location)).build(_context);
    // Inserted first, the new page takes the old one's index and pushes it one up, so the pages
    // below and above keep their order.
    _stack.insertWidget(index, page);
    _stack.removeWidget(old);
    old->hide();
    // Deletion waits for the event loop, so code of the old page that is still running can finish.
    old->deleteLater();
    return page;
}

void AppRouter::_show(const std::string &location, bool force) {
    // A page stays as it is while its location does (a refreshed session keeps the screen).
    if (!force && _page && location == _location) return;
    _pushed.clear();
    const RouteMatch match = matchRoute(_pages, location);
    _location = location;
    _kind = match.kind;
    QWidget *page = match.build(_context);
    _page = page;
    _stack.replaceAll(page);
    AppLogger::instance().debug(LogCategory::app, "route " + location);
    emit navigated();
}

}  // namespace kelu
