/*
 * Gives each endpoint class one object, made when first read over the V2Api of the installed
 * bundle. The public accessors differ only in the class they name; the caching is in endpointOver.
 */
#include "shell/endpoint_providers.h"

#include "shell/app_services_provider.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/parties/parties_api.h"
#include "data/api/platform/platform_api.h"
#include "data/api/purchasing/purchasing_api.h"
#include "data/api/reports/reports_api.h"
#include "data/api/sales/sales_api.h"
#include "data/api/treasury/treasury_api.h"
#include "data/v2/v2_api.h"

#include <memory>
#include <stdexcept>

namespace kelu {

namespace {

// One endpoint object per V2Api: made on the first read over the installed bundle's client and
// made anew only when another bundle (with another V2Api) is installed.
template <typename Api>
Api &endpointOver() {
    // Each class has its own pair of statics and is renewed at its own next read. Holding the old
    // V2Api keeps its address from being reused, so the pointer comparison cannot take a new one
    // for it.
    static std::shared_ptr<V2Api> over;
    static std::unique_ptr<Api> endpoint;
    const std::shared_ptr<V2Api> &current = appServicesProvider().v2Api;
    if (!current) throw std::logic_error("AppServices has no v2Api");
    if (!endpoint || over != current) {
        // Destroys the former object, ending references handed out earlier. If construction
        // throws, over is still unchanged and the next read tries again.
        endpoint = std::make_unique<Api>(current);
        over = current;
    }
    return *endpoint;
}

}  // namespace

CatalogApi &catalogApiProvider() { return endpointOver<CatalogApi>(); }
InventoryApi &inventoryV2ApiProvider() { return endpointOver<InventoryApi>(); }
PartiesApi &partiesApiProvider() { return endpointOver<PartiesApi>(); }
PlatformApi &platformApiProvider() { return endpointOver<PlatformApi>(); }
PurchasingApi &purchasingApiProvider() { return endpointOver<PurchasingApi>(); }
ReportsApi &reportsApiProvider() { return endpointOver<ReportsApi>(); }
SalesApi &salesApiProvider() { return endpointOver<SalesApi>(); }
TreasuryApi &treasuryApiProvider() { return endpointOver<TreasuryApi>(); }

}  // namespace kelu
