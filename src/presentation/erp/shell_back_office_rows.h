// The back office's rows that no feature folder owns: the redirects, the shell's own settings
// pages and their menu entries. Every BackOfficeRows starts with them, so they are tried before
// the folders' rows. Qt-free.
#pragma once

#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"

#include <span>

namespace kelu {

std::span<const ErpRouteRow> shellRouteRows();
std::span<const ErpMenuEntry> shellMenuEntries();

}  // namespace kelu
