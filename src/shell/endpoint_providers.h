// The endpoint objects screens read: each is made once over the bundle's V2Api and handed out
// while that bundle is installed (a new bundle, a test's, gets objects of its own). Reading one
// outside the scope start-up installs fails as appServicesProvider does.
#pragma once

namespace kelu {

class CatalogApi;
class InventoryApi;
class PartiesApi;
class PlatformApi;
class PurchasingApi;
class ReportsApi;
class SalesApi;
class TreasuryApi;

CatalogApi &catalogApiProvider();
InventoryApi &inventoryV2ApiProvider();
PartiesApi &partiesApiProvider();
PlatformApi &platformApiProvider();
PurchasingApi &purchasingApiProvider();
ReportsApi &reportsApiProvider();
SalesApi &salesApiProvider();
TreasuryApi &treasuryApiProvider();

}  // namespace kelu
