/*
 * Builds the paths of one count and one transfer; the prefixes must match the :id rows in
 * stock_pages.cpp.
 */
#include "features/stock/stock_paths.h"

#include "presentation/navigation/routes.h"

namespace kelu::features::stock::Paths {

std::string countDetail(std::int64_t id) { return Routes::withId("/erp/inventory/counts/", id); }
std::string stockTransferDetail(std::int64_t id) { return Routes::withId("/erp/inventory/transfers/", id); }

}  // namespace kelu::features::stock::Paths
