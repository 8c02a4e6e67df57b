// The paths of the customers screens that this folder's own screens open (the rows that
// route them are in parties_pages.cpp). Qt-free.
#pragma once

#include <cstdint>
#include <string>

namespace kelu::features::parties::Paths {

std::string customerDetail(std::int64_t id);
std::string customerEdit(std::int64_t id);

}  // namespace kelu::features::parties::Paths
