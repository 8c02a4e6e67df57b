// The paths of the stock counts and transfers screens that this folder's own screens open (the rows that
// route them are in stock_pages.cpp). Qt-free.
#pragma once

#include <cstdint>
#include <string>

namespace kelu::features::stock::Paths {

std::string countDetail(std::int64_t id);
std::string stockTransferDetail(std::int64_t id);

}  // namespace kelu::features::stock::Paths
