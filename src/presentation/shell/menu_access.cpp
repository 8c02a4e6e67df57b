/*
 * Joins the menu model to the route rules: sessionReaches passes menuOpens as the rules' menu
 * test, and a null session reaches nothing.
 */
#include "presentation/shell/menu_access.h"

#include "presentation/erp/erp_menu.h"
#include "presentation/shell/redirect_rules.h"

namespace kelu {

bool menuOpens(const AppSession &session, std::string_view path) {
    return erpMenuOpens(&session, path);
}

bool sessionReaches(const AppSession *session, std::string_view path) {
    return session && erpRouteOpens(*session, path, &menuOpens);
}

}  // namespace kelu
