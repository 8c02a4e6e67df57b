// The accounting module's routes under "/erp/accounting", in their match order: each "new"
// path comes before the ":id" path beside it, so "/erp/accounting/accounts/new" is never read
// as an account. Ids from the query ("parent", "party", "account") go into ErpRoute::query when
// they are numbers; the screens check their rights themselves. Qt-free.
#pragma once

#include "presentation/erp/erp_route_rows.h"

#include <span>

namespace kelu {

std::span<const ErpRouteRow> accountingRoutes();

}  // namespace kelu
