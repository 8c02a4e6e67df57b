// The demo's store manager ("manager1"): a back-office user with the management and customers
// services and the rights of the customers, users and dashboard screens, so that these are
// reachable in the demo.
#pragma once

#include "support/tenant_routes_device.h"

namespace kelu {

void addDemoManager(DeviceTenant &device);

}  // namespace kelu
