/*
 * Builds the path that the ":id/edit" route of the user form matches.
 */
#include "features/users/users_paths.h"

#include "presentation/navigation/routes.h"

namespace kelu::features::users::Paths {

std::string userEdit(std::int64_t id) { return Routes::withId("/erp/users/", id, "/edit"); }

}  // namespace kelu::features::users::Paths
