// The paths of the users screens that this folder's own screens open (the rows that
// route them are in users_pages.cpp). Qt-free.
#pragma once

#include <cstdint>
#include <string>

namespace kelu::features::users::Paths {

std::string userEdit(std::int64_t id);

}  // namespace kelu::features::users::Paths
