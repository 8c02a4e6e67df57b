/*
 * Builds a session's detail path; its prefix must agree with the "/erp/shifts/:id" route row.
 */
#include "features/shifts/shifts_paths.h"

#include "presentation/navigation/routes.h"

namespace kelu::features::shifts::Paths {

std::string shiftDetail(std::int64_t id) { return Routes::withId("/erp/shifts/", id); }

}  // namespace kelu::features::shifts::Paths
