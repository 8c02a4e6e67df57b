#include "presentation/shell/menu_access.h"

#include "presentation/erp/erp_menu.h"

bool menuOpens(const AppSession &session, std::string_view path) {
    return erpMenuOpens(&session, path);
}
