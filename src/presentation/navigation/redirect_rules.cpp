/*
 * Decides where a requested path leads: nullopt lets it stand, any other result is the path to go
 * to instead. redirectFor tries its rules from top to bottom and the first match wins: the
 * terminal switch, then the session status, then what the signed-in session may open. The home
 * functions turn a session's services into its starting page.
 */
#include "presentation/navigation/redirect_rules.h"

#include "presentation/navigation/routes.h"

namespace kelu {

std::string homeOfServices(const std::vector<std::string> &services) {
    // No service and several services both lead to the hub; only a single one has a page of its
    // own.
    if (services.size() != 1) return std::string(Routes::hub);
    const std::string &only = services.front();
    if (only == "pos") return std::string(Routes::pos);
    if (only == "customers") return "/erp/customers";
    if (only == "accounting") return "/erp/accounting";
    if (only == "inventory") return "/erp/inventory";
    return "/erp/dashboard";
}

std::string homeOf(const AppSession &session) {
    // Only a session with "pos" alone gets here: it starts in the restaurant, at the hub if it
    // merely can use the restaurant, and otherwise at the till path below.
    if (session.services == std::vector<std::string>{"pos"}) {
        if (session.opensRestaurant()) return std::string(Routes::restaurant);
        if (session.canRestaurant()) return std::string(Routes::hub);
    }
    return homeOfServices(session.services);
}

bool erpRouteOpens(const AppSession &session, std::string_view path,
                   const std::function<bool(const AppSession &, std::string_view)> &menuOpens) {
    const std::optional<std::string> service = Routes::serviceFor(path);
    // A path that belongs to no service is open to every session; the menu is the last resort.
    if (!service || session.hasService(*service)) return true;
    return menuOpens && menuOpens(session, path);
}

std::optional<std::string> redirectFor(const RedirectInput &input) {
    const std::string_view path = input.path;
    if (input.deviceMode) {
        // Each forced page must let itself stand, or it would redirect to itself without end.
        if (path == Routes::device) return std::nullopt;                           // 1
        return std::string(Routes::device);                                        // 2
    }
    if (path == Routes::device) return std::string(Routes::splash);                // 3
    switch (input.status) {
    case SessionStatus::loading:
        if (path == Routes::splash) return std::nullopt;                           // 4
        return std::string(Routes::splash);                                        // 5
    case SessionStatus::needsAccount:
        if (path == Routes::setup) return std::nullopt;                            // 6
        return std::string(Routes::setup);                                         // 7
    case SessionStatus::unauthenticated:
        if (path == Routes::login) return std::nullopt;                            // 8
        return std::string(Routes::login);                                         // 9
    case SessionStatus::authenticated:
        break;
    }
    // Signed in without a session cannot be; it is treated as one with no services.
    static const AppSession none;
    const AppSession &session = input.session ? *input.session : none;
    if (path == Routes::login || path == Routes::setup || path == Routes::splash) {
        return homeOf(session);                                                    // 10
    }
    if (!erpRouteOpens(session, path, input.menuOpens)) {                          // 11
        if (session.services.empty()) return std::string(Routes::hub);
        return homeOfServices(session.services);
    }
    // A prefix test, so the paths below the restaurant's are covered too.
    if (path.substr(0, Routes::restaurant.size()) == Routes::restaurant &&
        !session.canRestaurant()) {
        return homeOf(session);                                                    // 12
    }
    // The hub stays only for sessions whose home it is: services {"customers"} go on to
    // "/erp/customers", while {"pos", "customers"} stay.
    if (path == Routes::hub && homeOf(session) != Routes::hub) return homeOf(session);  // 13
    return std::nullopt;                                                           // 14
}

}  // namespace kelu
