/*
 * Joins the route rules to the back-office menu: sessionReaches hands erpRouteOpens a lambda over
 * menuOpens, so the menu is consulted only when the path's service does not settle it.
 */
#include "presentation/navigation/menu_access.h"

#include "presentation/erp/erp_menu.h"
#include "presentation/navigation/redirect_rules.h"

namespace kelu {

bool menuOpens(const BackOfficeRows &rows, const AppSession &session, std::string_view path) {
    return erpMenuOpens(rows, &session, path);
}

bool sessionReaches(const BackOfficeRows &rows, const AppSession *session, std::string_view path) {
    const auto opens = [&rows](const AppSession &holder, std::string_view target) { return menuOpens(rows, holder, target); };
    return session && erpRouteOpens(*session, path, opens);
}

}  // namespace kelu
