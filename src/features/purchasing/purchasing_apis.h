// The endpoint objects the purchasing screens read, all over one V2Api.
#pragma once

#include <memory>

namespace kelu {

class CatalogApi;
class InventoryApi;
class PartiesApi;
class PurchasingApi;
class TreasuryApi;
class V2Api;

namespace features::purchasing {

struct PurchasingApis {
    std::shared_ptr<V2Api> v2;
    std::shared_ptr<PurchasingApi> purchasing;
    std::shared_ptr<PartiesApi> parties;
    std::shared_ptr<CatalogApi> catalog;
    std::shared_ptr<InventoryApi> inventory;
    std::shared_ptr<TreasuryApi> treasury;
    static PurchasingApis over(std::shared_ptr<V2Api> api);
};

}  // namespace features::purchasing

}  // namespace kelu
