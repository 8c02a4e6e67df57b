// The paths of the chart of accounts screens that this folder's own screens open (the rows that
// route them are in accounting_pages.cpp). Qt-free.
#pragma once

#include <cstdint>
#include <string>

namespace kelu::features::accounting::Paths {

std::string accountChildren(std::int64_t id);
std::string accountEdit(std::int64_t id);

}  // namespace kelu::features::accounting::Paths
