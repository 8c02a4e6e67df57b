// The paths of the catalog screens that this folder's own screens open (the rows that
// route them are in catalog_pages.cpp). Qt-free.
#pragma once

#include <cstdint>
#include <string>

namespace kelu::features::catalog::Paths {

std::string productEdit(std::int64_t id);
std::string promotionEdit(std::int64_t id);

}  // namespace kelu::features::catalog::Paths
