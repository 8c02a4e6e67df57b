#include "presentation/shell/menu_access.h"

bool menuOpens(const AppSession &, std::string_view) { return false; }
