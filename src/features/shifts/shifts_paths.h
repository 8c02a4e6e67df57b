// The paths of the shifts screens that this folder's own screens open (the rows that
// route them are in shifts_pages.cpp). Qt-free.
#pragma once

#include <cstdint>
#include <string>

namespace kelu::features::shifts::Paths {

std::string shiftDetail(std::int64_t id);

}  // namespace kelu::features::shifts::Paths
