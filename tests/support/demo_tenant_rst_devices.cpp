/*
 * Appends two enrolled devices, each with a fixed id, secret and kind, to a restaurant tenant.
 * Nothing is cleared or compared first, so a second call would list both again.
 */
#include "support/demo_tenant_rst_devices.h"

#include "support/tenant_routes_restaurant.h"

namespace kelu {

void addDemoRestaurantDevices(RestaurantTenant &tenant) {
    tenant.enrolled.push_back(RestaurantTenant::Enrolled{QStringLiteral("7d1c5a30-0000-4000-8000-00000000d001"),
                                                         QStringLiteral("demo-kitchen-secret"), QStringLiteral("kds")});
    tenant.enrolled.push_back(RestaurantTenant::Enrolled{QStringLiteral("7d1c5a30-0000-4000-8000-00000000d002"),
                                                         QStringLiteral("demo-queue-secret"), QStringLiteral("queue_display")});
}

}  // namespace kelu
