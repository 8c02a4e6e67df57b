// The promotions' back-office endpoints of the tenant API stand-in, over an ErpStore
// ("promotions"): the paged list (50 a page) searched by name and filtered by type and
// "is_active", one promotion, create, update and delete. A body without a name or with an end
// before its start is refused with 422 under its key; writes run once per idempotency key.
//
// seedDemoPromotions gives the demo company a promotion of each type the back office edits
// (items, invoice value, bundle), one stopped, and one of a type it only shows.
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <memory>

namespace kelu {

void installPromotionRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store);
void seedDemoPromotions(ErpStore &store);

}  // namespace kelu
