/*
 * Bundles the endpoint objects for the purchasing screens.
 */
#include "features/purchasing/purchasing_apis.h"

#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/parties/parties_api.h"
#include "data/api/purchasing/purchasing_api.h"
#include "data/api/treasury/treasury_api.h"

namespace kelu::features::purchasing {

// Builds new endpoint objects on each call, but hands the same V2Api to all five and keeps it in
// v2 as well, so they share one connection object and its lifetime.
PurchasingApis PurchasingApis::over(std::shared_ptr<V2Api> api) {
    PurchasingApis out;
    out.v2 = api;
    out.purchasing = std::make_shared<PurchasingApi>(api);
    out.parties = std::make_shared<PartiesApi>(api);
    out.catalog = std::make_shared<CatalogApi>(api);
    out.inventory = std::make_shared<InventoryApi>(api);
    out.treasury = std::make_shared<TreasuryApi>(api);
    return out;
}

}  // namespace kelu::features::purchasing
