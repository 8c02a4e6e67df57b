// The demo tenant's routes of the restaurant floor: the open state a replacement hub restores.
#pragma once

#include "support/tenant_routes_restaurant.h"

#include <memory>

namespace kelu {

void installRestaurantFloorRoutes(TenantStandIn &api, std::shared_ptr<RestaurantTenant> tenant);

}  // namespace kelu
