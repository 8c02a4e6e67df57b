/*
 * Builds the paths of one account's screens by putting its id behind a fixed prefix with
 * Routes::withId.
 */
#include "features/accounting/accounting_paths.h"

#include "presentation/navigation/routes.h"

namespace kelu::features::accounting::Paths {

std::string accountChildren(std::int64_t id) { return Routes::withId("/erp/accounting/accounts/", id); }
std::string accountEdit(std::int64_t id) { return Routes::withId("/erp/accounting/accounts/", id, "/edit"); }

}  // namespace kelu::features::accounting::Paths
