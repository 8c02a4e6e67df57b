// The system users' endpoints of the back office's stand-in, over an ErpStore: the paged user
// list with its filters, one user, create and update (refused bodies get 422 with field
// errors), the active switch, the roles, the permission catalog, branches, cash accounts (when
// no other part of the stand-in answers them), item groups, and the restaurant staff PIN (a
// weak code refused under "pin"). seedDemoUsers gives the demo company its roles, users,
// branches, cash accounts and item groups.
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <memory>

namespace kelu {

void installUserRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store);
void seedDemoUsers(ErpStore &store);

}  // namespace kelu
