// The demo tenant's back office beside its till, as the demo program lays it: an Arabic demo
// company with a month of documents up to today (items, customers, suppliers, users, the
// accounts and treasury, sales, vouchers, stock and purchases) over one ErpStore, its routes,
// the till's uploaded sales recorded as its documents and the till's catalog made its own.
//
//     DemoTenant demo = installDemoTenant(api);
//     std::shared_ptr<ErpStore> store = installDemoBackOffice(api, demo);
#pragma once

#include "support/demo_tenant.h"
#include "support/erp_store.h"

#include <memory>

namespace kelu {

std::shared_ptr<ErpStore> installDemoBackOffice(TenantStandIn &api, const DemoTenant &demo);

}  // namespace kelu
