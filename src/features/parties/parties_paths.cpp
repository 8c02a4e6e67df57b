/*
 * Joins the customers' prefix, the id and, for editing, a suffix through Routes::withId; the
 * pieces must match the ":id" rows in kPartiesRoutes.
 */
#include "features/parties/parties_paths.h"

#include "presentation/navigation/routes.h"

namespace kelu::features::parties::Paths {

std::string customerDetail(std::int64_t id) { return Routes::withId("/erp/customers/", id); }
std::string customerEdit(std::int64_t id) { return Routes::withId("/erp/customers/", id, "/edit"); }

}  // namespace kelu::features::parties::Paths
