// The demo restaurant's LAN devices enrolled in the cloud: a kitchen display and a queue display,
// which the hub's devices screen lists once the configuration is pulled.
#pragma once

namespace kelu {

struct RestaurantTenant;

void addDemoRestaurantDevices(RestaurantTenant &tenant);

}  // namespace kelu
