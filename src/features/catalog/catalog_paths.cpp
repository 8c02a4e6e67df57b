/*
 * Puts the id between a fixed prefix and "/edit"; the result must keep matching the ":id/edit"
 * route rows.
 */
#include "features/catalog/catalog_paths.h"

#include "presentation/navigation/routes.h"

namespace kelu::features::catalog::Paths {

std::string productEdit(std::int64_t id) { return Routes::withId("/erp/products/", id, "/edit"); }
std::string promotionEdit(std::int64_t id) { return Routes::withId("/erp/promotions/", id, "/edit"); }

}  // namespace kelu::features::catalog::Paths
