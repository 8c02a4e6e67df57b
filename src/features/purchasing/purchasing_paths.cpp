/*
 * Builds the locations of the detail and edit screens from a fixed prefix and an id; the prefixes
 * must agree with the route rows that receive them.
 */
#include "features/purchasing/purchasing_paths.h"

#include "presentation/navigation/routes.h"

namespace kelu::features::purchasing::Paths {

std::string purchaseDetail(std::int64_t id) { return Routes::withId("/erp/inventory/purchases/", id); }
std::string purchaseReturnDetail(std::int64_t id) { return Routes::withId("/erp/inventory/purchase-returns/", id); }
std::string supplierDetail(std::int64_t id) { return Routes::withId("/erp/inventory/suppliers/", id); }
std::string supplierEdit(std::int64_t id) { return Routes::withId("/erp/inventory/suppliers/", id, "/edit"); }

}  // namespace kelu::features::purchasing::Paths
