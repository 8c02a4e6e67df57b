// The owner dashboard's endpoint of the back office's stand-in, over an ErpStore: one summary
// of the store, for every branch or one ("branch_id"), computed from the posted sales invoices
// with the last invoice's day as today; a record in the collection "dashboard" (a test's)
// answers in its place.
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <memory>

namespace kelu {

void installDashboardRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store);

}  // namespace kelu
