// The restaurant settings screen's and floor-map editor's parts, taken from the device's
// restaurant services: the app's REST client and base URL, the configuration pull, the
// gateway's floor read and the local catalog's item groups. `rstSelectedArea` is the area the
// floor screen shows now (the map editor's entry opens that one).
#pragma once

#include "features/rst_settings/rst_settings_deps.h"

#include <cstdint>
#include <optional>

namespace kelu {

class RestaurantServices;

RstSettingsDeps rstSettingsDepsOf(RestaurantServices &services);
std::optional<std::int64_t> rstSelectedArea();

}  // namespace kelu
