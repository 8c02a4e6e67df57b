// The customers module's routes under "/erp/customers", in their match order: "new" comes
// before ":id", so "/erp/customers/new" is never read as a customer. Qt-free.
#pragma once

#include "presentation/erp/erp_route_rows.h"

#include <span>

namespace kelu {

std::span<const ErpRouteRow> customersRoutes();

}  // namespace kelu
