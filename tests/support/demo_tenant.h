// The local demo tenant as a new owner tries it: a restaurant account (restaurant1, whose session
// opens the restaurant hub over the demo restaurant of demo_tenant_restaurant.h) and two cashiers (cashier1 holds every right of the
// till, cashier2 none of them, so the refusals show too), an account that offers the till and the
// back office's POS sessions, a catalog with the currency's symbol and a real receipt template,
// and shifts whose figures follow the sales the till uploads (invoices, sales, cash, card and
// other receipts, returns, the cash expected in the drawer and the documents of its detail).
//
//     TenantStandIn api;
//     DemoTenant demo = installDemoTenant(api);
#pragma once

#include "support/tenant_routes_device.h"
#include "support/tenant_routes_restaurant.h"
#include "support/tenant_routes_sessions.h"
#include "support/tenant_routes_settings.h"
#include "support/tenant_routes_sync.h"
#include "support/tenant_stand_in.h"
#include "support/vendor_web_routes.h"

#include <memory>

namespace kelu {

struct DemoTenant {
    std::shared_ptr<DeviceTenant> device;
    std::shared_ptr<SyncTenant> sales;
    std::shared_ptr<SessionsTenant> backOffice;
    std::shared_ptr<SettingsTenant> settings;
    std::shared_ptr<VendorWeb> vendor;
    // The restaurant account's cloud side (demo_tenant_restaurant.h).
    std::shared_ptr<RestaurantTenant> restaurant;
};

// The catalog of the demo: the generated one with the store's symbol, its products' tax rate as
// the store's, no pictures from other hosts, and a receipt template with the lines' discounts,
// the totals and the payment.
Json demoCatalog();

DemoTenant installDemoTenant(TenantStandIn &api);

}  // namespace kelu
