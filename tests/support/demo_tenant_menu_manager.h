// The demo restaurant's menu manager ("chef1"): a back-office user of a restaurant company (the
// "restaurant" feature, the management service only, so the sign-in opens the back office, not a
// till) with the catalog's item rights, so that an item's option groups and the option library are
// reachable in the demo, and no right of the store's money (not even the dashboard's).
#pragma once

#include "support/tenant_routes_device.h"

namespace kelu {

void addDemoMenuManager(DeviceTenant &device);

}  // namespace kelu
