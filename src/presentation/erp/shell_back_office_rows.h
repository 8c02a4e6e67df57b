// The back office's rows that no feature folder owns: the redirects. Every BackOfficeRows starts
// with them, so they are tried before the folders' rows. Qt-free.
#pragma once

#include "presentation/erp/erp_route_rows.h"

#include <span>

namespace kelu {

std::span<const ErpRouteRow> shellRouteRows();

}  // namespace kelu
