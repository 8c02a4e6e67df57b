// The inventory and purchasing module's routes under "/erp/inventory", in their match order:
// each "new" path before the ":id" path beside it ("/erp/inventory/suppliers/new" is the new
// supplier form, never a supplier). Ids from the query ("warehouse", "item", "supplier",
// "invoice") go into ErpRoute::query when they are numbers, "report" into ErpRoute::text as it
// stands; the purchase return paths set the return flag. Qt-free.
#pragma once

#include "presentation/erp/erp_route_rows.h"

#include <span>

namespace kelu {

std::span<const ErpRouteRow> inventoryRoutes();

}  // namespace kelu
