/*
 * Serves the open state as the tenant holds it at request time; openStateReply wins over it, and
 * requests it turns down count too.
 */
#include "support/tenant_routes_rst_floor.h"

#include "support/tenant_api_root.h"

namespace kelu {

void installRestaurantFloorRoutes(TenantStandIn &api, std::shared_ptr<RestaurantTenant> tenant) {
    api.route("GET", kApi + QStringLiteral("/hub/open-state"), [tenant](const StandInRequest &) {
        ++tenant->openStateRequests;
        if (tenant->openStateReply) return *tenant->openStateReply;
        return StandInReply::ok(tenant->openState);
    });
}

}  // namespace kelu
