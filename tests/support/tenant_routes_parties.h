// The customers' endpoints of the back office's stand-in, over an ErpStore: the party list
// with all its filters (role, search, active, area, group, salesman), one party in full, its
// create and update (refused bodies get 422 with field errors; the code is made when none is
// sent), the active switch, the areas, party groups and price lists, and a customer's open
// documents. seedDemoParties gives the demo company's customers their areas, groups, balances,
// credit limits and receipt vouchers.
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <memory>

namespace kelu {

void installPartyRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store);
// After seedDemoCompany.
void seedDemoParties(ErpStore &store);

}  // namespace kelu
