// The catalog's lookup lists of the tenant API stand-in: the brands, listed whole and added one
// at a time. Their state lives in a CatalogTenant the tests read and steer.
#pragma once

#include "support/tenant_stand_in.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelu {

struct CatalogTenant {
    // The brands in the server's order.
    Json brands = Json::array();
    // The list is refused with a message (422).
    bool listFails = false;
    // What arrived, in order.
    std::vector<Json> brandBodies;
    std::int64_t nextId = 500;
};

void installCatalogRoutes(TenantStandIn &api, std::shared_ptr<CatalogTenant> tenant);

}  // namespace kelu
