// The paths of the purchases and suppliers screens that this folder's own screens open (the rows that
// route them are in purchasing_pages.cpp). Qt-free.
#pragma once

#include <cstdint>
#include <string>

namespace kelu::features::purchasing::Paths {

std::string purchaseDetail(std::int64_t id);
std::string purchaseReturnDetail(std::int64_t id);
std::string supplierDetail(std::int64_t id);
std::string supplierEdit(std::int64_t id);

}  // namespace kelu::features::purchasing::Paths
